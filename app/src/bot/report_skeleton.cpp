/*
 * Collects check results, judges a run by them and assembles the report text that is finally
 * written to disk. Checks enter a caller-owned list through record_check_in, judge reduces that
 * list to a verdict, and the append functions add sections to a string that report_text can take
 * as its body. The log is printed last, so lines logged after report_text runs are not in the
 * report.
 */
#include "bot/report_skeleton.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "bot/bot_log.h"
#include "bot/shots.h"
#include "save/atomic_write.h"

namespace korvan::app {

std::size_t passed_count(const std::vector<ReportCheck>& checks) {
  std::size_t n = 0;
  for (const ReportCheck& c : checks) n += c.ok ? 1 : 0;
  return n;
}

// An empty list passes, since 0 equals 0; judge guards against that with its minimum.
bool all_passed(const std::vector<ReportCheck>& checks) { return passed_count(checks) == checks.size(); }

bool record_check_in(BotState& bot, std::vector<ReportCheck>& checks, std::string text, bool ok) {
  // The log line is built before the next statement moves the text away.
  bot_log(bot, check_line(text, ok));
  checks.push_back(ReportCheck{std::move(text), ok});
  return ok;
}

Verdict judge(const std::vector<ReportCheck>& checks, std::size_t min_checks, bool shots_ok,
              const std::vector<float>& fps_samples) {
  Verdict v;
  v.checks_ok = passed_count(checks);
  v.checks_total = checks.size();
  v.shots_ok = shots_ok;
  v.fps = fps_figures(fps_samples);
  // The minimum catches runs that stopped early: with min_checks 18, 17 passes out of 17 still
  // fail.
  v.pass = shots_ok && v.checks_ok == v.checks_total && v.checks_total >= min_checks;
  return v;
}

std::string report_text(const ReportParts& parts, const std::vector<std::string>& log) {
  std::string r = fmt::format("PROJECT KORVAN — {}\n", parts.title);
  r += std::string(parts.rule, '=') + "\n";
  r += parts.preamble;
  r += fmt::format("Результат: {}\n", parts.result);
  r += parts.body;
  r += "\nЖурнал:\n";
  for (const std::string& line : log) r += line + "\n";
  return r;
}

void append_section(std::string& report, std::string_view heading, std::span<const char* const> lines) {
  report += fmt::format("\n{}\n", heading);
  for (const char* line : lines) report += std::string(line) + "\n";
}

void append_checks(std::string& report, std::string_view heading, const std::vector<ReportCheck>& checks,
                   CheckNumbers numbers) {
  report += fmt::format("\n{}\n", heading);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const ReportCheck& c = checks[i];
    if (numbers == CheckNumbers::counted) report += fmt::format("  {:2}. [{}] {}\n", i + 1, ok_word(c.ok), c.text);
    else report += fmt::format("  [{}] {}\n", ok_word(c.ok), c.text);
  }
}

std::string shot_check_line(const ShotCheck& c, std::size_t width) {
  // The ok flag counts only for a shot that was found; otherwise the row says it was not
  // requested.
  const char* mark = c.found && c.ok ? "OK" : c.found ? "FAIL (файл отсутствует/пустой)" : "FAIL (не запрошен)";
  return fmt::format("  {:<{}} {}", c.name, width, mark);
}

void append_shot_table(std::string& report, const ShotTable& table, const std::vector<ShotCheck>& shots,
                       const BotState& bot) {
  report += fmt::format("\n{}\n", table.heading);
  for (const ShotCheck& c : shots) report += shot_check_line(c, table.width) + "\n";
  report += "Файлы:\n";
  for (const std::string& p : bot.requested_shots) {
    std::error_code ec;
    // The error_code overload reports a missing file without throwing. Its size is then the
    // largest uintmax_t, which would pass the size comparison, so `good` must test ec as well.
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    const std::string length = ec ? "НЕ НАЙДЕН" : fmt::format("{} байт", size);
    const bool good = !ec && size > kGoodShotBytes;
    report += fmt::format("  {} — {}  {}\n", p, length, good ? "[OK]" : table.fail_mark);
  }
  append_failed_shots(report, bot.failed_shots);
}

void append_failed_shots(std::string& report, const std::vector<std::string>& failed) {
  if (!failed.empty()) report += fmt::format("Не получены: {}\n", join_texts(failed, ", "));
}

void write_report_file(const Mode& mode, const std::string& name, const std::string& text, std::string_view what) {
  const std::filesystem::path path = mode.shot_dir / name;
  // A returned message means the write failed; an empty result is success.
  if (const MaybeMessage error = write_file_atomically(path, text)) {
    std::fputs(fmt::format("[BOT] не удалось записать {}: {}\n", what, *error).c_str(), stdout);
  } else {
    std::fputs(fmt::format("[BOT] {} записан: {}\n", what, path.string()).c_str(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace korvan::app
