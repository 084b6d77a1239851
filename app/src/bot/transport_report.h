// "bot-transport-report.txt": the transport scenario's acceptance report, written whole into the
// screenshot directory at the end of the run: the verdict, the key figures of the rover's trip, what was
// staged, every recorded check, the screenshot sizes and the whole bot log.
#pragma once

#include <string>
#include <vector>

#include "bot/bot_state.h"
#include "bot/report_skeleton.h"
#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"

namespace korvan::app {

// `shot_texts` are "{name}: {size} байт" per screenshot, `charge_kw` the rover's charging rate at the base.
std::string transport_report_text(const BotState& bot, const GameState& s, const Verdict& v,
                                  const std::vector<std::string>& shot_texts, float charge_kw,
                                  const EventCounters& counters);

// Writes the report and prints one "[BOT] " line naming the file or the error.
void write_transport_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                            const std::vector<std::string>& shot_texts, float charge_kw, const EventCounters& counters);

}  // namespace korvan::app
