// "bot-report.txt" line by line, for a run that stopped before its voxel part and for one that got
// through it.
#include "bot/full_report.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/bot_bench.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::BotBench;
using testing::write_bytes;

// Fills a bot, a mode and a game state by hand and checks the report text made from them. The
// first test pins the entire text, so any added or reworded line shows up there; later ones search
// for single lines or call the small formatting helpers directly. The result line follows the
// verdict and the FullProgress flags passed in, not the state, which lets a test ask for PASS on
// an empty bench. The last test goes through the disk, and this helper returns empty text if the
// file cannot be opened.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FullReport, ARunThatStoppedBeforeTheVoxelPart) {
  BotBench b;
  GameState& s = b.state;
  // 125.6 s is two minutes and 5.6 s; the clock drops the fraction and shows 02:05.
  s.time = 125.6f;
  s.completed_objectives = {"gather", "generator"};
  s.stats.gathered = inventory_of(
      {{ResourceId::stone, 8}, {ResourceId::iron_ore, 4}, {ResourceId::copper_ore, 2}, {ResourceId::coal, 3}});
  s.stats.produced[ResourceId::iron_ingot] = 1;
  s.stats.coal_loaded = 3;
  // Two default buildings will do, since the expected text shows just their number.
  s.buildings.resize(2);
  s.inventory[ResourceId::stone] = 2;
  const std::string start = (b.mode.shot_dir / "01-start.png").string();
  const std::string gather = (b.mode.shot_dir / "02-gather.png").string();
  const std::string gone = (b.mode.shot_dir / "03-build-generator.png").string();
  write_bytes(start, 6000);
  // The three requested shots cover three outcomes: a file of good size, one of 17 bytes that is
  // too small, and one that is never written. The other seven expected names are not requested and
  // so get a different reason.
  write_bytes(gather, 17);
  b.bot.requested_shots = {start, gather, gone};
  b.bot.failed_shots = {gone};
  b.bot.log = {"[  0.00s] старт", "[ 12.50s] ОШИБКА: генератор не появился"};
  Verdict v;
  // 41.25 is an exact tie at one decimal and goes to the even digit, 41.2.
  v.fps = {41.25f, 12.0f};
  // With no stone cell recorded, the report still prints a height for the ground after the dig,
  // taken at column (0, 0). Half a cell of 1/6 m is the middle of that column. The value is
  // computed from the state, so the expected text follows the terrain.
  const std::string h = fmt::format("{:.4f}", ground_height(s, 0.5f / 6, 0.5f / 6));
  const std::string want =
      "PROJECT KORVAN — отчёт бота (KORVAN_BOT=1)\n"
      "============================================\n"
      "Результат: INCOMPLETE — сценарий не завершён (см. журнал)\n"
      "Время симуляции: 02:05 (125.6 с)\n"
      "Цели: 2/5 [gather, generator]\n"
      "Добыто: камень 8, железо 4, медь 2, уголь 3; выплавлено слитков: 1\n"
      "Построек: 2; уголь загружен: 3\n"
      "Средний FPS: 41.2; минимальный FPS: 12.0\n"
      "Сохранение бота: " +
      b.mode.bot_save_path.string() +
      "\n"
      "Проверка save/load: не выполнялась\n"
      "\n"
      "Воксель (M4.5 — ультрамикрокубы 1/6 м; координаты — микроиндексы 1/6):\n"
      "  Копание травы/грунта (X): FAIL — микроцель None, блок —, поверхность 0.0000 → 0.0000 м (Δ −1/6 = −0.1667), "
      "ресурс None: 0 → —\n"
      "  Установка грунта (3 + Enter): FAIL — микроячейка None, блок сейчас None, грунт в рюкзаке 0\n"
      "  Установка камня (4 + Enter): FAIL — микроячейка None, камень в рюкзаке 2 (поставлен и затем выкопан — см. ниже)\n"
      "  Копание камня (X): FAIL — микроблок None, сейчас None, поверхность 0.0000 → " +
      h +
      " м (Δ −1/6 = −0.1667), "
      "drop_resource(Stone)=None (ожидалось None → BlockDug без ресурса, тост «Камень разрушен»), камень в рюкзаке 0 → 2 "
      "(без прироста)\n"
      "  Save/load с edits: FAIL — микроправок в состоянии 0, после загрузки 0\n"
      "  Правки: []\n"
      "\n"
      "Скриншоты (ожидается 10: Stage-1 — 7, M2 — 3):\n"
      "  01-start.png               OK\n"
      "  02-gather.png              FAIL (файл отсутствует/пустой)\n"
      "  03-build-generator.png     FAIL (файл отсутствует/пустой)\n"
      "  03b-build-smelter.png      FAIL (не запрошен)\n"
      "  04-smelt.png               FAIL (не запрошен)\n"
      "  05-complete.png            FAIL (не запрошен)\n"
      "  06-ingot-collected.png     FAIL (не запрошен)\n"
      "  07-dig-voxel.png           FAIL (не запрошен)\n"
      "  08-place-block.png         FAIL (не запрошен)\n"
      "  09-voxel-build.png         FAIL (не запрошен)\n"
      "Файлы:\n"
      "  " +
      start +
      " — 6000 байт  [OK]\n"
      "  " +
      gather +
      " — 17 байт  [FAIL: пустой/битый снимок]\n"
      "  " +
      gone +
      " — НЕ НАЙДЕН  [FAIL: пустой/битый снимок]\n"
      "Не получены: " +
      gone +
      "\n"
      "\n"
      "Журнал:\n"
      "[  0.00s] старт\n"
      "[ 12.50s] ОШИБКА: генератор не появился\n";
  EXPECT_EQ(full_report_text(b.bot, b.mode, s, v, FullProgress{false, false}), want);
}

TEST(FullReport, AFinishedVoxelPartPrintsItsCellsAndEdits) {
  BotBench b;
  GameState& s = b.state;
  s.player.x = 5.0f;
  s.player.z = 4.6f;
  // Column (30, 24) begins at x = 30/6 = 5 m and z = 24/6 = 4 m, right beside the player placed
  // above. The row is looked up from the terrain instead of being written as a number.
  const i32 top = *top_solid_row(s, 30, 24);
  // The edit list in the report comes from the game state, so the block must really be dug. The
  // fields set below supply the cell, block, resource and first height of the dig line, and have
  // to agree with this dig by hand.
  ASSERT_TRUE(dig_block(s, 30, top, 24).ok());
  BotState& bot = b.bot;
  bot.dig_cell = VoxelCell{30, top, 24};
  bot.dug_block = code(BlockKind::grass);
  bot.dig_drop = ResourceId::soil;
  // Rows are 1/6 m high, so the upper face of row top lies at (top + 1)/6 and digging it lowers
  // the surface to top/6. With top = 19 that is 3.3333 m down to 3.1667 m.
  bot.dig_surface = (top + 1) / 6.0f;
  bot.soil_after_dig = 1;
  bot.dig_checked = bot.dig_ok = true;
  bot.save_load_ok = true;
  Verdict v;
  v.fps = {30, 20};
  v.shots_ok = true;
  // Stage complete, voxel part failed: with good screenshots this still counts as INCOMPLETE.
  const std::string text = full_report_text(bot, b.mode, s, v, FullProgress{true, false});
  EXPECT_NE(
      text.find("Результат: INCOMPLETE — Stage-1 и скриншоты в порядке, но воксельные проверки M2/M4.5 не пройдены "
                "(см. журнал)\n"),
      std::string::npos);
  EXPECT_NE(
      text.find(fmt::format("  Копание травы/грунта (X): OK — микроцель Some((30, {}, 24)), блок Трава, поверхность "
                            "{:.4f} → {:.4f} м (Δ −1/6 = −0.1667), ресурс Some(Soil): 0 → 1\n",
                            top, (top + 1) / 6.0f, top / 6.0f)),
      std::string::npos)
      << text;
  EXPECT_NE(text.find(fmt::format("  Правки: [(30, {}, 24, \"air\")]\n", top)), std::string::npos);
  EXPECT_NE(text.find("Проверка save/load: OK\n"), std::string::npos);
  EXPECT_EQ(text.find("Не получены"), std::string::npos) << "no failed shots, no line";
}

TEST(FullReport, VerdictsAndTheirTexts) {
  BotBench b;
  // (stage complete, shots ok, voxel ok, start of the result line)
  const std::tuple<bool, bool, bool, const char*> cases[] = {
      {true, true, true, "Результат: PASS — Stage-1 пройден, воксельные проверки M2/M3.5/M4.5"},
      {true, false, true, "Результат: PARTIAL — сценарий пройден, но не все скриншоты корректны"},
      {true, false, false, "Результат: PARTIAL"},
      {false, true, true, "Результат: INCOMPLETE — сценарий не завершён"},
  };
  // The cases fix which failure wins. An unfinished stage gives INCOMPLETE even if the rest is
  // fine; after that, bad screenshots give PARTIAL whether or not the voxel checks passed. A voxel
  // failure decides the result just when the screenshots are good, as in the test above.
  for (const auto& [stage, shots, voxel, line] : cases) {
    Verdict v;
    v.shots_ok = shots;
    EXPECT_NE(full_report_text(b.bot, b.mode, b.state, v, FullProgress{stage, voxel}).find(line), std::string::npos)
        << line;
  }
}

TEST(FullReport, GameTimesAsMinutesAndSeconds) {
  // The seconds are capped at the largest unsigned 32-bit value: 4294967295 = 71582788 × 60 + 15,
  // hence 71582788:15 for 1e12. Negative and NaN times become zero, and 59.99 is cut, not rounded
  // up to a minute.
  const std::pair<float, const char*> cases[] = {
      {125.6f, "02:05"},  {0.0f, "00:00"},        {-3.0f, "00:00"},         {59.99f, "00:59"},
      {3600.0f, "60:00"}, {1e12f, "71582788:15"}, {std::nanf(""), "00:00"},
  };
  for (const auto& [t, want] : cases) EXPECT_EQ(minutes_seconds(t), want) << t;
}

TEST(FullReport, LongScreenshotNamesArePrintedInFull) {
  // The name column is at least 26 wide and is followed by one space. A longer name pushes the
  // verdict to the right, the 26-character one fills the column exactly, and a.png is padded. The
  // first flag says whether the shot was requested, the second whether its file is good.
  EXPECT_EQ(shot_check_line({"20-research-save-load-extra.png", true, true}), "  20-research-save-load-extra.png OK");
  EXPECT_EQ(shot_check_line({"01234567890123456789012345", false, false}),
            "  01234567890123456789012345 FAIL (не запрошен)");
  EXPECT_EQ(shot_check_line({"a.png", true, false}), "  a.png                      FAIL (файл отсутствует/пустой)");
}

TEST(FullReport, WrittenWholeIntoTheScreenshotDirectory) {
  BotBench b;
  write_bot_report(b.bot, b.mode, b.state, Verdict{}, FullProgress{});
  const std::string text = read(b.mode.shot_dir / "bot-report.txt");
  // Rendering again from the same inputs has to give the same text, so the report may not contain
  // anything that changes between two calls, such as the time of day.
  EXPECT_EQ(text, full_report_text(b.bot, b.mode, b.state, Verdict{}, FullProgress{}));
  // No expectation follows the second write: the test passes if the call returns, and an escaping
  // exception would fail it.
  Mode nowhere = b.mode;
  nowhere.shot_dir = b.dir.path / "bot-report.txt" / "sub";              // a file where the folder should be
  write_bot_report(b.bot, nowhere, b.state, Verdict{}, FullProgress{});  // prints the error, throws nothing
}

}  // namespace
}  // namespace korvan::app
