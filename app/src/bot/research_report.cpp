/*
 * Turns the measurements that the research scenario left in BotState into Russian report text and
 * hands it to the shared report writer. The words that stay the same from run to run sit in two
 * constants at the top. The measured ones are formatted by metrics and by the state line in
 * research_report_text, which passes both blocks, the check list and the screenshot sizes to
 * checked_report_text. Nothing here changes the bot or the game, so the figures must have been
 * recorded before the report is requested.
 */
#include "bot/research_report.h"

#include <fmt/format.h>

#include "bot/checked_report.h"
#include "bot/debug_form.h"
#include "bot/sites.h"
#include "research/objectives.h"
#include "research/research.h"

namespace korvan::app {

namespace {

// Fixed prose, not read from the game: the building positions, the 5/7 technologies and the stock
// counts are typed in by hand. When the research demo changes, these lines have to be edited along
// with demo_check, which tests part of the same figures.
constexpr const char* kStandLines[] = {
    "  * демо-состояние create_research_demo(default_seed()): 4 постройки (генератор 1.5,2.5; печь -1.5,-1.5 с 4 рудой;",
    "    2 лаборатории «Эврика» на первых валидных точках RESEARCH_LAB_SPOTS — фактические координаты в постройках),",
    "    5/7 технологий завершены (Термообработка, Глубокое бурение, Роботизированная сборка, Импульсные накопители,",
    "    Печатные платы), «Телеметрия» и «Космонавтика» по нулям; инвентарь 14 пластин / 8 проводов / 7 шестерён /",
    "    5 схем / 8 камня / 6 Fe-слитков / 4 Cu-слитка / 8 угля — хватает на Космодром; время 0; цели Stage-1 5/5.",
    "  * нажатия — те же GameAction, что у клавиатуры: T (ToggleResearch), 1–7 (PickTech), Enter (ConfirmResearch),",
    "    Esc/T (закрыть), F (frame.interact — запуск), DismissM4Overlay; выбор построек — PlaceAt/Teleport (стенд бота),",
    "    для Космодрома — честный F-запуск; для исследования — настоящие start/pause/tick_research ядра.",
    "  * сохранения — только savegame.bot.json (save_game/load_game + GameAction::LoadBot); пользовательский",
    "    savegame.json не затрагивается.",
};

// The six shots correspond to the six names in RESEARCH_SHOTS, and the "6/6 PNG" inside pass_text
// is plain text that does not follow .shots. Adding or dropping a screenshot means changing all
// three together.
constexpr CheckedReport kForm{
    .title = "отчёт M4 «Наука, технологии и первая космическая цель» (KORVAN_BOT_SCENARIO=research)",
    .pass_text =
        "PASS — дерево наук, «Телеметрия» с паузой/возобновлением и save/load, «Космонавтика», Космодром, "
        "F-запуск, спутник «Заря-1», финальный оверлей, save/load после запуска — 6/6 PNG",
    .shots = 6,
    .clock_words = "реальное время прогона",
    .stand = kStandLines,
};

std::size_t count_kind(const GameState& s, BuildingType kind) {
  std::size_t n = 0;
  for (const BuildingState& b : s.buildings) n += b.kind == kind;
  return n;
}

// Builds the measurements block one bullet at a time, each ending in its own newline so the pieces
// can simply be appended. Measured values go into the braces; the numbers written beside them,
// such as 2 Lab × 1.5, are the expected figures for a reader to compare with. A stage that timed
// out leaves its fields at whatever they held before, and they are printed all the same.
std::string metrics(const BotState& b, const EventCounters& n) {
  std::string r;
  r += fmt::format(
      "  * ставка «Телеметрии»: {:.2f} очк/с (2 Lab × 1.0); «Космонавтики»: {:.2f} очк/с (2 Lab × 1.5; "
      "Telemetry завершена)\n",
      b.telemetry_rate, b.cosmonautics_rate);
  r += fmt::format(
      "  * энергия: пик спроса {:.1f} кВт (2 Lab + печь = 6.0; затем 2 Lab = 2.0; подготовка = 3.0), min "
      "satisfaction {:.3f}, выработка max {:.1f} кВт, батарея {:.1f}..{:.1f} кДж\n",
      b.peak_demand_kw, b.min_satisfaction, b.peak_supply_kw, b.battery_min_kj, b.battery_max_kj);
  // A run without a single smelting prints 0.00 for the first one, because element 0 may not be
  // read from an empty list. The 3.36 s in the text is 4.2 × 0.8, the cycle smelter_check also
  // expects.
  r += fmt::format("  * печь с «Термообработкой» (4.2 → 3.36 с): времена Smelted {}; первый через {:.2f} с\n",
                   debug_form(format_f32_list(b.smelt_times)), b.smelt_times.empty() ? 0.0f : b.smelt_times[0]);
  // After 0.8 s of pause the progress held is the one research resumes from.
  r += fmt::format(
      "  * пауза «Космонавтики»: прогресс {:.2f} → {:.2f} за 0.8 с (rate {:.2f}, demand {:.2f}); "
      "возобновление с {:.2f}\n",
      b.pause_request_progress, b.resume_progress, b.pause_rate, b.pause_demand_kw, b.resume_progress);
  r += fmt::format(
      "  * save/load в середине: прогресс {:.2f}; save после запуска: launch_time {:.2f} с (state.time), "
      "оверлей виден {:.2f} с до Dismiss\n",
      b.mid_save_progress, b.launch_time, b.overlay_visible_time);
  r += fmt::format(
      "  * события: ResearchStarted {}, ResearchPaused {}, ResearchProgress {}, ResearchCompleted {}, "
      "LaunchStarted {}, SatelliteLaunched {}, M4Completed {}\n",
      n.research_started, n.research_paused, n.research_progress, n.research_completed, n.launch_started,
      n.satellite_launched, n.m4_completed);
  r += fmt::format(
      "  * Космодром: точка ({:.2f}, {:.2f}); точка обзора {}; запуск: F в {:.2f} с, satellite-launched в "
      "{:.2f} с\n",
      b.cosmodrome_spot.first, b.cosmodrome_spot.second, debug_form(b.view_point), b.launch_f_time, b.launch_time);
  return r;
}

}  // namespace

std::string research_report_text(const BotState& b, const GameState& s, const Verdict& v,
                                 const std::vector<std::string>& size_lines, const EventCounters& counters) {
  // Null when no cosmodrome stands, for instance after a run that timed out before placing it. The
  // two fields read through it below then fall back to false and 0.00, so the state line can still
  // be written for a failed run.
  const BuildingState* c = first_building(s, BuildingType::cosmodrome);
  const std::string state_line = fmt::format(
      "Состояние: version={}, построек {} (Lab {}, Cosmodrome {}), completed={}/7, satellites_launched={}, "
      "космодром: launch_started={}, progress={:.2f}, cosmic_goal.completed={}\n",
      s.version, s.buildings.size(), count_kind(s, BuildingType::lab), count_kind(s, BuildingType::cosmodrome),
      s.research.completed.size(), s.stats.satellites_launched, c && c->launch_started, c ? c->progress : 0.0f,
      cosmic_goal(s).completed);
  return checked_report_text(kForm, v, b, s.time, state_line, metrics(b, counters), b.research_checks, size_lines);
}

void write_research_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                           const std::vector<std::string>& size_lines, const EventCounters& counters) {
  // The text is finished before the file is touched, and the last argument is the label passed
  // along for this report.
  write_report_file(mode, "bot-research-report.txt", research_report_text(bot, s, v, size_lines, counters),
                    "research-отчёт");
}

}  // namespace korvan::app
