/*
 * Builds the body shared by two reports by appending to one string, so the order of the statements
 * is the order of the sections: tally, state, stand, metrics, checks, screenshots, failed shots.
 * The report skeleton then receives the parts together with the bot log.
 */
#include "bot/checked_report.h"

#include <fmt/format.h>

namespace korvan::app {

namespace {

constexpr std::size_t kRule = 84;

std::string tally_line(const CheckedReport& form, const Verdict& v, float game_time, float clock) {
  // With five shots expected this reads "5/5 OK"; a failure shows no count, because the verdict is
  // consulted only for its overall flag.
  const std::string png = v.shots_ok ? fmt::format("{0}/{0} OK", form.shots) : std::string("FAIL");
  return fmt::format(
      "Проверок: {}/{}; PNG: {}; FPS avg {:.1f} / min {:.1f}; время симуляции {} (state.time {:.2f}); "
      "{} {:.1f} с\n",
      v.checks_ok, v.checks_total, png, v.fps.average, v.fps.minimum, minutes_seconds(game_time), game_time,
      form.clock_words, clock);
}

}  // namespace

std::string checked_report_text(const CheckedReport& form, const Verdict& v, const BotState& bot, float game_time,
                                const std::string& state_line, const std::string& metrics,
                                const std::vector<ReportCheck>& checks, const std::vector<std::string>& shot_lines) {
  ReportParts parts{
      .title = form.title,
      .rule = kRule,
      .preamble = fmt::format("Время отчёта (MSK): {}\n", v.report_time),
      .result = std::string(v.pass ? form.pass_text : "FAIL — см. проверки ниже"),
  };
  // An alias of parts.body, so what is appended below is already in place when parts is passed on.
  std::string& r = parts.body;
  r += tally_line(form, v, game_time, bot.clock);
  r += state_line;
  append_section(r, "Стенд (честно):", form.stand);
  r += "\nКлючевые метрики:\n" + metrics;
  append_checks(r, "Проверки:", checks, CheckNumbers::counted);
  r += fmt::format("\nСкриншоты ({}, 1440×900, >5 КБ):\n", form.shots);
  for (const std::string& line : shot_lines) r += "  " + line + "\n";
  append_failed_shots(r, bot.failed_shots);
  return report_text(parts, bot.log);
}

}  // namespace korvan::app
