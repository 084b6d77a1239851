// "bot-automation-report.txt": its head for odd game times, one line per building kind, the belts, the
// storage and the screenshot sections.
#include "bot/automation_report.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/bot_bench.h"
#include "support/building_states.h"

namespace korvan::app {
namespace {

using testing::BotBench;
using testing::building_state;
using testing::write_bytes;
using R = ResourceId;

// Renders the automation report from hand-set bot, mode and game state and compares parts of the
// text with literals. Nothing is simulated: each test changes fields of its bench, and report_of
// passes them on together with a default verdict, default counters and an optional list of
// screenshot checks. The head test compares the first five lines as one block, while the others
// search for fragments, so a change elsewhere in the text does not fail them. Real files come into
// it just in the screenshot test, which writes them into the bench's screenshot directory.
std::string report_of(BotBench& b, const std::vector<ShotCheck>& shots = {}) {
  return automation_report_text(b.bot, b.mode, b.state, Verdict{}, {}, shots, EventCounters{});
}

// When the text has fewer lines than asked for, the position ends as npos, npos + 1 wraps to zero,
// and the result is empty. A truncated report therefore fails the comparison instead of matching
// in part.
std::string head(const std::string& r, int lines) {
  std::size_t at = 0;
  for (int i = 0; i < lines && at != std::string::npos; ++i) at = r.find('\n', at + 1);
  return r.substr(0, at + 1);
}

TEST(AutomationReport, HeadOfAFailedRunForOddGameTimes) {
  struct Case {
    float time;
    std::string clock, seconds;
  };
  // The clock and the seconds treat odd values differently. NaN and negative times read 00:00 on
  // the clock, while the seconds show the raw value. Minutes are not folded into hours, so 6000.5
  // s gives 100:00, with the half second visible just in the seconds.
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), "00:00", "nan"},
      {-4.0f, "00:00", "-4.00"},
      {6000.5f, "100:00", "6000.50"},
  };
  for (const Case& c : cases) {
    BotBench b;
    b.state.time = c.time;
    b.bot.clock = 12.34f;
    const std::string r = report_of(b);
    EXPECT_EQ(head(r, 5),
              "PROJECT KORVAN — отчёт бота автоматизации M3 (KORVAN_BOT=1, KORVAN_BOT_SCENARIO=automation)\n" +
                  std::string(85, '=') +
                  "\n"
                  "Результат: INCOMPLETE — см. проверки и журнал ниже\n" +
                  "Время симуляции: " + c.clock + " (" + c.seconds +
                  " с); реальное время прогона: 12.3 с; FPS avg 0.0 / min 0.0\nСостояние: version=7, time=" +
                  c.seconds + ", построек=0, конвейеров=0, next_conveyor_id=1, next_building_id=1\n");
  }
}

TEST(AutomationReport, OneLinePerBuildingKind) {
  BotBench b;
  BuildingState gen = building_state("b1", BuildingType::generator, 1.5f, 2.5f);
  gen.fuel = 9;
  // 23.25 is exact in binary, so one decimal is a tie, and it goes to the even digit: 23.2, not
  // 23.3.
  gen.battery_kj = 23.25f;
  gen.output_kw = 6.0f;
  BuildingState smelter = building_state("b2", BuildingType::smelter, -1.5f, -1.5f);
  smelter.active_recipe = RecipeId::iron;
  smelter.progress = 0.5f;
  smelter.input = inventory_of({{R::iron_ore, 2}});
  BuildingState press = building_state("b3", BuildingType::assembler, 5.5f, 1.5f);
  press.assembly_recipe = AssemblyRecipeId::gear;
  // Half the power is expected as 1.5 kW and 50%, which puts the full draw of this press at 3 kW.
  press.power_fraction = 0.5f;
  press.output = inventory_of({{R::gear, 1}});
  BuildingState bare = building_state("b4", BuildingType::assembler, 7.5f, 1.5f);
  b.state.buildings = {gen, smelter, press, bare};
  const std::string r = report_of(b);
  // A newline at both ends makes a building's line match as a whole. The last entry has one just
  // at its end, because it closes a longer line. It expects Gear from b3 although b4, also an
  // assembler, has no recipe.
  for (
      const char* line : {
          "\nПОСТРОЙКИ (4: 2 предсобранные + 3 новых; плюс 4 конвейера):\n",
          "\n  b1 generator  (1.5, 2.5) — топливо 9/10, заряд 23.2 кДж, 6.0 кВт\n",
          "\n  b2 smelter    (-1.5, -1.5) — рецепт Some(Iron), прогресс 0.50, вход Железо ×2, выход пусто\n",
          "\n  b3 assembler  (5.5, 1.5) — рецепт Some(Gear), прогресс 0.00, вход пусто, выход Шестерня ×1, 1.5 кВт·50%\n",
          "\n  b4 assembler  (7.5, 1.5) — рецепт None, прогресс 0.00, вход пусто, выход пусто, 0.0 кВт·0%\n",
          "рецепт станка Some(Gear)\n",
      })
    EXPECT_NE(r.find(line), std::string::npos) << line;
}

TEST(AutomationReport, BeltsStorageAndScreenshots) {
  BotBench b;
  ConveyorState empty{"c1", -4, -2, Dir::east, {}, 0.0f};
  ConveyorState loaded{"c2", -3, -2, Dir::east, {{R::iron_ore, 0.25f}, {R::coal, 0.5f}}, 0.0f};
  b.state.conveyors = {empty, loaded};
  BuildingState store = building_state("b5", BuildingType::storage, 1.5f, -1.5f);
  store.output = inventory_of({{R::iron_ingot, 4}, {R::copper_ingot, 3}});
  b.state.buildings = {store};
  const std::string dir = b.mode.shot_dir.string();
  // The two sizes sit on either side of the limit: 5001 bytes is OK and 5000 is not.
  write_bytes(dir + "/10-automation-ghost.png", 5001);
  write_bytes(dir + "/11-automation-line.png", 5000);
  b.bot.requested_shots = {dir + "/10-automation-ghost.png", dir + "/11-automation-line.png",
                           dir + "/12-automation-press.png"};
  b.bot.failed_shots = {dir + "/12-automation-press.png"};
  // The OK/FAIL list follows these checks, not the bot's own list: the third shot is among the
  // requested ones above, yet prints as not requested because its first flag is false here. The
  // file lines follow requested_shots and the disk, and the closing line follows failed_shots.
  const std::vector<ShotCheck> shots = {{"10-automation-ghost.png", true, true},
                                        {"11-automation-line.png", true, false},
                                        {"12-automation-press.png", false, false}};
  const std::string r = report_of(b, shots);
  const std::string want_belts =
      "\nКОНВЕЙЕРЫ:\n"
      "  c1 клетка (-4,-2) dir=east items=[]\n"
      "  c2 клетка (-3,-2) dir=east items=[iron_ore@0.25, coal@0.50]\n";
  // 7 is the sum of 4 iron and 3 copper ingots.
  const std::string want_storage =
      "\nСКЛАД:\n"
      "  b5: 7 / 96 ед. — Жел. слиток ×4 · Мед. слиток ×3; Fe 4, Cu 3\n"
      "  Итого: 7/96 (железных слитков 4, медных 3)\n";
  const std::string want_shots =
      "\nСКРИНШОТЫ (5 ожидаемых, 1440×900, >5 КБ):\n"
      "  10-automation-ghost.png      OK\n"
      "  11-automation-line.png       FAIL (файл отсутствует/пустой)\n"
      "  12-automation-press.png      FAIL (не запрошен)\n"
      "Файлы:\n"
      "  " +
      dir +
      "/10-automation-ghost.png — 5001 байт  [OK]\n"
      "  " +
      dir +
      "/11-automation-line.png — 5000 байт  [FAIL]\n"
      "  " +
      dir +
      "/12-automation-press.png — НЕ НАЙДЕН  [FAIL]\n"
      "Не получены: " +
      dir +
      "/12-automation-press.png\n"
      "\nЖурнал:\n";
  for (const std::string& part : {want_belts, want_storage, want_shots})
    EXPECT_NE(r.find(part), std::string::npos) << part;
  EXPECT_NE(r.find("\n  Итого: 7/96"), std::string::npos);
  // Both items counted here lie on c2, since c1 is empty.
  EXPECT_NE(r.find("склад после load 7 ед.; конвейеров 2; предметов на лентах 2; рецепт станка None\n"),
            std::string::npos);
}

}  // namespace
}  // namespace korvan::app
