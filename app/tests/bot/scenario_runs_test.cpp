// The research, automation and transport scenarios played whole by the real shell without a window: from
// their demo states each passes with every check recorded, and started from a plain new game instead each
// ends with its error lines, a failing report and exit status 1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/new_game.h"
#include "support/headless_selfplay.h"

namespace korvan::app {
namespace {

using testing::HeadlessSelfPlay;

constexpr std::uint64_t kFrameBudget = 8000;  // 400 s of play at 20 frames per second

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string result_line(const std::string& report) {
  const std::size_t at = report.find("\nРезультат: ");
  if (at == std::string::npos) return "";
  return report.substr(at + 1, report.find('\n', at + 1) - at - 1);
}

struct Scenario {
  BotScenario scenario;
  const char* report;
  const char* pass_line;     // the start of the result line of a pass
  const char* failure_line;  // the whole result line of a failure
  std::size_t checks;        // recorded in a run that passes
  std::function<std::size_t(const BotState&, const std::string& report)> recorded;
};

const Scenario kScenarios[] = {
    {BotScenario::Research, "bot-research-report.txt", "Результат: PASS — дерево наук",
     "Результат: FAIL — см. проверки ниже", 23,
     [](const BotState& b, const std::string&) { return b.research_checks.size(); }},
    {BotScenario::Automation, "bot-automation-report.txt", "Результат: PASS — линия автоматизации работает",
     "Результат: INCOMPLETE — см. проверки и журнал ниже", 12,
     [](const BotState&, const std::string& r) { return count(r, "\n  [OK] ") + count(r, "\n  [FAIL] "); }},
    {BotScenario::Transport, "bot-transport-report.txt", "Результат: PASS — ровер «Странник»",
     "Результат: FAIL — см. проверки ниже", 16,
     [](const BotState& b, const std::string&) { return b.transport_checks.size(); }},
};

TEST(ScenarioRuns, EachPassesFromItsDemoWithEveryCheck) {
  for (const Scenario& c : kScenarios) {
    SCOPED_TRACE(c.report);
    HeadlessSelfPlay run(c.scenario);
    const std::optional<int> exit = run.run(kFrameBudget);
    ASSERT_TRUE(exit) << "no exit after " << run.frames << " frames";
    EXPECT_EQ(*exit, 0);
    const std::string report = run.report(c.report);
    EXPECT_EQ(result_line(report).rfind(c.pass_line, 0), 0u) << result_line(report);
    EXPECT_EQ(c.recorded(run.bot(), report), c.checks);
    EXPECT_EQ(count(report, "[FAIL]"), 0u);
    EXPECT_EQ(count(report, "ОШИБКА"), 0u);
    EXPECT_EQ(run.bot().stage, kBotFinished);
    EXPECT_TRUE(run.bot().failed_shots.empty());
  }
}

TEST(ScenarioRuns, StartedFromANewGameEachFailsWithItsErrors) {
  for (const Scenario& c : kScenarios) {
    SCOPED_TRACE(c.report);
    StartSources sources = real_sources();
    sources.demo = [](BotScenario, u32 seed) { return std::optional<GameState>(new_game(seed)); };
    HeadlessSelfPlay run(c.scenario, std::move(sources));
    const std::optional<int> exit = run.run(kFrameBudget);
    ASSERT_TRUE(exit) << "no exit after " << run.frames << " frames";
    EXPECT_EQ(*exit, 1);
    const std::string report = run.report(c.report);
    EXPECT_EQ(result_line(report), c.failure_line);
    EXPECT_GE(count(report, "] ОШИБКА: "), 1u);
    EXPECT_GE(count(report, "[FAIL] "), 1u);
    EXPECT_EQ(run.bot().stage, kBotFinished);
  }
}

}  // namespace
}  // namespace korvan::app
