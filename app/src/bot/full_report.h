// "bot-report.txt": the Full scenario's acceptance report, written whole into the screenshot directory
// at the end of the run. It states the verdict, the progress, the frame rate, the save check, each voxel
// check with its numbers, the screenshot checks and the whole bot log.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/state.h"
#include "shared/bot_state.h"
#include "shared/mode.h"
#include "shared/state_lists.h"

namespace korvan::app {

struct FullVerdict {
  float fps_average = 0, fps_minimum = 0;
  bool stage_complete = false, shots_ok = false, voxel_ok = false;
};

std::string full_report_text(const BotState& bot, const Mode& mode, const GameState& s, const FullVerdict& v);

// Writes the report and prints one "[BOT] " line naming the file or the error; a failed write changes
// nothing else.
void write_bot_report(const BotState& bot, const Mode& mode, const GameState& s, const FullVerdict& v);

// "mm:ss" of the whole seconds of a game time; negative times count as 0, times past the u32 range as its
// maximum.
std::string minutes_seconds(float time);

// One row of a report's screenshot table: the name left-aligned in 26 characters (a longer one in full,
// then one space) and "OK", "FAIL (файл отсутствует/пустой)" or "FAIL (не запрошен)".
std::string shot_check_line(const ShotCheck& check);

// Writes a report file whole into the screenshot directory and prints the console line about it:
// "[BOT] {what} записан: {path}" or "[BOT] не удалось записать {what}: {error}".
void write_report_file(const Mode& mode, const std::string& name, const std::string& text,
                       std::string_view what = "отчёт");

}  // namespace korvan::app
