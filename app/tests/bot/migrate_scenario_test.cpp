// The two migration runs frame by frame through the driver, on a bench whose state the core steps as
// the game would: the opening line once, the check once a second in, the report, the console lines
// and the exit with the verdict.
#include "bot/migrate_scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bot/bot_driver.h"
#include "engine/step.h"
#include "save/save.h"
#include "support/bot_bench.h"
#include "support/migrate_run.h"

namespace korvan::app {
namespace {

using testing::BotBench;

// A bench started as the migration runs start: the old save at the save path, loaded at start-up.
struct MigrateBench : BotBench {
  // A failed load leaves the bench in place: the error goes to startup.error and the state stays
  // as BotBench made it, so the scenario itself has to report the failure.
  explicit MigrateBench(BotScenario scenario, const std::string& save_text) {
    mode.scenario = scenario;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load_game opens it. A named stream would still be open, perhaps with text not yet flushed.
    std::ofstream(mode.save_path, std::ios::binary) << save_text;
    startup.attempted = true;
    SaveResult<GameState> loaded = load_game(mode.save_path);
    startup.loaded = loaded.ok();
    if (loaded.ok()) {
      state = loaded.value();
      // A second copy of the state as loaded. frame_once goes on stepping `state`, so this one
      // keeps the values from before the first step.
      last_loaded.state = state;
    } else {
      startup.error = loaded.error();
    }
  }

  // One frame of the driver, then the game's own step.
  void frame_once(float raw_dt = 0.05f) {
    // The driver runs ahead of the step, so what the bot checks in a frame is the state as the
    // previous frame left it.
    BotFrame f = frame();
    run_bot_frame(f, shots, BotWatch{}, raw_dt);
    // The driver gets the raw frame time but the simulation at most 0.05 s: a raw_dt of 0.2 moves
    // the bot's clock by 0.2 s and the game by 0.05 s.
    step(state, std::min(raw_dt, 0.05f), FrameInput{});
  }

  // Returns the number of frames it ran. The limit keeps a stuck run from hanging the test: 200
  // frames are 10 s at the default step, against a check that is due after one.
  int frames_until_finished(int limit = 200) {
    int n = 0;
    while (bot.stage != kBotFinished && n < limit) {
      frame_once();
      ++n;
    }
    return n;
  }

  std::string report(const std::string& name) const { return testing::read_text(mode.shot_dir / name); }

  ScreenshotQueue shots;
};

std::string fixture(const char* name) { return testing::read_text(testing::old_save_fixture(name)); }

// Counts lines, not occurrences: a line that holds the text twice still adds one.
std::size_t count_lines_with(const std::vector<std::string>& log, std::string_view text) {
  std::size_t n = 0;
  for (const std::string& l : log) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// A v4 save runs under MigrateV2, so two names appear: the opening line uses the scenario's
// (migrate_v2), while the report, its file name and the verdict use the version found in the save
// (v4).
TEST(MigrateScenario, ChecksOnceASecondInAndEndsWithTheVerdict) {
  MigrateBench b(BotScenario::MigrateV2, fixture("v4.json"));
  // This frame runs before the console is captured, so the opening line is checked in the log
  // alone.
  b.frame_once();
  ASSERT_EQ(b.bot.log.size(), 1u);
  EXPECT_EQ(b.bot.log[0], "[  0.05s] migrate_v2: проверяю миграцию v2/v3/v4/v5/v6→v7 из " + b.mode.save_path.string());

  ::testing::internal::CaptureStdout();
  // The 1 is the frame already run above, so `frames` counts from the start of the run.
  const int frames = 1 + b.frames_until_finished();
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_NEAR(frames, 21, 1);  // the stage timer reaches 1 s on the 20th or 21st frame of 0.05 s
  EXPECT_EQ(b.exit_codes(), std::vector<int>{0});
  // The run queues neither a player action nor a screenshot; it judges the save without playing.
  EXPECT_TRUE(b.intent.actions.empty());
  EXPECT_TRUE(b.shots.pending.empty());
  EXPECT_EQ(b.bot.stage_timer, 1.0f);
  EXPECT_TRUE(b.bot.log.back().ends_with("] migrate_v4: PASS (проверок 13/13)")) << b.bot.log.back();

  const std::string report = b.report("migrate-v4-report.txt");
  EXPECT_TRUE(report.starts_with("PROJECT KORVAN — отчёт миграции v4 → v7 (KORVAN_BOT_SCENARIO=migrate_v4)\n"));
  EXPECT_NE(report.find("\nРезультат: PASS — v4-сохранение загружено"), std::string::npos);
  EXPECT_TRUE(report.ends_with("\nЖурнал:\n" + b.bot.log[0] + "\n")) << report;  // the summary comes after it
  EXPECT_TRUE(std::filesystem::exists(b.mode.save_path.parent_path() / "savegame.v7.json"));
  EXPECT_NE(
      console.find("[BOT] migrate-v4-отчёт записан: " + (b.mode.shot_dir / "migrate-v4-report.txt").string() + "\n"),
      std::string::npos)
      << console;
  EXPECT_NE(console.find("[BOT][migrate_v4] OK   загрузка сохранения прошла\n"), std::string::npos) << console;

  // Ten more frames would show a second exit request, a repeated opening line or a stage timer
  // still running, which would have gained 0.5 s.
  for (int i = 0; i < 10; ++i) b.frame_once();  // the run is over: only the clock goes on
  EXPECT_EQ(b.exit_codes(), std::vector<int>{0});
  EXPECT_EQ(count_lines_with(b.bot.log, "проверяю миграцию"), 1u);
  EXPECT_EQ(b.bot.stage_timer, 1.0f);
  // The clock counts frames past the end too: 21 frames and 10 more give 31 × 0.05 = 1.55 s. The
  // tolerance covers the rounding of the repeated float sum.
  EXPECT_NEAR(b.bot.clock, 0.05f * static_cast<float>(frames + 10), 1e-4);
}

TEST(MigrateScenario, AFailedVersionOneCheckStillReportsAndExitsWithOne) {
  std::string text = fixture("v1.json");
  // The pattern is 16 characters long and its replacement is too, so the rest of the JSON stays
  // intact. If the fixture lost this entry, find would give npos and replace would throw, so the
  // test cannot go on with an unchanged save.
  text.replace(text.find(R"("iron_ingot": 5,)"), 16, R"("iron_ingot": 4,)");
  MigrateBench b(BotScenario::Migrate, text);
  ::testing::internal::CaptureStdout();
  b.frames_until_finished();
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(b.exit_codes(), std::vector<int>{1});
  EXPECT_EQ(b.bot.log.front(), "[  0.05s] migrate: проверяю миграцию v1→v7 из " + b.mode.save_path.string());
  // One missing ingot costs two of the twenty checks, and the run still goes through all of them
  // before it exits with 1.
  EXPECT_TRUE(b.bot.log.back().ends_with("] migrate: FAIL (проверок 18/20)")) << b.bot.log.back();
  const std::string report = b.report("migrate-report.txt");
  EXPECT_NE(report.find("\nРезультат: FAIL — см. проверки ниже\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  [FAIL] iron_ingot в рюкзаке 5 (сейчас 4)\n"), std::string::npos);
  EXPECT_NE(console.find("[BOT][migrate] FAIL iron_ingot в рюкзаке 5 (сейчас 4)\n"), std::string::npos) << console;
  EXPECT_NE(console.find("[BOT] migrate-отчёт записан: "), std::string::npos);
}

TEST(MigrateScenario, AReportThatCannotBeWrittenIsSaidOnTheConsoleAndTheRunStillEnds) {
  MigrateBench b(BotScenario::Migrate, fixture("v1.json"));
  std::filesystem::remove_all(b.mode.shot_dir);
  // With a plain file at the folder's path nothing can be created below it, so opening the report
  // has to fail.
  std::ofstream(b.mode.shot_dir) << "a file where the folder was";
  ::testing::internal::CaptureStdout();
  b.frames_until_finished();
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("[BOT] не удалось записать migrate-отчёт: "), std::string::npos) << console;
  // The exit code follows the migration checks: an unwritten report is printed but does not turn a
  // pass into a failure.
  EXPECT_EQ(b.exit_codes(), std::vector<int>{0});
}

// Version 1 has a scenario of its own; versions 2 to 6 share MigrateV2, which tells them apart by
// the save.
TEST(MigrateScenario, EveryOldSaveVersionPassesThroughTheDriver) {
  const std::pair<BotScenario, const char*> runs[] = {
      {BotScenario::Migrate, "v1.json"},   {BotScenario::MigrateV2, "v2.json"}, {BotScenario::MigrateV2, "v3.json"},
      {BotScenario::MigrateV2, "v4.json"}, {BotScenario::MigrateV2, "v5.json"}, {BotScenario::MigrateV2, "v6.json"}};
  for (const auto& [scenario, save] : runs) {
    // A new bench for each save, so the exit codes and the log hold one run's entries.
    MigrateBench b(scenario, fixture(save));
    ::testing::internal::CaptureStdout();
    b.frames_until_finished();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(b.exit_codes(), std::vector<int>{0}) << save << "\n" << b.bot.log.back();
  }
}

}  // namespace
}  // namespace korvan::app
