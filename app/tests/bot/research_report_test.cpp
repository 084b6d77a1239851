// "bot-research-report.txt" line by line for a run that recorded nothing and has no cosmodrome, and the
// check table's numbering.
#include "bot/research_report.h"

#include <gtest/gtest.h>

#include "support/bot_bench.h"

namespace korvan::app {
namespace {

using testing::BotBench;

// The whole text is compared, so a changed word, decimal place or blank line anywhere in the
// report shows up here. Values that were not recorded must print as zeros or None, not drop their
// lines.
TEST(ResearchReport, ARunWithoutChecksOrCosmodrome) {
  BotBench b;
  GameState& s = b.state;
  // Printed as minutes and seconds without hours: 3725 = 62 × 60 + 5 gives 62:05.
  s.time = 3725.0f;
  b.bot.clock = 150.05f;
  // The first time appears twice in the text, once in the list and once as the delay to the first
  // ingot.
  b.bot.smelt_times = {3.4f, 6.8f};
  // The chosen spot is printed even though the state holds no cosmodrome; it comes from the bot's
  // record, not from a building.
  b.bot.cosmodrome_spot = {2.5f, -1.5f};
  b.bot.failed_shots = {"/x/18-research-launch.png"};
  b.bot.log = {"[  0.05s] research: старт", "[150.05s] ОШИБКА: общий таймаут research-сценария (150 с)"};
  // One counter is set and the others stay 0, so a count printed under the wrong event name would
  // be noticed.
  EventCounters n;
  n.research_started = 2;
  Verdict v;
  // The size lines arrive ready-made, so the test needs no image files. The section heading still
  // says 6, the number the scenario should take, with two lines below it.
  const std::vector<std::string> size_lines = {"15-research-tree.png: 6001 байт", "16-research-progress.png: 0 байт"};
  v.shots_ok = false;
  // 41.25 can be held exactly as a float, so it is a true tie, and rounding to one decimal goes to
  // the even digit: 41.2.
  v.fps = {41.25f, 12.0f};
  // A fixed time text keeps the report independent of the hour at which the test runs.
  v.report_time = "14:05:09";
  // With no checks the section keeps its heading and has no rows. Failed shots are listed by full
  // path, the size lines by file name.
  const std::string want =
      "PROJECT KORVAN — отчёт M4 «Наука, технологии и первая космическая цель» (KORVAN_BOT_SCENARIO=research)\n" +
      std::string(84, '=') +
      "\n"
      "Время отчёта (MSK): 14:05:09\n"
      "Результат: FAIL — см. проверки ниже\n"
      "Проверок: 0/0; PNG: FAIL; FPS avg 41.2 / min 12.0; время симуляции 62:05 (state.time 3725.00); реальное время "
      "прогона 150.1 с\n"
      "Состояние: version=7, построек 0 (Lab 0, Cosmodrome 0), completed=0/7, satellites_launched=0, космодром: "
      "launch_started=false, progress=0.00, cosmic_goal.completed=false\n"
      "\n"
      "Стенд (честно):\n"
      "  * демо-состояние create_research_demo(default_seed()): 4 постройки (генератор 1.5,2.5; печь -1.5,-1.5 с 4 рудой;\n"
      "    2 лаборатории «Эврика» на первых валидных точках RESEARCH_LAB_SPOTS — фактические координаты в постройках),\n"
      "    5/7 технологий завершены (Термообработка, Глубокое бурение, Роботизированная сборка, Импульсные накопители,\n"
      "    Печатные платы), «Телеметрия» и «Космонавтика» по нулям; инвентарь 14 пластин / 8 проводов / 7 шестерён /\n"
      "    5 схем / 8 камня / 6 Fe-слитков / 4 Cu-слитка / 8 угля — хватает на Космодром; время 0; цели Stage-1 5/5.\n"
      "  * нажатия — те же GameAction, что у клавиатуры: T (ToggleResearch), 1–7 (PickTech), Enter (ConfirmResearch),\n"
      "    Esc/T (закрыть), F (frame.interact — запуск), DismissM4Overlay; выбор построек — PlaceAt/Teleport (стенд бота),\n"
      "    для Космодрома — честный F-запуск; для исследования — настоящие start/pause/tick_research ядра.\n"
      "  * сохранения — только savegame.bot.json (save_game/load_game + GameAction::LoadBot); пользовательский\n"
      "    savegame.json не затрагивается.\n"
      "\n"
      "Ключевые метрики:\n"
      "  * ставка «Телеметрии»: 0.00 очк/с (2 Lab × 1.0); «Космонавтики»: 0.00 очк/с (2 Lab × 1.5; Telemetry завершена)\n"
      "  * энергия: пик спроса 0.0 кВт (2 Lab + печь = 6.0; затем 2 Lab = 2.0; подготовка = 3.0), min satisfaction 0.000, "
      "выработка max 0.0 кВт, батарея 0.0..0.0 кДж\n"
      "  * печь с «Термообработкой» (4.2 → 3.36 с): времена Smelted [\"3.40\", \"6.80\"]; первый через 3.40 с\n"
      "  * пауза «Космонавтики»: прогресс 0.00 → 0.00 за 0.8 с (rate 0.00, demand 0.00); возобновление с 0.00\n"
      "  * save/load в середине: прогресс 0.00; save после запуска: launch_time 0.00 с (state.time), оверлей виден 0.00 с "
      "до Dismiss\n"
      "  * события: ResearchStarted 2, ResearchPaused 0, ResearchProgress 0, ResearchCompleted 0, LaunchStarted 0, "
      "SatelliteLaunched 0, M4Completed 0\n"
      "  * Космодром: точка (2.50, -1.50); точка обзора None; запуск: F в 0.00 с, satellite-launched в 0.00 с\n"
      "\n"
      "Проверки:\n"
      "\n"
      "Скриншоты (6, 1440×900, >5 КБ):\n"
      "  15-research-tree.png: 6001 байт\n"
      "  16-research-progress.png: 0 байт\n"
      "Не получены: /x/18-research-launch.png\n"
      "\n"
      "Журнал:\n"
      "[  0.05s] research: старт\n"
      "[150.05s] ОШИБКА: общий таймаут research-сценария (150 с)\n";
  EXPECT_EQ(research_report_text(b.bot, s, v, size_lines, n), want);
}

TEST(ResearchReport, ChecksAreNumberedInTwoColumnsAndAPassSaysSo) {
  BotBench b;
  // Ten checks take the numbering to two digits, where the right alignment shows.
  for (int i = 1; i <= 10; ++i) b.bot.research_checks.push_back({"проверка " + std::to_string(i) + " — OK", true});
  // The viewpoint prints with one decimal inside Some(...), unlike the cosmodrome spot with its
  // two; the test above covers None.
  b.bot.view_point = GroundPoint{2.5f, 0.3f};
  Verdict v;
  // The verdict is filled by hand instead of through the judging step. The text takes it as given:
  // ten checks are fewer than the scenario demands for a pass, and the report still says PASS.
  v.pass = v.shots_ok = true;
  v.checks_ok = v.checks_total = 10;
  const std::string r = research_report_text(b.bot, b.state, v, {}, EventCounters{});
  // The success line claims 6/6 images although no size lines are passed: it follows from the
  // verdict's flags.
  EXPECT_NE(r.find("\nРезультат: PASS — дерево наук, «Телеметрия» с паузой/возобновлением и save/load, «Космонавтика», "
                   "Космодром, F-запуск, спутник «Заря-1», финальный оверлей, save/load после запуска — 6/6 PNG\n"),
            std::string::npos);
  EXPECT_NE(r.find("Проверок: 10/10; PNG: 6/6 OK;"), std::string::npos);
  EXPECT_NE(r.find("\n   9. [OK] проверка 9 — OK\n  10. [OK] проверка 10 — OK\n"), std::string::npos);
  EXPECT_NE(r.find("точка обзора Some((2.5, 0.3));"), std::string::npos);
}

}  // namespace
}  // namespace korvan::app
