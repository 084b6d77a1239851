// "bot-automation-report.txt": the automation scenario's acceptance report, written whole into the
// screenshot directory at the end of the run: the verdict, what was real and what was staged, the twelve
// checks, the buildings, belts, core event counters, storage, energy, the save and reload, the
// screenshots and the whole bot log.
#pragma once

#include <string>
#include <vector>

#include "bot/report_figures.h"
#include "engine/model/state.h"
#include "shared/bot_state.h"
#include "shared/mode.h"
#include "shared/resources.h"
#include "shared/state_lists.h"

namespace korvan::app {

struct AutomationCheck {
  std::string label;
  bool ok = false;
};

struct AutomationVerdict {
  std::vector<AutomationCheck> checks;  // the twelve, in order
  FpsFigures fps;
  bool pass = false;
  std::vector<ShotCheck> shots;  // the five expected, in order
};

// "{id}@{progress:.2}" per item, the item's save-file id.
std::vector<std::string> belt_item_labels(const std::vector<BeltItem>& items);

std::string automation_report_text(const BotState& bot, const Mode& mode, const GameState& s,
                                   const AutomationVerdict& v, const EventCounters& counters);

// Writes the report and prints one "[BOT] " line naming the file or the error.
void write_automation_report(const BotState& bot, const Mode& mode, const GameState& s, const AutomationVerdict& v,
                             const EventCounters& counters);

}  // namespace korvan::app
