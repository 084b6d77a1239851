// The research scenario played by the real shell without a window, from the core's research demo.
#include <gtest/gtest.h>

#include "bot/research_scenario.h"
#include "support/headless_selfplay.h"

namespace korvan::app {
namespace {

TEST(ResearchHeadless, ResearchesLaunchesAndPasses) {
  testing::HeadlessSelfPlay run(BotScenario::Research);
  const std::optional<int> exit = run.run(8000);
  const BotState& bot = run.bot();
  for (const std::string& line : bot.log) std::printf("%s\n", line.c_str());
  ASSERT_TRUE(exit) << "no exit after " << run.frames << " frames";
  EXPECT_EQ(*exit, 0);
}

}  // namespace
}  // namespace korvan::app
