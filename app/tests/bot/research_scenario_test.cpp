// The research scenario's stage machine on a bench of resources (no simulation runs, so nothing it asks
// for happens): its stage limits, the overall limit, the launch frame, the shots it skips, the smelter
// check without smelting and the verdict's rules.
#include "bot/research_scenario.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "bot/shots.h"
#include "research/research.h"
#include "support/bot_bench.h"
#include "support/building_states.h"
#include "support/migrate_run.h"

namespace korvan::app {
namespace {

using testing::BotBench;
using testing::building_state;
using testing::write_bytes;

constexpr float kFrame = 0.05f;

// The scenario's frame function is called directly, without the driver, so the bot's clock has to
// be moved here. It moves before the frame, so log lines carry the new time.
void step(BotBench& b) {
  b.bot.clock += kFrame;
  BotFrame f = b.frame(kFrame);
  research_scenario_frame(f);
}

// Frames until the stage leaves `stage`; the stage time it had then.
float run_while(BotBench& b, std::uint32_t stage, int limit = 4000) {
  // The timer is read before each step, because the step that leaves the stage also starts the
  // next one. The limit of 4000 frames is 200 s, longer than any stage limit tested below.
  float last = 0;
  for (int n = 0; b.bot.stage == stage && n < limit; ++n) {
    last = b.bot.stage_timer;
    step(b);
  }
  return last;
}

// Puts the bot straight into a stage, without the actions and checks of the stages before it; a
// test has to set up whatever those would have left behind.
void enter(BotBench& b, std::uint32_t stage) {
  b.bot.stage = stage;
  b.bot.stage_timer = 0;
}

TEST(ResearchScenario, EachStageLimitLogsItsTextAndMovesOn) {
  struct Case {
    std::uint32_t stage;
    float limit;
    const char* text;  // null: moves on silently
    // Prepares the bench before the stage is entered; most rows need nothing, since nothing the
    // bot asks for happens here.
    std::function<void(BotBench&)> setup;
  };
  const auto none = [](BotBench&) {};
  // Stage 135 gets a visible overlay. Stage 137 gets a reload clock of 1e6 s, far ahead of the few
  // seconds the bench clock reaches. The longest limit here is 58 s on a clock that starts anew,
  // so the overall limit of 150 s does not interfere.
  const Case cases[] = {
      {122, 9.0f, "ОШИБКА: таймаут запуска «Телеметрии»", none},
      {123, 16.0f, "ОШИБКА: таймаут ожидания прогресса 12.0", none},
      {124, 45.0f, "ОШИБКА: таймаут ожидания завершения «Телеметрии»", none},
      {125, 6.0f, "ОШИБКА: таймаут запуска «Космонавтики»", none},
      {126, 26.0f, "ОШИБКА: не дошли до окна паузы (progress 16..22)", none},
      {127, 10.0f, "ОШИБКА: таймаут паузы/возобновления", none},
      {128, 50.0f, "ОШИБКА: таймаут ожидания завершения «Космонавтики»", none},
      {129, 8.0f, "ОШИБКА: Космодром не появился после PlaceAt", none},
      {130, 8.0f, "ОШИБКА: таймаут поиска точки обзора Космодрома", none},
      {131, 12.0f, "ОШИБКА: таймаут ожидания старта подготовки (launch_started/progress>0)", none},
      {132, 58.0f, "ОШИБКА: таймаут ожидания SatelliteLaunched (≈40 с подготовки)", none},
      {133, 12.0f, "ОШИБКА: таймаут кадров 18/19 (оверлей не показался или кадр 18 не снят)", none},
      {134, 16.0f, "ОШИБКА: оверлей не показался/не закрылся", none},
      {135, 6.0f, "ОШИБКА: таймаут перед save после запуска", [](BotBench& b) { b.m4_overlay.visible = true; }},
      {136, 5.0f, "ОШИБКА: LoadBot после запуска не сработал", none},
      {137, 7.0f, nullptr, [](BotBench& b) { b.bot.research_marks.reload_clock = 1e6f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    BotBench b;
    c.setup(b);
    enter(b, c.stage);
    const float left_at = run_while(b, c.stage);
    EXPECT_EQ(b.bot.stage, c.stage + 1);
    // The stage must outlast its limit, but by less than two frames: for 9 s the timer has to read
    // between 9.0 and 9.1 on the frame that leaves.
    EXPECT_GT(left_at, c.limit);
    EXPECT_LT(left_at, c.limit + 2 * kFrame);
    // Cuts the "[ 9.05s] " style prefix, so the text is compared without its time.
    if (c.text) EXPECT_EQ(b.bot.log.back().substr(b.bot.log.back().find("] ") + 2), c.text);
    else EXPECT_EQ(b.bot.log.back().find("ОШИБКА"), std::string::npos);
  }
}

TEST(ResearchScenario, TheOverallLimitSendsAnyStageToTheEnd) {
  BotBench b;
  enter(b, 128);
  // step adds a frame before the scenario looks at the clock, so the limit is already passed. The
  // stage timer is still 0, so stage 128's own limit of 50 s cannot be the cause.
  b.bot.clock = kResearchOverallLimit;
  step(b);
  EXPECT_EQ(b.bot.stage, kResearchFinal);
  EXPECT_NE(b.bot.log.back().find("ОШИБКА: общий таймаут research-сценария (150 с)"), std::string::npos);
}

TEST(ResearchScenario, WithoutALaunchPromptFourViewsAreTriedAndFIsStillSent) {
  BotBench b;
  // The building is in the state but no simulation runs, so no launch prompt appears and each
  // viewpoint has to be given up in turn.
  BuildingState pad = building_state("b5", BuildingType::cosmodrome, 20.5f, -1.5f);  // far from the player
  b.state.buildings.push_back(pad);
  enter(b, 130);
  run_while(b, 130);
  ASSERT_EQ(b.bot.stage, 131u);
  ASSERT_FALSE(b.bot.research_checks.empty());
  EXPECT_EQ(b.bot.research_checks.back(),
            (ReportCheck{"НЕ нашли точку у Космодрома с prompt «Запустить «Зарю-1»» / key=F (target_ok=false, "
                         "prompt_ok=false)",
                         false}));
  std::size_t teleports = 0;
  for (const GameAction& a : b.intent.actions) teleports += std::holds_alternative<act::Teleport>(a);
  EXPECT_EQ(teleports, 3u) << "views 1, 2 and 3 after view 0";
  // The last view stands 1.8 off the pad's centre: -1.5 - 1.8 = -3.3. std::get throws if the last
  // action is not a teleport, so this also pins its kind.
  EXPECT_EQ(std::get<act::Teleport>(b.intent.actions.back()), (act::Teleport{20.5f, -3.3f, 0.0f, 0.3f, 10.5f}));
  // The launch key is sent although the viewpoint check has failed, so a prompt that was not
  // recognised does not end the run here.
  step(b);
  EXPECT_TRUE(b.intent.frame.interact) << "the launch frame";
  step(b);
  EXPECT_FALSE(b.intent.frame.interact) << "one frame only";
}

TEST(ResearchScenario, AnOverlayAlreadyUpSkipsBothFlightShots) {
  BotBench b;
  // The launch is marked as done 1.4 s ago (91.4 - 90) with the overlay already showing. A picture
  // taken now would show the overlay, not the flight, so both shots stay out and the stage runs to
  // its limit.
  b.bot.research_marks.launch_done = true;
  b.bot.launch_time = 90.0f;
  b.state.time = 91.4f;
  b.m4_overlay.visible = true;
  enter(b, 133);
  const float left_at = run_while(b, 133);
  EXPECT_GT(left_at, 12.0f);
  EXPECT_FALSE(shot_requested(b.bot, "18-research-launch.png"));
  EXPECT_FALSE(shot_requested(b.bot, "19-research-complete.png"));
}

TEST(ResearchScenario, TheSmelterCheckFailsWithoutSmelting) {
  BotBench b;
  // A completed telemetry lets stage 124 finish on its first frame, which records two checks; the
  // second is the smelter's.
  b.state.research.completed.push_back(TechId::telemetry);
  enter(b, 124);
  step(b);
  ASSERT_EQ(b.bot.research_checks.size(), 2u);
  EXPECT_EQ(b.bot.research_checks[1],
            (ReportCheck{"печь с «Термообработкой»: слитков 0 (ожидалось 4), первый через 0.00 с, интервалы [] (цикл "
                         "3.36 с ±0.12; 4.2 × 0.8) — FAIL",
                         false}));
  // A failed check does not hold the run back: the next stage starts as usual.
  EXPECT_EQ(b.bot.stage, 125u);
}

TEST(ResearchScenario, TheSmelterCheckPinsFourIngotsAtTheFasterCycle) {
  struct Case {
    std::vector<float> times;
    bool ok;
  };
  // The cycle is 4.2 × 0.8 = 3.36 s. The first ingot has a wider margin than the intervals: 3.6 is
  // 0.24 late and passes, 3.62 is 0.26 late and fails even with perfect intervals after it. In the
  // fourth row 10.2 - 6.72 = 3.48 lies just past 3.36 + 0.12.
  const Case cases[] = {
      {{3.36f, 6.72f, 10.08f, 13.44f}, true}, {{3.6f, 6.9f, 10.3f, 13.6f}, true},  // 0.24 late, intervals within 0.12
      {{3.62f, 6.98f, 10.34f, 13.7f}, false},                                      // first one 0.26 late
      {{3.36f, 6.72f, 10.2f, 13.56f}, false},                                      // one interval 0.12 + long
      {{3.36f, 6.72f, 10.08f}, false},                                             // three
  };
  for (const Case& c : cases) {
    BotBench b;
    b.state.research.completed.push_back(TechId::telemetry);
    b.bot.smelt_times = c.times;
    enter(b, 124);
    step(b);
    ASSERT_EQ(b.bot.research_checks.size(), 2u);
    EXPECT_EQ(b.bot.research_checks[1].ok, c.ok) << b.bot.research_checks[1].text;
  }
}

TEST(ResearchScenario, TheVerdictNeedsSixGoodShotsAndEighteenPassedChecks) {
  struct Case {
    std::uintmax_t smallest_shot;
    std::size_t checks;
    int exit;
  };
  // The first row sits exactly on both bounds; the others each miss one of them by one byte or one
  // check.
  const Case cases[] = {{5001, 18, 0}, {5000, 18, 1}, {5001, 17, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smallest_shot);
    BotBench b;
    // Only the third image gets the size under test and the rest are well above the bound, so a
    // single small file has to fail the run.
    for (std::string_view name : RESEARCH_SHOTS)
      write_bytes(b.mode.shot_dir / std::string(name), name == RESEARCH_SHOTS[2] ? c.smallest_shot : 9000);
    for (std::size_t i = 0; i < c.checks; ++i) b.bot.research_checks.push_back({"проверка — OK", true});
    enter(b, kResearchFinal);
    run_while(b, kResearchFinal);
    EXPECT_EQ(b.bot.stage, kBotFinished);
    // Exactly one exit code is expected, so a second exit request would fail here as well.
    EXPECT_EQ(b.exit_codes(), std::vector<int>{c.exit});
    EXPECT_TRUE(std::filesystem::exists(b.mode.shot_dir / "bot-research-report.txt"));
  }
}

// A stage limit that ran out with an error left its check out; 22 good checks of 23 must not pass.
TEST(ResearchScenario, ARunWhoseStageTimedOutFailsWithAllOtherChecksGood) {
  // Both ways of running out of time are covered: the overall limit, which jumps to the final
  // stage, and a single stage's limit, after which the run goes on.
  for (const bool overall : {false, true}) {
    SCOPED_TRACE(overall);
    BotBench b;
    for (std::string_view name : RESEARCH_SHOTS) write_bytes(b.mode.shot_dir / std::string(name), 9000);
    // 22 passed checks are above the minimum of 18 and all images are good, so nothing but the
    // timeout can cause the failure.
    for (int i = 0; i < 22; ++i) b.bot.research_checks.push_back({"проверка — OK", true});
    if (overall) {
      enter(b, 128);
      b.bot.clock = kResearchOverallLimit;
      step(b);
    } else {
      enter(b, kResearchDismissOverlay);
      run_while(b, kResearchDismissOverlay);
      // enter resets the stage and its timer, so the timeout must have been remembered elsewhere
      // in the bot's state to reach the verdict.
      enter(b, kResearchFinal);
    }
    ASSERT_EQ(b.bot.stage, kResearchFinal);
    run_while(b, kResearchFinal);
    EXPECT_EQ(b.exit_codes(), std::vector<int>{1});
    const std::string report = testing::read_text(b.mode.shot_dir / "bot-research-report.txt");
    // The counts alone read like a pass, 22/22 and 6/6, which is why the FAIL beside them and the
    // missing PASS line are checked too.
    EXPECT_NE(report.find("проверок 22/22, PNG 6/6"), std::string::npos);
    EXPECT_NE(report.find("→ FAIL"), std::string::npos);
    EXPECT_EQ(report.find("Результат: PASS"), std::string::npos);
  }
}

}  // namespace
}  // namespace korvan::app
