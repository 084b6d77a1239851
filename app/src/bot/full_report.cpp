#include "bot/full_report.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "bot/debug_form.h"
#include "bot/full_scenario.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "bot/state_compare.h"
#include "save/atomic_write.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

constexpr float kSixth = 1.0f / 6.0f;

std::string ok_word(bool ok) { return ok ? "OK" : "FAIL"; }

std::string verdict_text(const FullVerdict& v) {
  if (!v.stage_complete) return "INCOMPLETE — сценарий не завершён (см. журнал)";
  if (!v.shots_ok) return "PARTIAL — сценарий пройден, но не все скриншоты корректны (см. журнал)";
  if (!v.voxel_ok)
    return "INCOMPLETE — Stage-1 и скриншоты в порядке, но воксельные проверки M2/M4.5 не пройдены (см. журнал)";
  return "PASS — Stage-1 пройден, воксельные проверки M2/M3.5/M4.5 (ультрамикровоксели 1/6 м) пройдены, все скриншоты "
         "получены";
}

std::string join(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? std::string(sep) : "") + items[i];
  return out;
}

std::optional<BlockKind> block_now(const GameState& s, const std::optional<VoxelCell>& c) {
  if (!c) return std::nullopt;
  const auto [x, y, z] = *c;
  return voxel_at(s, x, y, z);
}

void voxel_section(std::string& r, const BotState& b, const GameState& s) {
  const std::uint32_t soil = s.inventory[ResourceId::soil];
  const std::uint32_t stone = s.inventory[ResourceId::stone];
  r += "\nВоксель (M4.5 — ультрамикрокубы 1/6 м; координаты — микроиндексы 1/6):\n";
  const std::string dug = b.dug_block == 255 ? "—" : std::string(block_display_name(static_cast<BlockKind>(b.dug_block)));
  const float dig_height_now = b.dig_cell ? column_height(s, *b.dig_cell) : b.dig_surface;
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
  const float stone_height_now = column_height(s, b.stone_dig_cell.value_or(VoxelCell{0, 0, 0}));
  r += fmt::format(
      "  Копание камня (X): {} — микроблок {}, сейчас {}, поверхность {:.4f} → {:.4f} м (Δ −1/6 = −{:.4f}), "
      "drop_resource(Stone)={} (ожидалось None → BlockDug без ресурса, тост «Камень разрушен»), камень в рюкзаке {} → "
      "{} (без прироста)\n",
      ok_word(b.stone_dig_ok), debug_form(b.stone_dig_cell), debug_form(block_now(s, b.stone_dig_cell)), b.stone_top,
      stone_height_now, kSixth, debug_form(std::optional<ResourceId>()), b.stone_before_dig, stone);
  r += fmt::format("  Save/load с edits: {} — микроправок в состоянии {}, после загрузки {}\n", ok_word(b.edits_persisted),
                   s.voxel_edits.size(), b.loaded_edit_count);
  r += fmt::format("  Правки: {}\n", debug_form(voxel_edit_rows(s.voxel_edits)));
}

void shots_section(std::string& r, const BotState& b) {
  r += "\nСкриншоты (ожидается 10: Stage-1 — 7, M2 — 3):\n";
  for (const ShotCheck& c : check_expected_shots(EXPECTED_SHOTS, b.requested_shots)) r += shot_check_line(c) + "\n";
  r += "Файлы:\n";
  for (const std::string& p : b.requested_shots) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    const std::string length = ec ? "НЕ НАЙДЕН" : fmt::format("{} байт", size);
    r += fmt::format("  {} — {}{}\n", p, length, !ec && size > kGoodShotBytes ? "  [OK]" : "  [FAIL: пустой/битый снимок]");
  }
  if (!b.failed_shots.empty()) r += fmt::format("Не получены: {}\n", join(b.failed_shots, ", "));
}

}  // namespace

std::string shot_check_line(const ShotCheck& c) {
  const char* mark = c.found && c.ok ? "OK" : c.found ? "FAIL (файл отсутствует/пустой)" : "FAIL (не запрошен)";
  return fmt::format("  {:<26} {}", c.name, mark);
}

std::string minutes_seconds(float time) {
  std::uint32_t whole = 0;
  if (time >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) whole = std::numeric_limits<std::uint32_t>::max();
  else if (time > 0) whole = static_cast<std::uint32_t>(time);
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

std::string full_report_text(const BotState& b, const Mode& mode, const GameState& s, const FullVerdict& v) {
  const GameStats& st = s.stats;
  std::string r;
  r += "PROJECT KORVAN — отчёт бота (KORVAN_BOT=1)\n";
  r += std::string(44, '=') + "\n";
  r += fmt::format("Результат: {}\n", verdict_text(v));
  r += fmt::format("Время симуляции: {} ({:.1f} с)\n", minutes_seconds(s.time), s.time);
  r += fmt::format("Цели: {}/5 [{}]\n", s.completed_objectives.size(), join(s.completed_objectives, ", "));
  r += fmt::format("Добыто: камень {}, железо {}, медь {}, уголь {}; выплавлено слитков: {}\n",
                   st.gathered[ResourceId::stone], st.gathered[ResourceId::iron_ore], st.gathered[ResourceId::copper_ore],
                   st.gathered[ResourceId::coal], inventory_total(st.produced));
  r += fmt::format("Построек: {}; уголь загружен: {}\n", s.buildings.size(), st.coal_loaded);
  r += fmt::format("Средний FPS: {:.1f}; минимальный FPS: {:.1f}\n", v.fps_average, v.fps_minimum);
  r += fmt::format("Сохранение бота: {}\n", mode.bot_save_path.string());
  r += fmt::format("Проверка save/load: {}\n",
                   !b.save_load_ok ? "не выполнялась" : *b.save_load_ok ? "OK" : "FAIL");
  voxel_section(r, b, s);
  shots_section(r, b);
  r += "\nЖурнал:\n";
  for (const std::string& line : b.log) r += line + "\n";
  return r;
}

void write_report_file(const Mode& mode, const std::string& name, const std::string& text, std::string_view what) {
  const std::filesystem::path path = mode.shot_dir / name;
  if (const MaybeMessage error = write_file_atomically(path, text)) {
    std::fputs(fmt::format("[BOT] не удалось записать {}: {}\n", what, *error).c_str(), stdout);
  } else {
    std::fputs(fmt::format("[BOT] {} записан: {}\n", what, path.string()).c_str(), stdout);
  }
  std::fflush(stdout);
}

void write_bot_report(const BotState& bot, const Mode& mode, const GameState& s, const FullVerdict& v) {
  write_report_file(mode, "bot-report.txt", full_report_text(bot, mode, s, v));
}

}  // namespace korvan::app
