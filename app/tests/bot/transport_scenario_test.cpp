// The transport scenario's pieces and stage machine on a bench of resources (no simulation runs): the
// day phases, the prompt tests, the frame-rate dip log, the loaded rover's shot line, the day drill at
// night, the rescue of a drive out that takes too long, and the end of the run with and without its final
// checks.
#include "bot/transport_scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <variant>

#include "engine/demo.h"
#include "support/bot_bench.h"

namespace korvan::app {
namespace {

using testing::BotBench;

// Drives the transport scenario one 0.05 s frame at a time on a bench whose state the tests write
// by hand. A test enters a stage, sets the game time, timers, flags or rover that the stage reads,
// steps, and then looks at what the scenario left behind: log lines, recorded checks, queued
// actions, exit codes and the report on disk. Effects the simulation would bring, such as passing
// game time or an applied teleport, have to be written into the state between steps.
constexpr float kFrame = 0.05f;

// The bot clock moves before the frame is built, so the first step already runs at 0.05 s.
// state.time is left alone; tests that need it to move do so themselves.
void step(BotBench& b) {
  b.bot.clock += kFrame;
  BotFrame f = b.frame(kFrame);
  run_transport_scenario(f);
}

// Resets the timer with the stage. A test that wants to start late in a stage must set the timer
// after this call, or it is overwritten with 0.
void enter(BotBench& b, std::uint32_t stage) {
  b.bot.stage = stage;
  b.bot.stage_timer = 0;
}

// Searches the whole log, not just the last step's lines, so a negative check covers everything
// logged so far in the test.
bool logged(const BotBench& b, std::string_view text) {
  for (const std::string& line : b.bot.log)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A report that was never written reads as an empty string, so the searches in it fail rather than
// the read.
std::string report(const BotBench& b) {
  std::ifstream in(b.mode.shot_dir / "bot-transport-report.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each limit is probed just before and exactly on it, since a phase begins on its limit. Time
// wraps at 300 s: 511 − 300 = 211, which is Night.
TEST(TransportScenario, DayPhasesOfTheFiveMinuteDay) {
  const std::pair<float, DayPhase> cases[] = {
      {0.0f, DayPhase::Day},     {194.9f, DayPhase::Day},   {195.0f, DayPhase::Dusk}, {209.9f, DayPhase::Dusk},
      {210.0f, DayPhase::Night}, {254.9f, DayPhase::Night}, {255.0f, DayPhase::Dawn}, {299.9f, DayPhase::Dawn},
      {300.0f, DayPhase::Day},   {511.0f, DayPhase::Night}, {187.0f, DayPhase::Day},
  };
  for (const auto& [time, phase] : cases) EXPECT_EQ(day_phase(time), phase) << time;
  EXPECT_EQ(diag_name(DayPhase::Dusk), "Dusk");
}

TEST(TransportScenario, PromptTestsNeedTheKeyFAndTheirWords) {
  const auto prompt = [](std::string text, std::optional<std::string> key) {
    InteractionPrompt p;
    p.text = std::move(text);
    p.key = std::move(key);
    return p;
  };
  const InteractionPrompt unload39 = prompt("Разгрузить ровер «Странник» (+39)", "F");
  const InteractionPrompt unload53 = prompt("Разгрузить ровер «Странник» (+53)", "F");
  const InteractionPrompt drill = prompt("Бортовой бур: Железная руда", "F");
  // Same text as the drill prompt above, so only the missing key can make the test refuse it.
  const InteractionPrompt keyless = prompt("Бортовой бур: Железная руда", std::nullopt);
  EXPECT_TRUE(prompt_unloads_39(unload39));
  EXPECT_FALSE(prompt_unloads_39(unload53));
  EXPECT_TRUE(prompt_unloads_53(unload53));
  EXPECT_TRUE(prompt_drills_iron(drill));
  EXPECT_FALSE(prompt_drills_iron(keyless));
  EXPECT_FALSE(prompt_drills_iron(prompt("Бортовой бур: Медная руда", "F")));
}

TEST(TransportScenario, TheFrameRateDipLogWritesOnlyChangesBelow80) {
  BotBench b;
  enter(b, 208);
  b.state.time = 190.0f;
  // Only four of these are logged. 90 and 80 are not below the limit, 50.04 is too close to the
  // 50.0 already logged, and 0 is ignored although it is below 80; 50.1 is far enough from 50.0 to
  // count as a change.
  const float rates[] = {90.0f, 50.0f, 50.04f, 50.1f, 0.0f, 79.9f, 80.0f, 12.0f};
  std::vector<std::string> dips;
  for (float r : rates) {
    b.stats.last_fps = r;
    // The stage may log other lines too, so only lines added by this step and carrying the tag are
    // collected.
    const std::size_t before = b.bot.log.size();
    step(b);
    for (std::size_t i = before; i < b.bot.log.size(); ++i)
      if (b.bot.log[i].find("[fps-dip]") != std::string::npos)
        dips.push_back(b.bot.log[i].substr(b.bot.log[i].find("]") + 2));
  }
  ASSERT_EQ(dips.size(), 4u);
  // The 50 FPS sample is the second step, hence t = 2 × 0.05 = 0.1, while state.time still shows
  // the 190 set above.
  EXPECT_EQ(dips[0],
            "  [fps-dip] sample 50.0 FPS при t=0.1 (state.time=190.00, стадия 208, charged=false, lights=false)");
  EXPECT_NE(dips[1].find("sample 50.1 FPS"), std::string::npos);
  EXPECT_NE(dips[2].find("sample 79.9 FPS"), std::string::npos);
  EXPECT_NE(dips[3].find("sample 12.0 FPS"), std::string::npos);
}

TEST(TransportScenario, TheLoadedRoverShotSaysTheWholeBackpackWentIn) {
  BotBench b;
  enter(b, 204);
  step(b);
  EXPECT_TRUE(logged(b,
                     "кадр 22: ровер с грузом 39/60 (2 ящика на решётке — 1 ящик при >0), prompt «Разгрузить ровер "
                     "«Странник» (+39)» (F)"));
}

TEST(TransportScenario, TheFinalChecksComeAfterOnePointFifteenSeconds) {
  BotBench b;
  enter(b, kTransportFinal);
  while (b.bot.stage_timer < 1.1f) step(b);
  // The loop stops as soon as the timer reaches 1.1 s, just short of the checks, which shows that
  // they wait and do not run on entry.
  EXPECT_TRUE(b.bot.transport_checks.empty());
  EXPECT_TRUE(b.exit_codes().empty());
  while (b.bot.stage == kTransportFinal) step(b);
  ASSERT_EQ(b.bot.transport_checks.size(), 2u) << "charging and the final state";
  EXPECT_TRUE(logged(b, "финал transport: проверок "));
  // Without the timeout line, the stage is known to have ended through its checks.
  EXPECT_FALSE(logged(b, "T_FINAL"));
  EXPECT_EQ(b.exit_codes(), std::vector<int>{1}) << "two checks are too few to pass";
}

TEST(TransportScenario, AFinalStageWithoutItsChecksGivesUpAfterThirtySeconds) {
  BotBench b;
  // One passed check makes the report say 1/1, so the FAIL it also carries cannot come from a
  // failed check.
  b.bot.transport_checks.push_back({"посадка", true});
  enter(b, kTransportFinal);
  // Set after entering the stage, which zeroes the timer; the next step then finds the time limit
  // used up.
  b.bot.stage_timer = 30.0f;
  b.bot.transport_done = true;  // as if the final checks had run: nothing more happens
  step(b);
  EXPECT_TRUE(b.exit_codes().empty());
  EXPECT_FALSE(logged(b, "T_FINAL"));

  // The timer has not been reset, so clearing the flag alone is enough for the next step to time
  // out.
  b.bot.transport_done = false;
  step(b);
  EXPECT_TRUE(logged(b, "ОШИБКА: таймаут T_FINAL"));
  EXPECT_FALSE(logged(b, "финал transport")) << "the final checks did not run";
  EXPECT_EQ(b.bot.transport_checks.size(), 1u);
  EXPECT_EQ(b.bot.stage, kBotFinished);
  EXPECT_EQ(b.exit_codes(), std::vector<int>{1});
  const std::string r = report(b);
  EXPECT_NE(r.find("\nРезультат: FAIL — см. проверки ниже\n"), std::string::npos) << r;
  EXPECT_NE(r.find("\nПроверок: 1/1; PNG: FAIL;"), std::string::npos) << r;
  EXPECT_NE(r.find("ОШИБКА: таймаут T_FINAL\n"), std::string::npos) << "the log closes the report";
}

TEST(TransportScenario, TheDayDrillFailsOnceNightHasFallen) {
  BotBench b;
  b.state = create_transport_demo(b.state.seed);
  // Gives the deposit the very amount the check expects, so both numbers in its text agree and the
  // phase is what fails it.
  for (ResourceNodeState& n : b.state.nodes)
    if (n.id == kFarDeposit) n.remaining = 6;
  // Night runs from 210 to 255 s.
  b.state.time = 212.0f;
  enter(b, 207);
  step(b);
  ASSERT_EQ(b.bot.transport_checks.size(), 1u);
  EXPECT_FALSE(b.bot.transport_checks[0].ok);
  EXPECT_NE(b.bot.transport_checks[0].text.find("remaining=6 (6), фаза Night — FAIL"), std::string::npos);
  // A failed check does not hold the scenario up: it moves on in the same step.
  EXPECT_EQ(b.bot.stage, 208u);
}

TEST(TransportScenario, ADriveOutThatTakesTooLongIsRescuedAndSaysSo) {
  BotBench b;
  b.state = create_transport_demo(b.state.seed);
  VehicleState rover;
  rover.x = 2.8f;
  rover.z = 1.5f;
  rover.occupied = true;
  rover.battery_kj = 30.0f;
  b.state.vehicle = rover;
  b.counters.vehicle_boarded = 1;
  enter(b, 206);
  step(b);
  // The first step in the stage chose the target; it is copied here to compare the teleport with.
  const auto [dx, dz] = b.bot.drive_target;
  // The drive is measured in game time, so one jump of 15.1 s stands for the whole drive and
  // reappears as the path time in the arrival check.
  b.state.time += 15.1f;
  step(b);
  ASSERT_TRUE(b.bot.out_rescued);
  const act::Teleport& t = std::get<act::Teleport>(b.intent.actions.back());
  // The point lies one deposit radius from the target. The next check adds that its distance to
  // the origin plus that radius equals the target's own distance, which holds only on the straight
  // line between the two.
  EXPECT_NEAR(std::hypot(t.x - dx, t.z - dz), kDepositRadius, 1e-3f);
  EXPECT_NEAR(std::hypot(t.x, t.z) + kDepositRadius, std::hypot(dx, dz), 1e-3f) << "toward the origin";
  EXPECT_EQ(t.yaw, 4.452996f);
  // The teleport as the shell applies it to an occupied rover: standing at the point.
  b.state.vehicle->x = b.state.player.x = t.x;
  b.state.vehicle->z = b.state.player.z = t.z;
  step(b);
  // Must hold before the last check is read, as the arrival check is recorded on the way to stage
  // 207.
  ASSERT_EQ(b.bot.stage, 207u);
  const ReportCheck& arrival = b.bot.transport_checks.back();
  EXPECT_NE(arrival.text.find("путь 15.1 с [страховка Teleport!];"), std::string::npos) << arrival.text;
}

}  // namespace
}  // namespace korvan::app
