// The bot's log lines: kept for the report and printed as they happen.
#include "bot/bot_log.h"

#include <gtest/gtest.h>

namespace korvan::app {
namespace {

// Pins the format of log and check lines, and that bot_log both stores and prints what it is
// given.
TEST(BotLog, TheClockIsRightAlignedInSixWithTwoDecimals) {
  // Six is a minimum width: 1234.50 needs seven characters and widens the bracket instead of being
  // cut.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "[  0.00s] x"}, {3.14159f, "[  3.14s] x"}, {123.456f, "[123.46s] x"}, {1234.5f, "[1234.50s] x"}};
  for (const auto& [clock, want] : cases) EXPECT_EQ(bot_log_line(clock, "x"), want);
}

TEST(BotLog, ALineIsKeptAndPrintedWithItsPrefix) {
  BotState bot;
  bot.clock = 9.3f;
  ::testing::internal::CaptureStdout();
  bot_log(bot, "цель: stone-a");
  bot_log(bot, std::string("второй"));
  // The [BOT] prefix belongs to the console alone; the stored lines go without it.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[BOT] [  9.30s] цель: stone-a\n[BOT] [  9.30s] второй\n");
  EXPECT_EQ(bot.log, (std::vector<std::string>{"[  9.30s] цель: stone-a", "[  9.30s] второй"}));
}

TEST(BotLog, ChecksPrintTheirVerdictFirst) {
  EXPECT_EQ(check_line("скорость исследования 2.0", true), "[OK] скорость исследования 2.0");
  EXPECT_EQ(check_line("рецепт", false), "[FAIL] рецепт");
}

}  // namespace
}  // namespace korvan::app
