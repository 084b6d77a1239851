/*
 * Judges the JSON tree of a saved state in a fixed order and returns the message of the first
 * fault, or nothing. Both public overloads run the same validate(), differing only in where the
 * terrain edits come from. The order matters: early steps prove the shape that later ones read
 * without checking, and they hand on results, such as the seed, the completed technologies and the
 * building summary. Moving a step can therefore change the message reported or make a later step
 * read an unproven value.
 */
#include "save/validate.h"

#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "save/message_text.h"
#include "save/validate_sections.h"

namespace korvan {

using nlohmann::json;

namespace {

// A message names a section rather than a field, and some serve several checks: kService covers
// the interaction cooldown as well as the building counter.
const char* const kStateMissing = "Данные сохранения повреждены: состояние мира отсутствует.";
const char* const kVersion = "Неподдерживаемая версия состояния мира.";
const char* const kSeedTime = "Данные сохранения повреждены: время или генератор мира.";
const char* const kInventory = "Данные сохранения повреждены: инвентарь.";
const char* const kService = "Данные сохранения повреждены: служебные поля.";
const char* const kConveyors = "Данные сохранения повреждены: конвейеры.";
const char* const kPlayer = "Данные сохранения повреждены: персонаж.";
const char* const kCamera = "Данные сохранения повреждены: камера.";
const char* const kBuildings = "Данные сохранения повреждены: постройки.";
const char* const kStats = "Данные сохранения повреждены: статистика.";
const char* const kObjectives = "Данные сохранения повреждены: цели.";

// A key outside this list makes the state fail. Being listed does not make a key required; that is
// left to the check of its section. The size must match the names: a spare entry would be an empty
// view and would let an empty key through.
constexpr std::array<std::string_view, 17> kStateKeys = {
    "version",
    "seed",
    "time",
    "player",
    "camera",
    "inventory",
    "nodes",
    "buildings",
    "next_building_id",
    "stats",
    "completed_objectives",
    "interact_cooldown",
    "voxel_edits",
    "conveyors",
    "next_conveyor_id",
    "research",
    "vehicle",
};

bool is_state_key(std::string_view k) {
  for (auto s : kStateKeys)
    if (s == k) return true;
  return false;
}

// A missing key yields a shared null value, so the type checks that follow reject it like a value
// of the wrong type. Indexing a const json with an absent key would be undefined.
const json& at(const json& state, std::string_view key) {
  static const json absent;
  const json* v = member(state, key);
  return v ? *v : absent;
}

// A counter the core can still advance without repeating an id: at the maximum it
// saturates and would hand out its last id twice.
bool counter_has_room(const json& v) {
  // The first test proves that unsigned_value holds a number before it is dereferenced. Accepted
  // values run from 1 to 4294967294.
  return is_id_counter(v) && *unsigned_value(v) < std::numeric_limits<u32>::max();
}

}  // namespace

MaybeMessage check_stats_value(const json& state) {
  const json& stats = at(state, "stats");
  // The exact key set comes first because the lines below index stats directly.
  if (!has_exact_keys(stats, {"gathered", "produced", "coal_loaded", "buildings_placed", "conveyors_placed",
                              "satellites_launched"}))
    return kStats;
  if (!check_inventory_value(stats["gathered"], true) || !check_inventory_value(stats["produced"], true)) return kStats;
  // "satellites_launched" is only required to exist here. Its value depends on the buildings, so
  // validate() compares it later.
  if (!all_u32_counts(stats, {"coal_loaded", "conveyors_placed"})) return kStats;
  const json& placed = stats["buildings_placed"];
  if (!has_exact_keys(placed, {"generator", "smelter", "assembler", "auto_miner", "storage", "lab", "cosmodrome"}) ||
      !all_u32_counts(placed, {"generator", "smelter", "assembler", "auto_miner", "storage", "lab", "cosmodrome"}))
    return kStats;
  return std::nullopt;
}

MaybeMessage check_objectives_value(const json& state) {
  const json& done = at(state, "completed_objectives");
  if (!done.is_array()) return kObjectives;
  const auto table = objective_table();
  std::vector<bool> seen(table.size(), false);
  for (const auto& e : done) {
    if (!e.is_string()) return kObjectives;
    const auto& id = e.get_ref<const std::string&>();
    // table.size() stands for "not found". Since seen is kept per table row, an id listed twice
    // fails on its second appearance.
    std::size_t row = table.size();
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].id == id) row = i;
    if (row == table.size() || seen[row]) return kObjectives;
    seen[row] = true;
  }
  return std::nullopt;
}

namespace {

MaybeMessage validate(const json& state, const std::vector<VoxelEdit>* edit_records) {
  // 1-3: an object of known keys at the current version.
  if (!state.is_object()) return kStateMissing;
  // Runs before the version test, so a state with both an unknown key and another version is
  // reported for the key.
  for (const auto& [key, value] : state.items())
    if (!is_state_key(key))
      return "Данные сохранения повреждены: неизвестное поле состояния «" + message_text(key) + "».";
  const json& version = at(state, "version");
  // An empty optional compares unequal to 7, so a missing or non-integer version fails here as
  // well.
  if (unsigned_value(version) != 7u) return kVersion;

  // 4-7: world, backpack and counters.
  if (!is_u32_count(at(state, "seed")) || !is_non_negative(at(state, "time"))) return kSeedTime;
  // Safe to dereference because is_u32_count has just passed. The terrain edits and the far
  // deposits are both judged against this seed.
  const u32 seed = *u32_value(at(state, "seed"));
  if (!check_inventory_value(at(state, "inventory"), true)) return kInventory;
  if (!counter_has_room(at(state, "next_building_id")) || !is_non_negative(at(state, "interact_cooldown")))
    return kService;
  if (!counter_has_room(at(state, "next_conveyor_id"))) return kConveyors;

  // 8-9: research and terrain edits.
  ResearchCheck research = check_research_value(state);
  if (research.error) return research.error;
  // With records given, the tree's own "voxel_edits" is not looked at, which lets a tree built
  // without its edits pass.
  if (auto e = edit_records ? check_edit_records(*edit_records, seed, kSixthMetreEdits)
                            : check_voxel_edits_value(state, seed))
    return e;

  // 10-11: player and camera.
  const json& player = at(state, "player");
  if (!has_exact_keys(player, {"x", "y", "z", "facing", "vy", "grounded"}) ||
      !all_f32_numbers(player, {"x", "y", "z", "facing", "vy"}) || !player["grounded"].is_boolean())
    return kPlayer;
  const json& camera = at(state, "camera");
  if (!has_exact_keys(camera, {"yaw", "pitch", "distance"}) || !all_f32_numbers(camera, {"yaw", "pitch", "distance"}))
    return kCamera;

  // 12-14: deposits, far deposits, buildings.
  if (auto e = check_nodes_value(state)) return e;
  // Must follow check_nodes_value: it reads the fields of each deposit without testing them again.
  if (auto e = check_far_deposits_value(state, seed)) return e;
  // The completed technologies go in because power_storage raises the battery limit of a
  // generator.
  BuildingsSummary buildings = check_buildings_value(state, research.completed);
  if (buildings.error) return buildings.error;
  // Like the belt counter, the building counter must lie ahead of every "b{N}" id, or the
  // next placement would repeat one.
  if (*unsigned_value(at(state, "next_building_id")) <= buildings.largest_number) return kService;

  // 15-16: statistics and launches.
  if (auto e = check_stats_value(state)) return e;
  // A cosmodrome may stand only once cosmonautics is completed, whether or not it has launched.
  if (buildings.cosmodromes > 0 && !research.completed.contains(TechId::cosmonautics)) return kBuildings;
  // The launch count must equal the number of cosmodromes whose progress is exactly 1: with two
  // built and one finished, only 1 is accepted.
  const json& launched = at(state, "stats")["satellites_launched"];
  if (!is_u32_count(launched) || *unsigned_value(launched) != buildings.launched) return kStats;

  // 17-19: belts, rover, objectives.
  if (auto e = check_conveyors_value(state, buildings.cells, buildings.cell_list)) return e;
  if (auto e = check_vehicle_value(state)) return e;
  if (auto e = check_objectives_value(state)) return e;
  return std::nullopt;
}

}  // namespace

MaybeMessage validate_state_value(const json& state) { return validate(state, nullptr); }

// The vector is only borrowed for the length of the call.
MaybeMessage validate_state_value(const json& state, const std::vector<VoxelEdit>& edits) {
  return validate(state, &edits);
}

}  // namespace korvan
