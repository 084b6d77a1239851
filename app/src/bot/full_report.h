// "bot-report.txt": the Full scenario's acceptance report, written whole into the screenshot directory
// at the end of the run. It states the verdict, the progress, the frame rate, the save check, each voxel
// check with its numbers, the screenshot checks and the whole bot log.
#pragma once

#include <string>

#include "bot/bot_state.h"
#include "bot/report_skeleton.h"
#include "engine/model/state.h"
#include "gameplay/mode.h"

namespace korvan::app {

// How far the run got besides its screenshots: the result line names the first part that fell short.
struct FullProgress {
  bool stage_complete = false;  // five objectives and an ingot smelted
  bool voxel_ok = false;        // every voxel check passed
};

std::string full_report_text(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                             const FullProgress& progress);

// Writes the report and prints one "[BOT] " line naming the file or the error; a failed write changes
// nothing else.
void write_bot_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                      const FullProgress& progress);

}  // namespace korvan::app
