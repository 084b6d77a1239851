// What every self-play report is made of, whichever scenario writes it: the recorded checks and the
// verdict over them, the frame of the text (a first line "PROJECT KORVAN — …", a rule of equals signs, the
// result line with its verdict word, the scenario's own sections, the ending "Журнал:" with the whole bot
// log), the sections several reports share (checks, screenshots) and the one whole-file write with its
// single "[BOT] " console line.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_state.h"
#include "bot/report_check.h"
#include "bot/report_figures.h"
#include "gameplay/mode.h"
#include "shared/state_lists.h"

namespace korvan::app {

std::size_t passed_count(const std::vector<ReportCheck>& checks);
bool all_passed(const std::vector<ReportCheck>& checks);

// Logs "[OK] text" or "[FAIL] text" and keeps the check in `checks`; returns ok.
bool record_check_in(BotState& bot, std::vector<ReportCheck>& checks, std::string text, bool ok);

// What a run comes to, as the head of its report states it.
struct Verdict {
  bool pass = false;
  std::size_t checks_ok = 0, checks_total = 0;  // the checks that passed, and all that were recorded
  bool shots_ok = false;                        // every expected screenshot is good
  FpsFigures fps;
  std::string report_time;  // "hh:mm:ss" Moscow time, in the reports that state it
};

// A run judged by its checks: it passes when at least `min_checks` were recorded, every one passed and
// the screenshots are good.
Verdict judge(const std::vector<ReportCheck>& checks, std::size_t min_checks, bool shots_ok,
              const std::vector<float>& fps_samples);

// A report in the order it is printed; `report_text` adds the frame around the parts.
struct ReportParts {
  std::string_view title;  // the first line after "PROJECT KORVAN — "
  std::size_t rule = 0;    // equals signs in the second line
  std::string preamble;    // whole lines between the rule and the result line
  std::string result;      // after "Результат: ", the verdict word first
  std::string body;        // the scenario's own sections
};
std::string report_text(const ReportParts& parts, const std::vector<std::string>& log);

// "\n{heading}\n", then each line on its own.
void append_section(std::string& report, std::string_view heading, std::span<const char* const> lines);

// "\n{heading}\n", then a line per check: "  [OK] text", or with its number from 1, "  {:2}. [OK] text".
enum class CheckNumbers { none, counted };
void append_checks(std::string& report, std::string_view heading, const std::vector<ReportCheck>& checks,
                   CheckNumbers numbers);

// One row of a report's screenshot table: the name left-aligned in `width` characters (a longer one in
// full, then one space) and "OK", "FAIL (файл отсутствует/пустой)" or "FAIL (не запрошен)".
std::string shot_check_line(const ShotCheck& check, std::size_t width = 26);

// How a report tables its expected screenshots.
struct ShotTable {
  std::string_view heading;
  std::size_t width = 26;      // of the name column
  std::string_view fail_mark;  // after a file that is not good: "[FAIL]"
};
// The table of the expected shots, "Файлы:" with each requested file's length ("НЕ НАЙДЕН" when it cannot
// be read) and "[OK]" for a good one, then the shots not received.
void append_shot_table(std::string& report, const ShotTable& table, const std::vector<ShotCheck>& shots,
                       const BotState& bot);
// "Не получены: {paths}" when a shot was given up on.
void append_failed_shots(std::string& report, const std::vector<std::string>& failed);

// Writes a report file whole into the screenshot directory and prints the console line about it:
// "[BOT] {what} записан: {path}" or "[BOT] не удалось записать {what}: {error}". A failed write changes
// nothing else.
void write_report_file(const Mode& mode, const std::string& name, const std::string& text,
                       std::string_view what = "отчёт");

}  // namespace korvan::app
