// The check of the known version-1 save: the first stage played through in 110 seconds, two buildings,
// five iron ingots in the backpack and six smelted, no edits, the 36 deposits of its world. Everything
// is read from the running game.
#include <cmath>

#include <fmt/format.h>

#include "bot/migrate_check.h"
#include "bot/migrate_common.h"
#include "bot/state_compare.h"
#include "save/save.h"

namespace korvan::app {
namespace {

// Game time in seconds at which the known save was written. The time check adds the run's clock to
// it, and the report text shows it rounded to 109.70.
constexpr float kSavedTime = 109.69616f;
// kNodes is the count expected after migration, not the one in the old file: 36 old deposits plus
// the 4 far ones come to 40.
constexpr std::size_t kObjectives = 5, kBuildings = 2, kNodes = 40;
constexpr u32 kIngotsCarried = 5, kIngotsSmelted = 6;
// Must stay in step with kObjectives: the count check and the check by id together show that
// exactly these five are completed.
constexpr const char* kObjectiveIds[] = {"gather", "generator", "fuel", "smelter", "ingot"};

// The keys the current save text holds that a version-1 save did not.
bool written_as_current(const std::string& text) {
  // A plain substring search over the whole text: it shows that a key occurs somewhere, not where
  // it stands. The quotes in the searched strings keep a key from matching inside a longer name.
  auto has = [&text](std::string_view s) { return text.find(s) != std::string::npos; };
  // Version and vehicle are tested with their values, so both the spaced and the compact JSON
  // spelling are accepted. The 7 is written out here and does not follow kSaveVersion, so a new
  // save version means changing this line as well.
  return (has("\"version\": 7") || has("\"version\":7")) && has("\"soil\"") && has("\"voxel_edits\"") &&
         has("\"conveyors\"") && has("\"assembly_recipe\"") && has("\"research\"") && has("\"satellites_launched\"") &&
         has("\"launch_started\"") && has("\"cosmodrome\"") && (has("\"vehicle\":null") || has("\"vehicle\": null"));
}

// The order of the list does not matter. The search by id is needed beside the count, since five
// entries could include a repeat or a different goal.
bool has_objective(const GameState& s, std::string_view id) {
  for (const std::string& done : s.completed_objectives)
    if (done == id) return true;
  return false;
}

// The reloaded copy holds the first stage as it was saved, nothing researched or launched.
bool copy_as_saved(const GameState& s) {
  // The copy is held against the known values of the save instead of against the running state, so
  // a value that was already wrong before writing fails here too. Time is not compared.
  return s.version == kSaveVersion && s.completed_objectives.size() == kObjectives &&
         s.buildings.size() == kBuildings && s.inventory[ResourceId::iron_ingot] == kIngotsCarried &&
         s.inventory[ResourceId::soil] == 0 && s.voxel_edits.empty() && s.conveyors.empty() &&
         s.research.completed.empty() && s.stats.satellites_launched == 0;
}

}  // namespace

// Appends every check whatever the earlier ones gave, so a failed run still reports the full list.
// Only the running state is read, about a second after loading, so the fixed counts hold only if
// nothing is built, mined or smelted in that second.
MigrateRun run_migrate_v1_checks(const MigrateInputs& in) {
  MigrateRun run;
  run.label = "v1";
  run.copy_path = migrated_copy_path(in.save_path);
  const GameState& s = in.current;
  auto& checks = run.checks;
  const u32 soil = s.inventory[ResourceId::soil], ingots = s.inventory[ResourceId::iron_ingot];

  // Both flags are needed: a start that never tried to load must fail as well as one whose load
  // failed.
  checks.push_back({"загрузка сохранения прошла", in.startup.attempted && in.startup.loaded});
  checks.push_back({fmt::format("state.version == {}", kSaveVersion), s.version == kSaveVersion});
  checks.push_back({fmt::format("цели 5/5 (сейчас {})", s.completed_objectives.size()),
                    s.completed_objectives.size() == kObjectives});
  checks.push_back({fmt::format("построек 2 (сейчас {})", s.buildings.size()), s.buildings.size() == kBuildings});
  checks.push_back({fmt::format("iron_ingot в рюкзаке 5 (сейчас {})", ingots), ingots == kIngotsCarried});
  checks.push_back({fmt::format("soil == 0 (сейчас {})", soil), soil == 0});
  checks.push_back({fmt::format("voxel_edits пуст (сейчас {})", s.voxel_edits.size()), s.voxel_edits.empty()});
  checks.push_back({fmt::format("конвейеров 0 (сейчас {})", s.conveyors.size()), s.conveyors.empty()});
  checks.push_back({fmt::format("next_conveyor_id == 1 (сейчас {})", s.next_conveyor_id), s.next_conveyor_id == 1});
  checks.push_back({"новые ресурсы (пластина/провод/шестерня/схема) == 0 во всех сумках", crafted_items_zero(s)});
  checks.push_back({"у всех построек assembly_recipe == None", no_assembly_recipes(s)});

  // Taken once, so the numbers printed in the message are the ones ok() judged.
  const M4Defaults d = m4_defaults(s);
  checks.push_back(
      {fmt::format("M4-поля по умолчанию (v1→v7): research пуст (completed {}, current {}, progress {}), "
                   "satellites_launched {}, buildings_placed lab/cosmodrome {}/{}, launch_started у всех "
                   "false ({})",
                   d.completed, d.current, d.progress_entries, d.satellites, d.labs, d.cosmodromes, flag(d.no_launch)),
       d.ok()});
  const bool wild_ok = wild_nodes_canonical(s), rover = s.vehicle.has_value();
  // The count alone would accept any four extra deposits, so the far ones must also match what the
  // seed generates, and there must be no vehicle.
  const bool nodes_ok = s.nodes.size() == kNodes && wild_ok && !rover;
  checks.push_back({fmt::format("M5-поля по умолчанию (v1→v7): узлов {} (40 = 36 старых + 4 wild), wild канонические "
                                "(remaining=max): {}, vehicle={} (None) — {}",
                                s.nodes.size(), flag(wild_ok), flag(rover), ok_word(nodes_ok)),
                    nodes_ok});
  checks.push_back({fmt::format("stats.conveyors_placed == 0 (сейчас {})", s.stats.conveyors_placed),
                    s.stats.conveyors_placed == 0});
  // This is the lifetime statistic, not the backpack: six were smelted while five are carried, so
  // the two checks expect different numbers.
  const u32 smelted = s.stats.produced[ResourceId::iron_ingot];
  checks.push_back({fmt::format("выплавлено слитков 6 (сейчас {})", smelted), smelted == kIngotsSmelted});
  // The game has gone on since loading. With a clock of 1.02 s the expected time is about 110.72
  // s, and a reading passes when it is less than 0.25 s away on either side.
  const float expected_time = kSavedTime + in.clock;
  checks.push_back(
      {fmt::format("время продолжено с 109.70 с (сейчас {:.2f}, ожидалось ≈{:.2f})", s.time, expected_time),
       std::abs(s.time - expected_time) < 0.25f});
  bool progress_kept = true;
  for (const char* id : kObjectiveIds) progress_kept = progress_kept && has_objective(s, id);
  checks.push_back({"выеденный прогресс: цели gather/generator/fuel/smelter/ingot", progress_kept});

  // Serialized once and used twice: the text searched for the current keys is the same text that
  // is parsed back below.
  const std::string text = serialize_state(s);
  checks.push_back(
      {"serialize_state → v7 (version=7, soil, voxel_edits, conveyors, assembly_recipe, research, "
       "satellites_launched, launch_started, lab/cosmodrome, vehicle)",
       written_as_current(text)});
  // ok() has to be tested before value() is read, and the short circuit of && sees to that.
  const SaveResult<GameState> reparsed = parse_save(text);
  checks.push_back({"parse_save(serialize_state(state)) == state (идемпотентно)",
                    reparsed.ok() && states_equal(reparsed.value(), s)});

  CopyRoundTrip copy =
      round_trip_copy(run.copy_path, s, "migrate: ОШИБКА записи v7 {}: {}", "migrate: ОШИБКА повторного чтения {}: {}");
  // Only the log lines are moved out of copy, so its reloaded state can still be read by the next
  // check.
  run.log_lines = std::move(copy.log_lines);
  checks.push_back({fmt::format("запись/чтение v7-файла {} ", run.copy_path.string()),
                    copy.reloaded && copy_as_saved(*copy.reloaded)});
  return run;
}

// The scenario logs run.log_lines before it asks for this text, so the log passed in already holds
// them. The final PASS or FAIL line is logged later and is not part of it.
std::string migrate_v1_report(const MigrateInputs& in, const MigrateRun& run, const std::vector<std::string>& log) {
  const GameState& s = in.current;
  ReportParts parts{
      .title = "отчёт миграции v1 → v7 (KORVAN_BOT_SCENARIO=migrate)",
      .rule = 68,
      .preamble = fmt::format("\nВход: {}\nВыход v7: {}\n", in.save_path.string(), run.copy_path.string()),
      .result = run.pass() ? "PASS — v1-сохранение загружено и мигрировано в v7 (ультрамикровоксели 1/6 + наука M4 + "
                             "транспорт M5) без потерь"
                           : "FAIL — см. проверки ниже",
  };
  // A reference into parts, so what is appended here reaches report_text through parts.body.
  std::string& r = parts.body;
  r += fmt::format(
      "Состояние: version={}, time={:.2f}, построек={}, целей={}, iron_ingot={}, soil={}, edits={}, "
      "конвейеров={}\n",
      s.version, s.time, s.buildings.size(), s.completed_objectives.size(), s.inventory[ResourceId::iron_ingot],
      s.inventory[ResourceId::soil], s.voxel_edits.size(), s.conveyors.size());
  append_checks(r, "Проверки:", run.checks, CheckNumbers::none);
  append_load_error_section(r, in.startup);
  return report_text(parts, log);
}

}  // namespace korvan::app
