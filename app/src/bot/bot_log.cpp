/*
 * Stamps messages with the bot clock, prints them flushed and stores them without the "[BOT] "
 * prefix.
 */
#include "bot/bot_log.h"

#include <fmt/format.h>

#include <cstdio>

namespace korvan::app {

// 3.14159 gives "[  3.14s]"; from 1000 s on the column widens.
std::string bot_log_line(float clock, std::string_view message) { return fmt::format("[{:6.2f}s] {}", clock, message); }

void bot_log(BotState& bot, std::string_view message) {
  std::string line = bot_log_line(bot.clock, message);
  std::fputs(("[BOT] " + line + "\n").c_str(), stdout);
  std::fflush(stdout);
  bot.log.push_back(std::move(line));
}

std::string check_line(std::string_view text, bool passed) {
  return fmt::format("[{}] {}", passed ? "OK" : "FAIL", text);
}

}  // namespace korvan::app
