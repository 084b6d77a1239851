// The labs' and the cosmodrome's shared glows for research and launch, at t = 1.25 s (values worked out by
// hand), and animate_m4 writing them into the three materials every frame.
#include "actors/research_pulse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/new_game.h"
#include "support/visuals_app.h"

namespace korvan::app {
namespace {

using B = BuildingType;

// Checks that research_glows derives three colours from the game state and a time: the labs' globe
// and trim, and the launch pad's light. The first two tests call it directly at this one moment,
// which the pulsing colours below hold for. The last runs animate_m4 in an app and reads the same
// colours back from the shared materials, so it has to bring the app's clock to this time first.
constexpr float kT = 1.25f;
const glm::vec3 kGlobeFull{0.0928439f, 0.5570632f, 0.7427509f}, kTrimFull{0.1299814f, 0.4085130f, 0.5570632f};
const glm::vec3 kGlobeStarved{0.4824047f, 0.2948029f, 0.0964809f}, kTrimStarved{0.3752037f, 0.2412024f, 0.0804008f};
// Unlike the two pairs above, these do not depend on the time: the last test meets them again at
// 1.5 s.
const glm::vec3 kGlobeIdle{0.03f, 0.09f, 0.14f}, kTrimIdle{0.06f, 0.16f, 0.22f};

BuildingState lab(float pf, bool connected = true) {
  BuildingState b;
  b.id = "b1";
  b.kind = B::lab;
  b.power_fraction = pf;
  b.connected = connected;
  return b;
}

BuildingState pad(bool started, float progress, float pf) {
  BuildingState b;
  b.id = "b2";
  b.kind = B::cosmodrome;
  b.launch_started = started;
  b.progress = progress;
  b.power_fraction = pf;
  return b;
}

void expect_near(glm::vec3 got, glm::vec3 want) {
  // The tolerance is absolute up to 1 and relative above it, so 2.21 is allowed 4.4e-6.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2e-6f * std::max(1.0f, want[i])) << i;
}

TEST(ResearchPulse, LabsGlowByPowerWhileResearchRuns) {
  struct Row {
    std::string name;
    std::vector<BuildingState> labs;
    bool research;
    glm::vec3 globe, trim;
  };
  // Both limits are strict: full needs more than 0.999 and starved more than 0.001, so a value on
  // a limit falls to the lower state. One full lab decides the shared colour even when a starved
  // one stands before it in the list.
  const Row rows[] = {
      {"no research, full power", {lab(1.0f)}, false, kGlobeIdle, kTrimIdle},
      {"full power", {lab(1.0f)}, true, kGlobeFull, kTrimFull},
      {"0.9991 is full", {lab(0.9991f)}, true, kGlobeFull, kTrimFull},
      {"0.999 is starved", {lab(0.999f)}, true, kGlobeStarved, kTrimStarved},
      {"0.001 is neither", {lab(0.001f)}, true, kGlobeIdle, kTrimIdle},
      {"outside the grid", {lab(1.0f, false)}, true, kGlobeIdle, kTrimIdle},
      {"full wins over starved", {lab(0.5f), lab(1.0f)}, true, kGlobeFull, kTrimFull},
      {"no lab", {}, true, kGlobeIdle, kTrimIdle},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameState s;
    s.buildings = row.labs;
    if (row.research) s.research.current = TechId::telemetry;
    const ResearchGlows g = research_glows(s, kT);
    expect_near(g.lab_globe, row.globe);
    expect_near(g.lab_trim, row.trim);
  }
}

TEST(ResearchPulse, PadPulsesOnlyWhileALaunchIsPrepared) {
  struct Row {
    std::string name;
    BuildingState cosmodrome;
    glm::vec3 want;
  };
  // The same hue at two strengths: at this moment the pulse is at about 0.37 of the steady light,
  // 0.8174 / 2.21.
  const glm::vec3 steady{2.21f, 1.2325f, 0.255f}, pulsing{0.8173789f, 0.4558459f, 0.0943130f};
  // Pulsing takes a started launch, progress below 1 and more than 0.02 of the power; each other
  // row breaks one of these.
  const Row rows[] = {
      {"standing", pad(false, 0, 1), steady},
      {"preparing", pad(true, 0.4f, 1), pulsing},
      {"preparing without power", pad(true, 0.4f, 0.02f), steady},
      {"launched", pad(true, 1.0f, 1), steady},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameState s;
    s.buildings = {row.cosmodrome};
    expect_near(research_glows(s, kT).pad_light, row.want);
  }
}

TEST(ResearchPulse, AnimateWritesTheThreeMaterialsEachFrame) {
  GameState s = new_game(20261221);
  s.buildings = {lab(1.0f), pad(true, 0.4f, 1)};
  s.research.current = TechId::telemetry;
  testing::VisualsApp v{s};
  v.app.add_systems(ecs::Stage::Update, "visuals", ecs::system<animate_m4>());
  v.app.run_startup();
  // The frame below adds its 0.25 s before the system reads the clock, which makes the time
  // exactly 1.25 s.
  v.world().resource<ecs::Time>()->elapsed = kT - 0.25f;
  v.frame(0.25f);
  // Reads the material itself, so it shows what the system wrote and not what research_glows
  // returned.
  auto emissive = [](const render::MaterialHandle& m) {
    const render::float3 c = m->desc().emissive;
    return glm::vec3(c.x, c.y, c.z);
  };
  expect_near(emissive(v.mats().lab_globe), kGlobeFull);
  expect_near(emissive(v.mats().lab_trim), kTrimFull);
  expect_near(emissive(v.mats().pad_light), {0.8173789f, 0.4558459f, 0.0943130f});
  // The labs lose their research: the next frame shows the idle colours.
  v.state().research.current.reset();
  // The materials still hold the pulsing colours from the frame before, so the idle ones appear
  // only if the system writes them when nothing is being researched too.
  v.frame(0.25f);
  expect_near(emissive(v.mats().lab_globe), kGlobeIdle);
  expect_near(emissive(v.mats().lab_trim), kTrimIdle);
}

}  // namespace
}  // namespace korvan::app
