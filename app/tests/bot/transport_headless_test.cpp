// The transport scenario played by the real shell without a window.
#include <gtest/gtest.h>

#include "bot/transport_scenario.h"
#include "support/headless_selfplay.h"

namespace korvan::app {
namespace {

TEST(TransportHeadless, DrivesTheRoverAndPasses) {
  testing::HeadlessSelfPlay run(BotScenario::Transport);
  const std::optional<int> exit = run.run(8000);
  const BotState& bot = run.bot();
  for (const std::string& line : bot.log) std::printf("%s\n", line.c_str());
  ASSERT_TRUE(exit) << "no exit after " << run.frames << " frames";
  EXPECT_EQ(*exit, 0);
}

}  // namespace
}  // namespace korvan::app
