// "bot-transport-report.txt": the transport scenario's acceptance report, written whole into the
// screenshot directory at the end of the run: the verdict, the key figures of the rover's trip, what was
// staged, every recorded check, the screenshot sizes and the whole bot log.
#pragma once

#include <string>
#include <vector>

#include "bot/report_figures.h"
#include "engine/model/state.h"
#include "shared/bot_state.h"
#include "shared/mode.h"
#include "shared/resources.h"

namespace korvan::app {

struct TransportVerdict {
  std::vector<std::string> shot_texts;  // "{name}: {size} байт" per screenshot
  bool png_ok = false;
  std::size_t checks_ok = 0, checks_total = 0;
  FpsFigures fps;
  bool pass = false;
  std::string report_time;  // "hh:mm:ss" Moscow time
  float charge_kw = 0;      // the rover's charging rate at the base
};

std::string transport_report_text(const BotState& bot, const GameState& s, const TransportVerdict& v,
                                  const EventCounters& counters);

// Writes the report and prints one "[BOT] " line naming the file or the error.
void write_transport_report(const BotState& bot, const Mode& mode, const GameState& s, const TransportVerdict& v,
                            const EventCounters& counters);

}  // namespace korvan::app
