// The bot's own log: every line is kept in BotState for the report and printed on standard output as it
// happens, prefixed "[BOT] ", outside the logger so that the lines read the same in every run.
#pragma once

#include <string>
#include <string_view>

#include "bot/bot_state.h"

namespace korvan::app {

// "[{clock:6.2}s] {message}".
std::string bot_log_line(float clock, std::string_view message);

void bot_log(BotState& bot, std::string_view message);

// A check result line, "[OK] text" or "[FAIL] text".
std::string check_line(std::string_view text, bool passed);

}  // namespace korvan::app
