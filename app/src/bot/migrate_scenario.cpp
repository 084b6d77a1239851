#include "bot/migrate_scenario.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "bot/bot_log.h"
#include "bot/migrate_check.h"
#include "bot/report_skeleton.h"

namespace korvan::app {
namespace {

void print_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// What both runs do every frame: the clock first, the opening line on the very first frame, the check
// once the stage timer has reached a second, then the stage timer (held once the run is over).
void migrate_frame(BotFrame& f, std::string (*opening)(const Mode&), void (*check)(BotFrame&)) {
  BotState& b = f.bot;
  b.clock += f.dt;
  if (b.stage_timer == 0.0f) bot_log(b, opening(f.mode));
  if (b.stage == 0 && b.stage_timer >= kMigrateCheckAt) {
    check(f);
    b.stage = kBotFinished;
    b.stage_timer = 0;
  }
  if (b.stage == kBotFinished) {
    b.stage_timer = kMigrateCheckAt;
  } else {
    b.stage_timer += std::max(f.dt, 0.00001f);
  }
}

// The report, the console lines and the summary, in that order, and the exit with the verdict.
// `tag` names the run on the console and in the summary (migrate_v4), `report_word` the report (migrate-v4).
void finish(BotFrame& f, const MigrateRun& run, const std::string& report, const std::string& report_name,
            const std::string& tag, const std::string& report_word) {
  write_report_file(f.mode, report_name, report, report_word + "-отчёт");
  for (const ReportCheck& c : run.checks)
    print_line(fmt::format("[BOT][{}] {} {}", tag, c.ok ? "OK  " : "FAIL", c.text));
  bot_log(f.bot, fmt::format("{}: {} (проверок {}/{})", tag, run.pass() ? "PASS" : "FAIL", passed_count(run.checks),
                             run.checks.size()));
  f.exit.send(ecs::AppExit{run.pass() ? 0 : 1});
}

void check_v2(BotFrame& f) {
  const LastLoaded& last = f.m3.last_loaded;
  const MigrateInputs in{f.mode.save_path, f.state, last.state ? *last.state : f.state, f.startup, f.bot.clock};
  const MigrateRun run = run_migrate_v2_checks(in, read_old_save(f.mode.save_path));
  for (const std::string& line : run.log_lines) bot_log(f.bot, line);
  finish(f, run, migrate_v2_report(in, run, f.bot.log), migrate_v2_report_name(run.label), "migrate_" + run.label,
         "migrate-" + run.label);
}

void check_v1(BotFrame& f) {
  const MigrateInputs in{f.mode.save_path, f.state, f.state, f.startup, f.bot.clock};
  const MigrateRun run = run_migrate_v1_checks(in);
  for (const std::string& line : run.log_lines) bot_log(f.bot, line);
  finish(f, run, migrate_v1_report(in, run, f.bot.log), std::string(kMigrateV1ReportName), "migrate", "migrate");
}

}  // namespace

void migrate_v2_scenario(BotFrame& f) {
  migrate_frame(
      f,
      [](const Mode& m) {
        return fmt::format("migrate_v2: проверяю миграцию v2/v3/v4/v5/v6→v7 из {}", m.save_path.string());
      },
      check_v2);
}

void migrate_v1_scenario(BotFrame& f) {
  migrate_frame(
      f, [](const Mode& m) { return fmt::format("migrate: проверяю миграцию v1→v7 из {}", m.save_path.string()); },
      check_v1);
}

}  // namespace korvan::app
