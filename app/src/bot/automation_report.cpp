/*
 * Turns the end of an automation run into one text report and hands it over to be written to a
 * file. The verdict, the checks and the shot results arrive ready made; here they are only laid
 * out, next to figures read from the game state and the bot's own records. Helpers append their
 * sections to one shared string, so the order of the calls is the order of the report. The state
 * is only read, and all sections describe the same moment, the final frame of the run.
 */
#include "bot/automation_report.h"

#include <fmt/format.h>

#include "automation/power.h"
#include "automation/veins.h"
#include "bot/automation_scenario.h"
#include "bot/automation_stages.h"
#include "bot/debug_form.h"
#include "bot/report_skeleton.h"
#include "bot/sites.h"
#include "content/content.h"
#include "engine/model/names.h"
#include "engine/status_texts.h"

namespace korvan::app {

namespace {

// Fixed text, not built from the state. The positions, times of use and item counts repeat what
// the automation stages do, so a change to a teleport or a placement there has to be copied here
// by hand.
constexpr const char* kStandLines[] = {
    "  * старт — create_automation_demo(default_seed()): свежий мир, плато, предсобраны генератор b1 (1.5,2.5;",
    "    fuel=10, battery=24 кДж) и печь b2 (-1.5,-1.5); инвентарь 7 слитков Fe, 3 Cu, 8 пластин, шестерня,",
    "    схема, 4 камня, 5 угля; цели 5/5 (без оверлея).",
    "  * постановка — GameAction::PlaceAt → те же place_building/place_conveyor с проверками ядра (как ЛКМ):",
    "    станок b3 (5.5,1.5), 4 конвейера East (-4,-2),(-3,-2),(-1,-2),(0,-2), автобур b4 (-4.5,-1.5), склад b5 (1.5,-1.5).",
    "    Итого 5 построек (b1 генератор + b2 печь предсобраны + 3 новых) и 4 конвейера — не «7 построек»:",
    "    в демо физически 2+3 постройки, что подтверждает и ядро.",
    "  * позиции игрока/камера для кадров 10–14 — стендовые Teleport (в обычном режиме игнорируются):",
    "    (4.0,3.0) yaw=0 → станок (виден рядом с игроком, не за ним); (-3.5,2.5) yaw=0 → голограмма конвейера (-4,-2);",
    "    (-2.8,4.5) yaw=0 pitch=0.56 dist=11.2 → обзор линии сверху-сбоку; (3.1,0.1) yaw=0 → склад спереди-сбоку",
    "    (видно окно со стопкой слитков; ближайшая цель F — склад); после load игрок остаётся там же",
    "    (кадр 14 — тот же ракурс, склад уже 6 слитков, тост «Сохранение загружено · построек: 5, конвейеров: 4»).",
    "  * ручные действия — те же GameAction, что у клавиатуры: F (frame.interact): загрузка 4 слитков в станок,",
    "    сбор 8 пластин, доп. загрузка 1 слитка во время линии; G ×4 — цикл рецептов; 7 — выбор конвейера",
    "    (направление из yaw камеры = Север), R — поворот на Восток, Esc — отмена; Enter не понадобился:",
    "    конвейеры/машины поставлены PlaceAt (стенд), голограмма проверена отдельно.",
    "  * вся логика линии (бур, ленты, печь, склад, энергия, рецепты, события) — настоящее ядро korvan_core;",
    "    пользовательский savegame.json не читается и не пишется (только savegame.bot.json).",
};

// Scales the recipe's power by the share the assembler receives: 2 kW at a fraction of 0.5 gives
// 1.0. Without a recipe the result is 0, which also keeps the empty optional from being read.
float assembler_kw(const BuildingState& b) {
  return b.assembly_recipe ? assembly_recipe(*b.assembly_recipe).power * b.power_fraction : 0.0f;
}

// Picks the fields that mean something for each kind of building, as they all share one struct.
// Storage contents and the drill's buffer are both read from output.
std::string building_details(const GameState& s, const BuildingState& b) {
  switch (b.kind) {
    case BuildingType::generator:
      return fmt::format("топливо {}/10, заряд {:.1f} кДж, {:.1f} кВт", b.fuel, b.battery_kj, b.output_kw);
    case BuildingType::smelter:
      return fmt::format("рецепт {}, прогресс {:.2f}, вход {}, выход {}", debug_form(b.active_recipe), b.progress,
                         inventory_text(b.input), inventory_text(b.output));
    case BuildingType::assembler:
      return fmt::format("рецепт {}, прогресс {:.2f}, вход {}, выход {}, {:.1f} кВт·{:.0f}%",
                         debug_form(b.assembly_recipe), b.progress, inventory_text(b.input), inventory_text(b.output),
                         assembler_kw(b), b.power_fraction * 100.0f);
    case BuildingType::auto_miner: {
      // May be null when the drill has no vein left, which is the expected end of the run. The id
      // then becomes an empty optional instead of a read through a null pointer.
      const ResourceNodeState* vein = assigned_vein(s, b.id);
      const std::optional<std::string> id = vein ? std::optional<std::string>(vein->id) : std::nullopt;
      return fmt::format("цель {}, буфер {}, прогресс {:.2f}, статус «{}»", debug_form(id), inventory_text(b.output),
                         b.progress, miner_status_text(b, vein));
    }
    case BuildingType::storage:
      return fmt::format("содержимое {}, статус «{}»", inventory_text(b.output), storage_status_text(b));
    case BuildingType::lab: return fmt::format("статус «{}», прогресс {:.2f}", lab_status_text(s, b), b.progress);
    case BuildingType::cosmodrome:
      return fmt::format("статус «{}», прогресс {:.2f}, launch_started {}", cosmodrome_status_text(s, b), b.progress,
                         b.launch_started);
  }
  // Only a kind outside the listed ones gets here; its line in the report then ends after the
  // position.
  return "";
}

void buildings_section(std::string& r, const GameState& s) {
  // Only the first number is read from the state; the split into 2 and 3 and the 4 conveyors are
  // part of the text.
  r += fmt::format("\nПОСТРОЙКИ ({}: 2 предсобранные + 3 новых; плюс 4 конвейера):\n", s.buildings.size());
  for (const BuildingState& b : s.buildings)
    r += fmt::format("  {} {:<10} ({:.1f}, {:.1f}) — {}\n", b.id, snake_name(b.kind), b.x, b.z, building_details(s, b));
  r += "\nКОНВЕЙЕРЫ:\n";
  // A belt without items still gets its line, with empty brackets, so the number of lines matches
  // the number of conveyors.
  for (const ConveyorState& c : s.conveyors)
    r += fmt::format("  {} клетка ({},{}) dir={} items=[{}]\n", c.id, c.tx, c.tz, snake_name(c.dir),
                     join_texts(belt_item_labels(c.items), ", "));
}

void counters_and_storage(std::string& r, const GameState& s, const EventCounters& n) {
  r += "\nСОБЫТИЯ ЯДРА (счётчики):\n";
  r += fmt::format(
      "  AutoMined: {} (Fe {}, Cu {}); Assembled: {}; Smelted: {}; BeltDelivered: {}; AssemblerLoaded: {}; "
      "RecipeChanged: {}; ConveyorPlaced: {}; Collected: {}\n",
      n.auto_mined, n.auto_mined_iron, n.auto_mined_copper, n.assembled, n.smelted, n.belt_delivered,
      n.assembler_loaded, n.recipe_changed, n.conveyor_placed, n.collected);
  r += "\nСКЛАД:\n";
  // Each storage gets its own line before the common total, so an uneven fill can be seen if there
  // is more than one. The limit of 96 is written into the text, not read from the building.
  for (const BuildingState& store : collect_storages(s.buildings))
    r += fmt::format("  {}: {} / 96 ед. — {}; Fe {}, Cu {}\n", store.id, inventory_total(store.output),
                     inventory_text(store.output), store.output[ResourceId::iron_ingot],
                     store.output[ResourceId::copper_ingot]);
  const StorageTotals st = storage_totals(s);
  r += fmt::format("  Итого: {}/96 (железных слитков {}, медных {})\n", st.total, st.fe, st.cu);
}

void energy_and_save(std::string& r, const BotState& b, const Mode& mode, const GameState& s, const EventCounters& n) {
  // Describes the present moment, while the peak, the lowest satisfaction and the battery range
  // come from the bot's records of the run. The final demand can therefore be well below the 8 kW
  // peak.
  const PowerSummary p = power_summary(s);
  r += "\nЭНЕРГИЯ:\n";
  r += fmt::format(
      "  пик спроса {:.2f} кВт (≥8 достигается: бур 2 + печь 4 + станок 2 во время доп. загрузки); min "
      "satisfaction {:.3f}; батарея {:.1f}..{:.1f} кДж; итог: генерация {:.1f} кВт, спрос {:.1f} кВт\n",
      b.line_peak_demand_kw, b.line_min_satisfaction, b.line_min_stored_kj, b.line_max_stored_kj, p.supply_kw,
      p.demand_kw);
  // Mixes two sources: the produced totals belong to the saved game and include the 1 the demo
  // starts with, while the mined count comes from the bot's event counters.
  r += fmt::format("  Выплавлено всего: {} (старт демо: 1); собрано пластин: {}; добыто буром: {}\n",
                   s.stats.produced[ResourceId::iron_ingot], s.stats.produced[ResourceId::iron_plate], n.auto_mined);
  r += "\nSAVE/LOAD:\n";
  // The result printed is reload_save_ok, which needs equal states and version 7. The other
  // figures come from the live state, so the storage can show more than the snapshot held: the
  // line went on filling it.
  r += fmt::format(
      "  save_game(savegame.bot.json) → load_game → сверка: загруженное состояние == снимку до сохранения: "
      "{}; версия {}; склад после load {} ед.; конвейеров {}; предметов на лентах {}; рецепт станка {}\n",
      b.reload_save_ok, s.version, storage_totals(s).total, s.conveyors.size(), belt_item_count(s),
      assembler_recipe_text(first_building(s, BuildingType::assembler)));
  r += fmt::format("  Файл: {}\n", mode.bot_save_path.string());
}

constexpr ShotTable kShotTable{"СКРИНШОТЫ (5 ожидаемых, 1440×900, >5 КБ):", 28, "[FAIL]"};

}  // namespace

std::vector<std::string> belt_item_labels(const std::vector<BeltItem>& items) {
  std::vector<std::string> out;
  for (const BeltItem& i : items) out.push_back(fmt::format("{}@{:.2f}", snake_name(i.resource), i.progress));
  return out;
}

// Only builds the text and touches no file, so it can be called without leaving a report behind.
// write_automation_report does the writing.
std::string automation_report_text(const BotState& b, const Mode& mode, const GameState& s, const Verdict& v,
                                   const std::vector<ReportCheck>& checks, const std::vector<ShotCheck>& shots,
                                   const EventCounters& counters) {
  ReportParts parts{
      .title = "отчёт бота автоматизации M3 (KORVAN_BOT=1, KORVAN_BOT_SCENARIO=automation)",
      .rule = 85,
      .result = v.pass ? "PASS — линия автоматизации работает, склад накопил слитки, save/load сохранён, 5/5 PNG"
                       : "INCOMPLETE — см. проверки и журнал ниже",
  };
  // A reference into parts, so every append below lands in the report body. All of them must come
  // before report_text takes parts.
  std::string& r = parts.body;
  // Two different clocks: s.time is the time in the simulated world, b.clock the real duration of
  // the run.
  r += fmt::format("Время симуляции: {} ({:.2f} с); реальное время прогона: {:.1f} с; FPS avg {:.1f} / min {:.1f}\n",
                   minutes_seconds(s.time), s.time, b.clock, v.fps.average, v.fps.minimum);
  r += fmt::format(
      "Состояние: version={}, time={:.2f}, построек={}, конвейеров={}, next_conveyor_id={}, "
      "next_building_id={}\n",
      s.version, s.time, s.buildings.size(), s.conveyors.size(), s.next_conveyor_id, s.next_building_id);
  append_section(r, "ЧЕСТНО О СТЕНДЕ (что делает бот, а что — демо/телепорт):", kStandLines);
  append_checks(r, "ПРОВЕРКИ:", checks, CheckNumbers::none);
  buildings_section(r, s);
  counters_and_storage(r, s, counters);
  energy_and_save(r, b, mode, s, counters);
  append_shot_table(r, kShotTable, shots, b);
  // The bot's log is joined on at the end. automation_final logs the checks and its summary before
  // calling this, so they are in the report too.
  return report_text(parts, b.log);
}

void write_automation_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                             const std::vector<ReportCheck>& checks, const std::vector<ShotCheck>& shots,
                             const EventCounters& counters) {
  write_report_file(mode, "bot-automation-report.txt", automation_report_text(bot, mode, s, v, checks, shots, counters),
                    "automation-отчёт");
}

}  // namespace korvan::app
