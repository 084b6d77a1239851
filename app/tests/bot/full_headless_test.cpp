// The first-stage scenario played by the real shell without a window, a stand-in writing each queued
// screenshot: the survival part completes the five objectives and smelts the first ingot.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "bot/full_scenario.h"
#include "main/schedules.h"
#include "support/bot_bench.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

// Runs the complete app in bot mode until it asks to exit, then checks the final game state, the
// bot's flags and the report on disk. The app is built first, then one extra system joins its
// update stage to answer screenshot requests, and just then do frames run. The report is read back
// through this helper, which yields empty text for a file that cannot be opened, so a missing
// report fails the searches.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FullHeadless, TheSurvivalPartCompletesTheFirstStage) {
  testing::TempDir dir;
  Mode mode;
  mode.save_path = dir.path / "savegame.json";
  mode.bot_save_path = dir.path / "savegame.bot.json";
  mode.shot_dir = dir.path / "shots";
  mode.bot = true;
  ecs::App app;
  build_app(app, mode, real_sources());
  app.add_systems(ecs::Stage::Update, UpdateSet::Hud,
                  ecs::system("stand_in_camera", [](ecs::ResMut<ScreenshotQueue> q) {
                    // 6000 bytes is enough for the report to accept the file as a screenshot. The
                    // paths are copied to the requested list before pending is cleared; in the
                    // other order they would be lost and the shots would count as never requested.
                    for (const std::string& p : q->pending) testing::write_bytes(p, 6000);
                    q->requested.insert(q->requested.end(), q->pending.begin(), q->pending.end());
                    q->pending.clear();
                  }));
  // The cap is 20000 frames of 0.05 s, or 1000 simulated seconds.
  const std::uint64_t frames = app.run_frames(20000, 0.05f);
  // Has to stop the test on failure, because the exit code is dereferenced at the end.
  ASSERT_TRUE(app.exit_code()) << "the run did not end after " << frames << " frames";
  const GameState& s = app.world().resource<Game>()->state;
  const BotState& bot = *app.world().resource<BotState>();
  EXPECT_EQ(s.completed_objectives.size(), 5u);
  EXPECT_EQ(s.stats.produced[ResourceId::iron_ingot], 1u);
  EXPECT_EQ(s.stats.gathered[ResourceId::stone], 8u);
  EXPECT_EQ(s.buildings.size(), 2u);
  EXPECT_TRUE(bot.overlay_seen && bot.overlay_dismissed);
  EXPECT_EQ(s.inventory[ResourceId::iron_ingot], 1u) << "the ingot was taken";
  EXPECT_EQ(bot.stage, kBotFinished);
  // Compared with true, so a save/load check that never ran fails as well.
  EXPECT_EQ(bot.save_load_ok, true);
  const std::string report = read(mode.shot_dir / "bot-report.txt");
  EXPECT_NE(report.find("Цели: 5/5 [gather, generator, fuel, smelter, ingot]\n"), std::string::npos);
  // These are the seven first-stage shots; the voxel part's are not looked for.
  for (const char* name : {"01-start.png", "02-gather.png", "03-build-generator.png", "03b-build-smelter.png",
                           "04-smelt.png", "05-complete.png", "06-ingot-collected.png"})
    EXPECT_NE(report.find(fmt::format("  {:<26} OK\n", name)), std::string::npos) << name;
  std::printf("[ headless ] %llu frames, bot clock %.2f s, exit %d\n", static_cast<unsigned long long>(frames),
              bot.clock, *app.exit_code());
}

}  // namespace
}  // namespace korvan::app
