// "bot-automation-report.txt": the automation scenario's acceptance report, written whole into the
// screenshot directory at the end of the run: the verdict, what was real and what was staged, the twelve
// checks, the buildings, belts, core event counters, storage, energy, the save and reload, the
// screenshots and the whole bot log.
#pragma once

#include <string>
#include <vector>

#include "bot/bot_state.h"
#include "bot/report_skeleton.h"
#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"
#include "shared/state_lists.h"

namespace korvan::app {

// "{id}@{progress:.2}" per item, the item's save-file id.
std::vector<std::string> belt_item_labels(const std::vector<BeltItem>& items);

// `checks` are the twelve in order, `shots` the five expected screenshots in order.
std::string automation_report_text(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                                   const std::vector<ReportCheck>& checks, const std::vector<ShotCheck>& shots,
                                   const EventCounters& counters);

// Writes the report and prints one "[BOT] " line naming the file or the error.
void write_automation_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                             const std::vector<ReportCheck>& checks, const std::vector<ShotCheck>& shots,
                             const EventCounters& counters);

}  // namespace korvan::app
