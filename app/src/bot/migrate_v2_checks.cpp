// The check of a save of version 2 to 6: the old file is read again as it stands and every value it
// held is looked for in the loaded state, written again.
#include <cmath>

#include <fmt/format.h>

#include "bot/json_compare.h"
#include "bot/migrate_check.h"
#include "bot/migrate_common.h"
#include "bot/migrate_voxels.h"
#include "bot/state_compare.h"
#include "save/save.h"
#include "save/value_checks.h"

namespace korvan::app {
namespace {

// Stands for an old value that is missing or of the wrong kind, so that it never matches.
constexpr std::uint64_t kMissing = 999;

// These limits cut only what is printed. With 50 differences the log gets 12 and the report 40,
// while the check's text still gives the full 50.
constexpr std::size_t kLoggedDifferences = 12, kReportedDifferences = 40;

// Follows the keys one level at a time and gives null from the first missing one on, or when it
// starts from null, so callers need no test between the steps. The result points into the parsed
// document and is valid only while that lives.
const JsonValue* path_in(const JsonValue* v, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys) v = v ? member(*v, k) : nullptr;
  return v;
}

// The fallback stands for a missing value or one that is no array; an empty array gives 0. Callers
// that must tell the two apart pass kMissing instead of 0.
std::size_t array_size_or(const JsonValue* v, std::size_t fallback) {
  return v && v->is_array() ? v->size() : fallback;
}

std::string some_or_none(std::optional<std::uint64_t> v) { return v ? fmt::format("Some({})", *v) : "None"; }

// Adds at most one check, chosen by the version of the input. Below 5 the file had no research
// fields, so the loaded state must hold their defaults; for 5 and 6 the old values themselves must
// have survived.
void research_checks(MigrateRun& run, std::uint64_t version, const JsonValue* old_state, const JsonValue* v7_state,
                     const GameState& loaded) {
  const std::string& label = run.label;
  if (version < 5) {
    const M4Defaults d = m4_defaults(loaded);
    run.checks.push_back(
        {fmt::format(
             "M4-поля по умолчанию ({}→v6): research пуст (completed {}, current {}, progress {}), "
             "satellites_launched {}, buildings_placed lab/cosmodrome {}/{}, launch_started у всех false ({}) — {}",
             label, d.completed, d.current, d.progress_entries, d.satellites, d.labs, d.cosmodromes, flag(d.no_launch),
             ok_word(d.ok())),
         d.ok()});
    return;
  }
  // No check is added for a newer version, but the run still fails, because the input check
  // accepts only 2 to 6.
  if (version > 6) return;
  const JsonValue* old_research = path_in(old_state, {"research"});
  const JsonValue* new_research = path_in(v7_state, {"research"});
  // Compares the old JSON with the JSON written from the loaded state, so the research has been
  // through both reading and writing. If either side lacks it, the check fails.
  const bool research_kept = old_research && new_research && json_values_equal(*old_research, *new_research);
  const JsonValue* old_satellites = path_in(old_state, {"stats", "satellites_launched"});
  const std::optional<std::uint64_t> satellites = old_satellites ? unsigned_value(*old_satellites) : std::nullopt;
  // An old count that is missing or not an unsigned number is taken as 0, so the loaded state must
  // then hold 0.
  const bool satellites_kept = loaded.stats.satellites_launched == satellites.value_or(0);
  const std::size_t old_buildings = array_size_or(path_in(old_state, {"buildings"}), 0);
  std::size_t started = 0;
  // Counted for the message only; the verdict does not depend on it.
  for (const auto& [tech, points] : loaded.research.progress) started += points > 0.0f ? 1 : 0;
  const bool ok = research_kept && satellites_kept && old_buildings == loaded.buildings.size();
  run.checks.push_back(
      {fmt::format("M4-поля {} сохранены ({}→v7): research == входу (completed {}/7, current {}, progress>0 у {}), "
                   "satellites_launched {} == входу, построек {}/{} — {}",
                   label, label, loaded.research.completed.size(), current_tech_text(loaded.research), started,
                   loaded.stats.satellites_launched, old_buildings, loaded.buildings.size(), ok_word(ok)),
       ok});
}

// Run for version 2 alone. Later saves may hold real conveyors and crafted items, so asking for
// zeros there would fail a good migration.
void version2_checks(MigrateRun& run, const GameState& loaded) {
  const BuildingPlacedCounts& placed = loaded.stats.buildings_placed;
  run.checks.push_back({"новые ресурсы M3 = 0 во всех сумках (v2→v3)", crafted_items_zero(loaded)});
  run.checks.push_back(
      {fmt::format("conveyors пуст ({}), next_conveyor_id == 1 ({})", loaded.conveyors.size(), loaded.next_conveyor_id),
       loaded.conveyors.empty() && loaded.next_conveyor_id == 1});
  run.checks.push_back(
      {fmt::format("stats.conveyors_placed == 0 ({}), buildings_placed новые 0 ({}/{}/{})",
                   loaded.stats.conveyors_placed, placed.assembler, placed.auto_miner, placed.storage),
       loaded.stats.conveyors_placed == 0 && placed.assembler == 0 && placed.auto_miner == 0 && placed.storage == 0});
  run.checks.push_back({fmt::format("assembly_recipe у всех построек None (построек {})", loaded.buildings.size()),
                        no_assembly_recipes(loaded)});
}

// Compares one amount and two list lengths. The contents of the lists are left to the
// field-by-field comparison of the old and new JSON.
void kept_counts_check(MigrateRun& run, const JsonValue* old_state, const GameState& loaded) {
  // All three start as missing, so an input without a state gives a failed check showing 999 and
  // not a crash.
  std::uint64_t soil = kMissing, goals = kMissing, buildings = kMissing;
  if (old_state) {
    const JsonValue* s = path_in(old_state, {"inventory", "soil"});
    soil = s ? unsigned_value(*s).value_or(kMissing) : kMissing;
    goals = array_size_or(path_in(old_state, {"completed_objectives"}), kMissing);
    buildings = array_size_or(path_in(old_state, {"buildings"}), kMissing);
  }
  const std::uint64_t soil_now = loaded.inventory[ResourceId::soil];
  const bool ok =
      soil == soil_now && goals == loaded.completed_objectives.size() && buildings == loaded.buildings.size();
  run.checks.push_back(
      {fmt::format("soil сохранён: {} {} → v7 {}; цели: {} → {}; построек: {} → {}", run.label, soil, soil_now, goals,
                   loaded.completed_objectives.size(), buildings, loaded.buildings.size()),
       ok});
}

void time_check(MigrateRun& run, const JsonValue* old_state, const MigrateInputs& in) {
  const JsonValue* t = path_in(old_state, {"time"});
  const double old_time = t ? json_number(*t) : 0.0;  // 0 for anything that is no number
  const double clock = in.clock, loaded = in.loaded.time, now = in.current.time;
  const bool ok = std::abs(loaded - old_time) < 0.02 && std::abs(now - (old_time + clock)) < 0.25;
  run.checks.push_back(
      {fmt::format(
           "время сохранено: {} {:.2f} → сразу после load {:.2f}; идёт: {:.2f} + {:.2f} с ≈ {:.2f} (сейчас {:.2f})",
           run.label, old_time, loaded, old_time, clock, old_time + clock, now),
       ok});
}

}  // namespace

// The field checks read in.loaded, the snapshot from just after loading, so that a second of play
// is not mistaken for a change made by the migration. in.current serves for the running time, the
// seed and the copy on disk. If there was no snapshot, the scenario passes the running state as
// both.
MigrateRun run_migrate_v2_checks(const MigrateInputs& in, const OldSave& old) {
  MigrateRun run;
  run.label = version_label(old);
  run.copy_path = migrated_copy_path(in.save_path);
  const GameState& loaded = in.loaded;
  const std::uint64_t version = old.state_version;
  // Points into old, which the caller keeps alive for the whole call. It is null when no state
  // could be read, and the helpers it is handed to accept that.
  const JsonValue* old_state = old.state ? &*old.state : nullptr;
  auto& checks = run.checks;

  checks.push_back({"загрузка сохранения прошла", in.startup.attempted && in.startup.loaded});
  // The envelope and the state each carry a version, and the two must agree as well as lie in the
  // range.
  checks.push_back({fmt::format("вход — v2, v3, v4, v5 или v6 (envelope.version={}, state.version={})",
                                old.envelope_version, version),
                    version >= 2 && version <= 6 && version == old.envelope_version});
  checks.push_back({fmt::format("state.version == {} (сейчас {}), envelope.version == {}", kSaveVersion, loaded.version,
                                kSaveVersion),
                    loaded.version == kSaveVersion});

  // This text is the base of several checks: the version written, the comparison with the old
  // fields, and the parse back near the end.
  const std::string v7_text = serialize_state(loaded);
  // v7_version and v7_state point into this object, so it must stay in place until the last check
  // that uses them.
  const std::optional<JsonValue> v7 = parse_json_strict(v7_text);
  const JsonValue* v7_version = v7 ? member(*v7, "version") : nullptr;
  const std::optional<std::uint64_t> written_version = v7_version ? unsigned_value(*v7_version) : std::nullopt;
  // An optional without a value is unequal to any number, so unreadable text or a missing version
  // fails without a test of its own.
  checks.push_back({fmt::format("serialize_state → v7 (envelope.version={})", some_or_none(written_version)),
                    written_version == kSaveVersion});

  const JsonValue* v7_state = v7 ? member(*v7, "state") : nullptr;
  if (old_state && v7_state) {
    compare_json_values(*old_state, *v7_state, "state", run.differences);
  } else {
    // Without this entry the list would stay empty and the next check would pass although nothing
    // had been compared.
    run.differences.push_back("нет state во входе или в v7");
  }
  checks.push_back({fmt::format("старые поля {} сохранены полностью (ключей state: {}; отличий: {})", run.label,
                                old_state && old_state->is_object() ? old_state->size() : 0, run.differences.size()),
                    run.differences.empty()});

  // Block names that cannot be read join run.differences here, and so appear in the log and the
  // report.
  const std::vector<VoxelEdit> old_edits = parse_old_edits(old_state, run.differences);
  // Counts the entries as the old file had them, before any cell is split, for the report's state
  // line.
  run.input_edits = old_edits.size();
  const OldEditGrid grid = old_edit_grid(version);
  // The terrain follows from the seed, and the expected edits are worked out against it, so this
  // must be the seed of the loaded world.
  const VoxelExpectation voxels = expect_voxel_edits(old_edits, grid, in.current.seed);
  checks.push_back(voxel_edit_check(run.label, grid, old_edits.size(), voxels, loaded));
  checks.push_back(pit_check(grid, voxels, loaded, in.current.seed));

  if (version == 2) version2_checks(run, loaded);
  research_checks(run, version, old_state, v7_state, loaded);

  // The expected count depends on the input: a file with 36 deposits must load as 40. A missing
  // list counts as 0, so just the 4 far ones would then be expected.
  const std::size_t old_nodes = array_size_or(path_in(old_state, {"nodes"}), 0);
  const bool wild_ok = wild_nodes_canonical(loaded), no_rover = !loaded.vehicle.has_value();
  const bool nodes_ok = loaded.nodes.size() == old_nodes + 4 && wild_ok && no_rover;
  checks.push_back(
      {fmt::format("M5-поля ({}→v7): узлов {} = вход {} + 4 wild; wild канонические "
                   "(id/kind/max/x,z/phase/variant, remaining=max): {}; vehicle=None: {}; старые узлы 0..{} "
                   "сохранены без изменений — {}",
                   run.label, loaded.nodes.size(), old_nodes, flag(wild_ok), flag(no_rover), old_nodes,
                   ok_word(nodes_ok)),
       nodes_ok});

  kept_counts_check(run, old_state, loaded);
  time_check(run, old_state, in);

  const SaveResult<GameState> reparsed = parse_save(v7_text);
  checks.push_back({"parse_save(serialize_state(v7)) == снимок после load (идемпотентно)",
                    reparsed.ok() && states_equal(reparsed.value(), loaded)});

  // Writes and compares the running state, not the snapshot. No frame passes between the two
  // steps, so the copy must equal it exactly.
  CopyRoundTrip copy = round_trip_copy(run.copy_path, in.current, "migrate_v2: ОШИБКА записи {}: {}",
                                       "migrate_v2: ОШИБКА чтения {}: {}");
  // This assignment replaces the whole list, so it has to come before the differences are appended
  // below.
  run.log_lines = std::move(copy.log_lines);
  checks.push_back(
      {fmt::format("запись/чтение v7-файла {} (== state)", run.copy_path.string()),
       copy.reloaded && states_equal(*copy.reloaded, in.current) && copy.reloaded->version == kSaveVersion});

  for (std::size_t i = 0; i < run.differences.size() && i < kLoggedDifferences; ++i)
    run.log_lines.push_back(fmt::format("  отличие: {}", run.differences[i]));
  return run;
}

// The label keeps the reports of different versions apart: v4 gives migrate-v4-report.txt.
std::string migrate_v2_report_name(const std::string& label) { return fmt::format("migrate-{}-report.txt", label); }

std::string migrate_v2_report(const MigrateInputs& in, const MigrateRun& run, const std::vector<std::string>& log) {
  const GameState& loaded = in.loaded;
  const std::string title =
      fmt::format("отчёт миграции {} → v7 (KORVAN_BOT_SCENARIO=migrate_{})", run.label, run.label);
  ReportParts parts{
      .title = title,
      .rule = 68,
      .preamble =
          fmt::format("\nВход: {} ({})\nВыход v7: {}\n", in.save_path.string(), run.label, run.copy_path.string()),
      .result = run.pass() ? fmt::format("PASS — {}-сохранение загружено и мигрировано в v7 (ультрамикровоксели 1/6 + "
                                         "наука M4 + транспорт M5) без потерь",
                                         run.label)
                           : std::string("FAIL — см. проверки ниже"),
  };
  std::string& r = parts.body;
  r += fmt::format(
      "Состояние (сразу после load): version={}, time={:.2f}, построек={}, целей={}, soil={}, edits={} "
      "(вход: {}), конвейеров={}\n",
      loaded.version, loaded.time, loaded.buildings.size(), loaded.completed_objectives.size(),
      loaded.inventory[ResourceId::soil], loaded.voxel_edits.size(), run.input_edits, in.current.conveyors.size());
  append_checks(r, "Проверки:", run.checks, CheckNumbers::none);
  // The section is left out when nothing differs, and is cut to the first 40 entries otherwise.
  if (!run.differences.empty()) {
    r += "\nОтличия старых полей (вход → v7):\n";
    for (std::size_t i = 0; i < run.differences.size() && i < kReportedDifferences; ++i)
      r += fmt::format("  {}\n", run.differences[i]);
  }
  append_load_error_section(r, in.startup);
  return report_text(parts, log);
}

}  // namespace korvan::app
