// "bot-research-report.txt": the research scenario's acceptance report, written whole into the
// screenshot directory at the end of the run: the verdict, the final state, how the stand was built, the
// key measurements, every recorded check, the six screenshots and the whole bot log.
#pragma once

#include <string>
#include <vector>

#include "bot/report_figures.h"
#include "engine/model/state.h"
#include "shared/bot_state.h"
#include "shared/mode.h"
#include "shared/resources.h"

namespace korvan::app {

struct ResearchVerdict {
  std::vector<std::string> size_lines;  // "{name}: {size} байт" per screenshot
  bool png_ok = false;
  std::size_t checks_ok = 0, checks_total = 0;
  FpsFigures fps;
  bool pass = false;
  std::string report_time;  // "hh:mm:ss" Moscow time
};

std::string research_report_text(const BotState& bot, const GameState& s, const ResearchVerdict& v,
                                 const EventCounters& counters);

// Writes the report and prints one "[BOT] " line naming the file or the error.
void write_research_report(const BotState& bot, const Mode& mode, const GameState& s, const ResearchVerdict& v,
                           const EventCounters& counters);

}  // namespace korvan::app
