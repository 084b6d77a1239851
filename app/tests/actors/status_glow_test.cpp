// The shared status glows for what the buildings of each kind are doing, at t = 1.25 s (values worked out
// by hand), and their writing into the shared materials.
#include "actors/status_glow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/new_game.h"
#include "support/visuals_app.h"

namespace korvan::app {
namespace {

using B = BuildingType;
using Glow = glm::vec3 StatusGlows::*;

// The pulses and blinks depend on time, so their wanted values hold for this moment only.
constexpr float kT = 1.25f;

// The setup is a plain function pointer, so a lambda passed here must not capture anything.
// Helpers that need arguments set the fields on the returned building instead.
BuildingState of(B kind, void (*setup)(BuildingState&) = nullptr) {
  BuildingState b;
  b.id = "b1";
  b.kind = kind;
  if (setup) setup(b);
  return b;
}

// One case: the buildings, the fed flag, and which single glow to look at. The member pointer
// picks that glow out of the result; the others are not checked in that row.
struct Row {
  std::string name;
  std::vector<BuildingState> buildings;
  bool fed;
  Glow glow;
  glm::vec3 want;
};

// Colours are emissive and may exceed 1. Idle and active coils share a hue, with each channel
// about 6.72 times brighter when active; the working screen is likewise about 8.83 times the idle
// one. The starved screen changes hue as well, with red strongest instead of blue.
const glm::vec3 kCoilIdle{1.3305048f, 0.4605594f, 0.1432851f};
const glm::vec3 kCoilActive{8.9391601f, 3.0943247f, 0.9626788f};
const glm::vec3 kScreenWorking{1.1385840f, 2.4036773f, 2.7832053f};
const glm::vec3 kScreenStarved{0.4647878f, 0.2323939f, 0.0633802f};
const glm::vec3 kScreenIdle{0.1290080f, 0.2723502f, 0.3153528f};
const glm::vec3 kAmberBlink{1.5682689f, 1.2415462f, 0.1960336f};
const glm::vec3 kTealFull{0.7134696f, 0.4013267f, 0.0891837f};
const glm::vec3 kTealFed{1.8f, 2.4f, 2.6f};

std::vector<Row> rows() {
  auto assembler = [](float pf, bool recipe) {
    BuildingState b = of(B::assembler);
    b.power_fraction = pf;
    if (recipe) b.assembly_recipe = AssemblyRecipeId::gear;
    return b;
  };
  // Progress above zero at full power means working, and zero means standing. Half power already
  // counts as starved for a miner, while an assembler at 0.5 still works.
  auto miner = [](float pf, float progress) {
    BuildingState b = of(B::auto_miner);
    b.power_fraction = pf;
    b.progress = progress;
    return b;
  };
  // The storage rows test the order of the choices: 96 items show full even when fed, 95 with a
  // delivery show fed, and 95 without one fall back to the breath.
  auto storage = [](u32 items) {
    BuildingState b = of(B::storage);
    b.output[ResourceId::stone] = items;
    return b;
  };
  // The coil rows sit at or just past their limits: 0.01 kJ is not yet burning, while -0.031 kW
  // already counts as discharging. One burning generator of two lights the coil, since the glow is
  // shared by the kind.
  return {
      // With no buildings at all.
      {"nothing: coils idle", {}, false, &StatusGlows::coil, kCoilIdle},
      {"nothing: furnace idle", {}, false, &StatusGlows::furnace, {0.8556424f, 0.2750279f, 0.0672290f}},
      {"nothing: cyan always pulses", {}, false, &StatusGlows::cyan, {0.1539411f, 1.6356239f, 1.8280502f}},
      {"nothing: screen idle", {}, false, &StatusGlows::screen, kScreenIdle},
      {"nothing: amber dark", {}, false, &StatusGlows::amber, {0.25f, 0.12f, 0.05f}},
      {"nothing: teal dark", {}, false, &StatusGlows::teal, {0.15f, 0.4f, 0.45f}},
      // Generators: the tests are strict.
      {"0.01 kJ left is idle",
       {of(B::generator, [](BuildingState& b) { b.burn_kj = 0.01f; })},
       false,
       &StatusGlows::coil,
       kCoilIdle},
      {"discharging counts",
       {of(B::generator, [](BuildingState& b) { b.battery_kw = -0.031f; })},
       false,
       &StatusGlows::coil,
       kCoilActive},
      {"one burning of two",
       {of(B::generator), of(B::generator, [](BuildingState& b) { b.burn_kj = 1; })},
       false,
       &StatusGlows::coil,
       kCoilActive},
      // Assemblers with a recipe: working wins over starved.
      {"assembler working", {assembler(1.0f, true)}, false, &StatusGlows::screen, kScreenWorking},
      {"assembler at half power still works", {assembler(0.5f, true)}, false, &StatusGlows::screen, kScreenWorking},
      {"assembler starved", {assembler(0.01f, true)}, false, &StatusGlows::screen, kScreenStarved},
      {"assembler without a recipe", {assembler(0.5f, false)}, false, &StatusGlows::screen, kScreenIdle},
      // Auto-miners: a starved one blinks even while another works.
      {"miner at half power blinks", {miner(0.5f, 0.3f)}, false, &StatusGlows::amber, kAmberBlink},
      {"one working, one starved", {miner(1.0f, 0.3f), miner(0.5f, 0)}, false, &StatusGlows::amber, kAmberBlink},
      {"miner working", {miner(1.0f, 0.3f)}, false, &StatusGlows::amber, {3.2904120f, 1.6452060f, 0.3838814f}},
      {"miner standing", {miner(1.0f, 0)}, false, &StatusGlows::amber, {0.8409297f, 0.28f, 0.1f}},
      // Storages: full from 96 items, then a fresh delivery, then the usual breath.
      {"96 items is full", {storage(96)}, true, &StatusGlows::teal, kTealFull},
      {"95 items and fed", {storage(95)}, true, &StatusGlows::teal, kTealFed},
      {"95 items", {storage(95)}, false, &StatusGlows::teal, {0.3678778f, 1.9313583f, 2.1152972f}},
  };
}

TEST(StatusGlow, EachKindLightsItsGlow) {
  GameState s;
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    s.buildings = row.buildings;
    const glm::vec3 got = status_glows(s, row.fed, kT).*row.glow;
    // The tolerance is absolute up to 1 and relative above it, as float steps grow with the value:
    // 2e-6 for a dim channel, about 1.8e-5 for the active coil's 8.94.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], row.want[i], 2e-6f * std::max(1.0f, row.want[i]));
  }
}

TEST(StatusGlow, WritesTheSevenMaterialsAndSkipsAMissingOne) {
  testing::VisualsApp v{new_game(20261221)};
  // The startup has to run first, as it provides the materials that are written below.
  v.app.run_startup();
  // A copy of the set whose handles still refer to the app's materials. Resetting teal in the copy
  // leaves the app's own handle in place, so the last check can still read that material.
  Mats mats = v.mats();
  mats.teal_glow.reset();
  // Each glow gets its own red value, so a colour written to the wrong material shows up as a
  // wrong number.
  StatusGlows g;
  g.coil = {1, 0, 0};
  g.core = {2, 0, 0};
  g.furnace = {3, 0, 0};
  g.cyan = {4, 0, 0};
  g.screen = {5, 0, 0};
  g.amber = {6, 0, 0};
  g.teal = {7, 0, 0};
  write_status_glows(mats, g);
  // The order must follow the values above, since entry i is expected to hold i + 1.
  const render::MaterialHandle* written[] = {&mats.coil_glow, &mats.core_glow,   &mats.furnace_glow,
                                             &mats.cyan_glow, &mats.screen_glow, &mats.amber_glow};
  for (int i = 0; i < 6; ++i) EXPECT_EQ((*written[i])->desc().emissive.x, static_cast<float>(i + 1)) << i;
  EXPECT_NE(v.mats().teal_glow->desc().emissive.x, 7.0f) << "a material missing from the set is left alone";
}

}  // namespace
}  // namespace korvan::app
