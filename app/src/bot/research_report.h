// "bot-research-report.txt": the research scenario's acceptance report, written whole into the
// screenshot directory at the end of the run: the verdict, the final state, how the stand was built, the
// key measurements, every recorded check, the six screenshots and the whole bot log.
#pragma once

#include <string>
#include <vector>

#include "bot/bot_state.h"
#include "bot/report_skeleton.h"
#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"

namespace korvan::app {

// `size_lines` are "{name}: {size} байт" per screenshot.
std::string research_report_text(const BotState& bot, const GameState& s, const Verdict& v,
                                 const std::vector<std::string>& size_lines, const EventCounters& counters);

// Writes the report and prints one "[BOT] " line naming the file or the error.
void write_research_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                           const std::vector<std::string>& size_lines, const EventCounters& counters);

}  // namespace korvan::app
