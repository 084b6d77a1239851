// The automation scenario's stage machine on a bench of resources (no simulation runs): its F windows, a
// run without an assembler, a ghost that never turns valid, a reload that differs, and a storage that
// stops at 6.
#include "bot/automation_scenario.h"

#include <gtest/gtest.h>

#include <variant>

#include "bot/shots.h"
#include "support/bot_bench.h"
#include "support/building_states.h"

namespace korvan::app {
namespace {

using testing::BotBench;
using testing::building_state;

// Plays single stages of the automation scenario frame by frame and checks the intents, log lines
// and flags they leave, and the stage that follows. A test fills the bench, jumps to a stage with
// enter, then calls step until the stage number changes. Because no simulation answers the
// scenario's actions, buildings, ghost and loaded save stay as the test set them, which is what
// drives a stage into its timeout and error paths. The while loops have no frame limit, so they
// end just because each stage leaves by itself.
constexpr float kFrame = 0.05f;

void step(BotBench& b) {
  b.bot.clock += kFrame;
  BotFrame f = b.frame(kFrame);
  run_automation_scenario(f);
}

// Sets nothing but the stage and its timer, so whatever an earlier stage would have left behind
// has to be put on the bench by the test.
void enter(BotBench& b, std::uint32_t stage) {
  b.bot.stage = stage;
  b.bot.stage_timer = 0;
}

std::size_t lines_with(const BotBench& b, std::string_view text) {
  std::size_t n = 0;
  for (const std::string& l : b.bot.log) n += l.find(text) != std::string::npos;
  return n;
}

TEST(AutomationScenario, FIsHeldOnlyInsideEachStagesWindow) {
  struct Case {
    std::uint32_t stage;
    float from, to;
  };
  // The window includes its start and excludes its end. For stage 103, with steps of 0.05 s, F is
  // held on the frames at about 0.2, 0.25, 0.3, 0.35 and 0.4 s.
  for (const Case& c : {Case{101, 0.55f, 0.78f}, Case{103, 0.2f, 0.42f}, Case{106, 1.7f, 1.94f}}) {
    SCOPED_TRACE(c.stage);
    BotBench b;
    enter(b, c.stage);
    // 200 frames of 0.05 s cap the loop at about 10 s of stage time.
    for (int n = 0; n < 200 && b.bot.stage == c.stage; ++n) {
      // Read before the step, because the window is judged by the timer as it stood when the frame
      // began.
      const float t = b.bot.stage_timer;
      step(b);
      // The frame that leaves the stage is not held to the window.
      if (b.bot.stage != c.stage) break;
      EXPECT_EQ(b.intent.frame.interact, t >= c.from && t < c.to) << "at " << t;
    }
  }
}

TEST(AutomationScenario, WithoutAnAssemblerTheRunGoesOnAndPrintsNone) {
  BotBench b;
  enter(b, 101);
  while (b.bot.stage == 101) step(b);
  EXPECT_NE(b.bot.log.back().find("ОШИБКА: станок не поставлен (PlaceAt не сработал)"), std::string::npos);
  const std::size_t lines = b.bot.log.size();
  float waited = 0;
  while (b.bot.stage == 102) {
    // Overwritten each frame, so after the loop it holds the timer at the start of the stage's
    // last frame.
    waited = b.bot.stage_timer;
    step(b);
  }
  EXPECT_GT(waited, 16.0f);
  EXPECT_EQ(b.bot.log.size(), lines) << "the assembler run waits silently";
  while (b.bot.stage == 103) step(b);
  EXPECT_EQ(lines_with(b, "F-сбор: пластин в рюкзаке 0 (8 стартовых + 8 собранных), выход станка 0 — FAIL"), 1u);
  EXPECT_EQ(lines_with(b, "рецепт после G ×1: None (ожидалось CopperWire) — FAIL"), 1u);
  EXPECT_EQ(lines_with(b, "G ×3: … → IronPlate; итог цикла: рецепт None — FAIL"), 1u);
  EXPECT_EQ(b.bot.stage, 104u);
}

TEST(AutomationScenario, AGhostThatNeverTurnsValidIsReportedAndDropped) {
  struct Case {
    ConveyorGhost ghost;
    const char* line;
  };
  // Being valid is not enough: the third ghost is active and valid but points west, and is dropped
  // like the others. The error prints as None for an allowed cell and as the quoted reason for the
  // second ghost.
  const Case cases[] = {
      {ConveyorGhost{},
       "ОШИБКА: голограмма конвейера не стала зелёной (active=false, valid=false, dir=Север, cell=(0,0), "
       "err=None)"},
      {ConveyorGhost{-4, -2, 4, Dir::east, true, false},
       "ОШИБКА: голограмма конвейера не стала зелёной (active=true, valid=false, dir=Восток, cell=(-4,-2), err=Some(\"Здесь "
       "уже проходит конвейер\"))"},
      {ConveyorGhost{-3, -2, kAllowed, Dir::west, true, true},
       "ОШИБКА: голограмма конвейера не стала зелёной (active=true, valid=true, dir=Запад, cell=(-3,-2), err=None)"},
  };
  for (const Case& c : cases) {
    BotBench b;
    b.conveyor_ghost = c.ghost;
    enter(b, 104);
    float left_at = 0;
    while (b.bot.stage == 104) {
      left_at = b.bot.stage_timer;
      step(b);
    }
    EXPECT_GT(left_at, 6.5f);
    EXPECT_NE(b.bot.log.back().find(c.line), std::string::npos) << b.bot.log.back();
    // The cancel has to be the last action sent, so nothing after it takes up placing again.
    EXPECT_TRUE(std::holds_alternative<act::Cancel>(b.intent.actions.back()));
    EXPECT_FALSE(b.bot.ghost_ok);
    EXPECT_FALSE(shot_requested(b.bot, "10-automation-ghost.png"));
  }
}

TEST(AutomationScenario, AReloadThatDiffersIsComparedOnEveryFrameUntilTheStageEnds) {
  BotBench b;
  enter(b, 109);
  GameState other = b.state;
  // One second of game time is the sole difference between the two states, and it is enough to
  // fail the reload.
  other.time += 1.0f;
  b.last_loaded.state = other;
  int frames_compared = 0;
  while (b.bot.stage == 109) {
    const float t = b.bot.stage_timer;
    const std::size_t before = b.bot.log.size();
    step(b);
    if (b.bot.log.size() > before && b.bot.log.back().find("отличия снимок/загрузка") != std::string::npos) {
      EXPECT_GE(t, 1.15f);
      ++frames_compared;
    }
  }
  // 0.55 s at 0.05 s a frame, plus the first frame, makes 12. The tolerance of one is for the
  // summed float timer, which can land on either side of a boundary.
  EXPECT_NEAR(frames_compared, (1.7f - 1.15f) / kFrame + 1, 1.0f) << "every frame from 1.15 s to 1.7 s";
  EXPECT_FALSE(b.bot.reload_save_ok);
  EXPECT_FALSE(b.bot.reload_load_ok);
  EXPECT_EQ(b.bot.stage, 110u);
}

TEST(AutomationScenario, AStorageStuckAtSixTakesTheShotAndLeavesOnTheWarning) {
  BotBench b;
  BuildingState store = building_state("b5", BuildingType::storage, 1.5f, -1.5f);
  // 4 + 2 gives the 6 in the warning, one short of the expected 7.
  store.output = inventory_of({{ResourceId::iron_ingot, 4}, {ResourceId::copper_ingot, 2}});
  b.state.buildings.push_back(store);
  enter(b, 110);
  float left_at = 0;
  while (b.bot.stage == 110) {
    left_at = b.bot.stage_timer;
    step(b);
  }
  EXPECT_TRUE(shot_requested(b.bot, "14-automation-save-load.png"));
  // The wait is counted from the moment of the screenshot, not from the start of the stage: nine
  // seconds, give or take a frame.
  EXPECT_NEAR(left_at, b.bot.reload_shot_at + 9.0f, kFrame);
  EXPECT_EQ(lines_with(b, "ПРЕДУПРЕЖДЕНИЕ: склад остановился на 6/96 (ожидалось 7)"), 1u);
  EXPECT_EQ(b.bot.stage, kAutomationFinal);
}

}  // namespace
}  // namespace korvan::app
