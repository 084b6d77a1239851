// The form the research and transport reports share. Both runs are judged by the checks they record and
// a fixed set of screenshots, so both reports state the report time before the result, tally the checks,
// the screenshots, the frame rates and the times under it, and end with the numbered checks and the size
// of each screenshot. Between the tally and the checks stand the scenario's own sections.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bot/report_skeleton.h"

namespace korvan::app {

struct CheckedReport {
  std::string_view title;        // the first line after "PROJECT KORVAN — "
  std::string_view pass_text;    // the result of a pass; a failure reads "FAIL — см. проверки ниже"
  std::size_t shots = 0;         // the screenshots expected
  std::string_view clock_words;  // how the tally names the bot clock
  std::span<const char* const> stand;  // the lines under "Стенд (честно):"
};

// `state_line` is the scenario's "Состояние: …" line, `metrics` its lines under "Ключевые метрики:";
// `shot_lines` are "{name}: {size} байт" per expected screenshot.
std::string checked_report_text(const CheckedReport& form, const Verdict& v, const BotState& bot, float game_time,
                                const std::string& state_line, const std::string& metrics,
                                const std::vector<ReportCheck>& checks, const std::vector<std::string>& shot_lines);

}  // namespace korvan::app
