/*
 * Builds the acceptance report from the results the bot stored during its run and from the game
 * state at the end. full_report_text fills the body in order (progress, save check, voxel checks,
 * shot table) and hands it to report_text together with the log. write_bot_report passes the
 * finished text on to be written. Bot and game state are only read here, so the verdict must be
 * settled before the call. The voxel lines mix stored values with blocks, heights and inventory
 * read at report time.
 */
#include "bot/full_report.h"

#include <fmt/format.h>

#include <cmath>

#include "bot/debug_form.h"
#include "bot/full_scenario.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "bot/state_compare.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

constexpr float kSixth = 1.0f / 6.0f;

// The heading spells out the count, 7 + 3 = 10, so it must be changed along with EXPECTED_SHOTS.
constexpr ShotTable kShotTable{"Скриншоты (ожидается 10: Stage-1 — 7, M2 — 3):", 26, "[FAIL: пустой/битый снимок]"};

// The order of the tests decides which shortfall is named: with the stage unfinished and shots
// missing, only the stage is mentioned. PASS is reached on the same three conditions that
// full_finish uses for v.pass.
std::string result_text(const Verdict& v, const FullProgress& p) {
  if (!p.stage_complete) return "INCOMPLETE — сценарий не завершён (см. журнал)";
  if (!v.shots_ok) return "PARTIAL — сценарий пройден, но не все скриншоты корректны (см. журнал)";
  if (!p.voxel_ok)
    return "INCOMPLETE — Stage-1 и скриншоты в порядке, но воксельные проверки M2/M4.5 не пройдены (см. журнал)";
  return "PASS — Stage-1 пройден, воксельные проверки M2/M3.5/M4.5 (ультрамикровоксели 1/6 м) пройдены, все скриншоты "
         "получены";
}

// An unset cell stays empty and prints as None; a known one prints as Some(...) with the block's
// variant name.
std::optional<BlockKind> block_now(const GameState& s, const std::optional<VoxelCell>& c) {
  if (!c) return std::nullopt;
  const auto [x, y, z] = *c;
  return voxel_at(s, x, y, z);
}

void voxel_section(std::string& r, const BotState& b, const GameState& s) {
  const std::uint32_t soil = s.inventory[ResourceId::soil];
  const std::uint32_t stone = s.inventory[ResourceId::stone];
  r += "\nВоксель (M4.5 — ультрамикрокубы 1/6 м; координаты — микроиндексы 1/6):\n";
  // 255 marks that no dug block was recorded, so it is tested before the cast to BlockKind and
  // shown as a dash.
  const std::string dug =
      b.dug_block == 255 ? "—" : std::string(block_display_name(static_cast<BlockKind>(b.dug_block)));
  // Without a dig cell both heights on the line are dig_surface, which shows no change.
  const float dig_height_now = b.dig_cell ? column_height(s, *b.dig_cell) : b.dig_surface;
  // The delta is the fixed expected value, 0.1667 m, printed beside the two heights for
  // comparison. The soil count after the dig is shown only once that check has run.
  r += fmt::format(
      "  Копание травы/грунта (X): {} — микроцель {}, блок {}, поверхность {:.4f} → {:.4f} м (Δ −1/6 = −{:.4f}), "
      "ресурс {}: {} → {}\n",
      ok_word(b.dig_ok), debug_form(b.dig_cell), dug, b.dig_surface, dig_height_now, kSixth, debug_form(b.dig_drop),
      b.soil_before_dig, b.dig_checked ? std::to_string(b.soil_after_dig) : "—");
  r += fmt::format("  Установка грунта (3 + Enter): {} — микроячейка {}, блок сейчас {}, грунт в рюкзаке {}\n",
                   ok_word(b.dirt_ok), debug_form(b.dirt_cell), debug_form(block_now(s, b.dirt_cell)), soil);
  r += fmt::format(
      "  Установка камня (4 + Enter): {} — микроячейка {}, камень в рюкзаке {} (поставлен и затем выкопан — см. ниже)\n",
      ok_word(b.stone_ok), debug_form(b.stone_cell), stone);
  // Without a stone cell the height is taken from the column of voxel (0, 0, 0), while the cell
  // itself prints as None.
  const float stone_height_now = column_height(s, b.stone_dig_cell.value_or(VoxelCell{0, 0, 0}));
  // The drop value is an empty optional built here, so it prints None in every report and is not a
  // measurement.
  r += fmt::format(
      "  Копание камня (X): {} — микроблок {}, сейчас {}, поверхность {:.4f} → {:.4f} м (Δ −1/6 = −{:.4f}), "
      "drop_resource(Stone)={} (ожидалось None → BlockDug без ресурса, тост «Камень разрушен»), камень в рюкзаке {} → "
      "{} (без прироста)\n",
      ok_word(b.stone_dig_ok), debug_form(b.stone_dig_cell), debug_form(block_now(s, b.stone_dig_cell)), b.stone_top,
      stone_height_now, kSixth, debug_form(std::optional<ResourceId>()), b.stone_before_dig, stone);
  r += fmt::format("  Save/load с edits: {} — микроправок в состоянии {}, после загрузки {}\n",
                   ok_word(b.edits_persisted), s.voxel_edits.size(), b.loaded_edit_count);
  r += fmt::format("  Правки: {}\n", debug_form(voxel_edit_rows(s.voxel_edits)));
}

}  // namespace

std::string full_report_text(const BotState& b, const Mode& mode, const GameState& s, const Verdict& v,
                             const FullProgress& progress) {
  const GameStats& st = s.stats;
  ReportParts parts{.title = "отчёт бота (KORVAN_BOT=1)", .rule = 44, .result = result_text(v, progress)};
  // An alias for the body inside `parts`; what is appended through it is what report_text
  // receives.
  std::string& r = parts.body;
  r += fmt::format("Время симуляции: {} ({:.1f} с)\n", minutes_seconds(s.time), s.time);
  r += fmt::format("Цели: {}/5 [{}]\n", s.completed_objectives.size(), join_texts(s.completed_objectives, ", "));
  // The ingot figure totals everything in the produced statistics, whereas the verdict looks at
  // iron_ingot alone.
  r += fmt::format("Добыто: камень {}, железо {}, медь {}, уголь {}; выплавлено слитков: {}\n",
                   st.gathered[ResourceId::stone], st.gathered[ResourceId::iron_ore],
                   st.gathered[ResourceId::copper_ore], st.gathered[ResourceId::coal], inventory_total(st.produced));
  r += fmt::format("Построек: {}; уголь загружен: {}\n", s.buildings.size(), st.coal_loaded);
  r += fmt::format("Средний FPS: {:.1f}; минимальный FPS: {:.1f}\n", v.fps.average, v.fps.minimum);
  r += fmt::format("Сохранение бота: {}\n", mode.bot_save_path.string());
  // Three states: unset when the run went to the report without a save check, otherwise the stored
  // result.
  r += fmt::format("Проверка save/load: {}\n", !b.save_load_ok ? "не выполнялась" : *b.save_load_ok ? "OK" : "FAIL");
  voxel_section(r, b, s);
  append_shot_table(r, kShotTable, check_expected_shots(EXPECTED_SHOTS, b.requested_shots), b);
  return report_text(parts, b.log);
}

void write_bot_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                      const FullProgress& progress) {
  write_report_file(mode, "bot-report.txt", full_report_text(bot, mode, s, v, progress));
}

}  // namespace korvan::app
