#include "save/migrate.h"

#include <limits>
#include <set>
#include <utility>

#include "engine/names.h"
#include "engine/new_game.h"
#include "save/state_json.h"
#include "save/value_checks.h"
#include "voxel/voxel.h"

namespace korvan {

using nlohmann::json;

namespace {

const char* const kStateMissing = "Данные сохранения повреждены: состояние мира отсутствует.";
const char* const kEdits = "Данные сохранения повреждены: правки вокселей.";
const char* const kNoSeedOrNodes =
    "Не удалось мигрировать сохранение: отсутствуют seed или nodes для передовых залежей.";

// Counts and versions are stored as the parser would read them back: unsigned literals.
json count(u64 n) { return json_uint(n); }

void add_key(json& obj, const char* key, json value) {
  if (obj.is_object() && !obj.contains(key)) obj[key] = std::move(value);
}

json* child(json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

bool version_is(const json& state, u64 v) {
  const json* version = member(state, "version");
  return version && unsigned_value(*version) == v;
}

// Non-negative integer seeds are taken modulo 2^32; anything else reads as 0.
u32 edit_seed(const json& state) {
  const json* s = member(state, "seed");
  if (const auto n = s ? unsigned_value(*s) : std::nullopt) return static_cast<u32>(*n);
  return 0;
}

}  // namespace

json default_research_value() {
  json progress = json::object();
  for (TechId t : kAllTechs) progress[std::string(snake_name(t))] = 0.0;
  return json{{"completed", json::array()}, {"current", nullptr}, {"progress", std::move(progress)}};
}

void add_crafted_item_keys(json& inventory) {
  for (const char* item : {"iron_plate", "copper_wire", "gear", "circuit"}) add_key(inventory, item, count(0));
}

json collect_regridded_edits(const VoxelMap& voxels, u32 seed, EditGrid grid) {
  json edits = json::array();
  for (const auto& [key, block] : voxels) {
    const auto [x, y, z] = key;
    const BlockKind untouched = grid == EditGrid::third ? base_block_v3(seed, x, y, z) : base_block(seed, x, y, z);
    if (block == untouched) continue;
    edits.push_back(json{{"x", json_int(x)}, {"y", json_int(y)}, {"z", json_int(z)},
                         {"block", std::string(snake_name(block))}});
  }
  return edits;
}

MaybeMessage migrate_v1_v2(json& state) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 1)) return std::nullopt;
  add_key(state, "voxel_edits", json::array());
  if (json* inv = child(state, "inventory")) add_key(*inv, "soil", count(0));
  if (json* stats = child(state, "stats")) {
    if (json* g = child(*stats, "gathered")) add_key(*g, "soil", count(0));
    if (json* p = child(*stats, "produced")) add_key(*p, "soil", count(0));
  }
  state["version"] = count(2);
  return std::nullopt;
}

MaybeMessage migrate_v2_v3(json& state) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 2)) return std::nullopt;
  if (json* inv = child(state, "inventory")) add_crafted_item_keys(*inv);
  if (json* stats = child(state, "stats"); stats && stats->is_object()) {
    if (json* g = child(*stats, "gathered")) add_crafted_item_keys(*g);
    if (json* p = child(*stats, "produced")) add_crafted_item_keys(*p);
    if (json* placed = child(*stats, "buildings_placed"))
      for (const char* kind : {"assembler", "auto_miner", "storage"}) add_key(*placed, kind, count(0));
    add_key(*stats, "conveyors_placed", count(0));
  }
  if (json* buildings = child(state, "buildings"); buildings && buildings->is_array()) {
    for (json& b : *buildings) {
      if (!b.is_object()) continue;
      if (json* in = child(b, "input")) add_crafted_item_keys(*in);
      if (json* out = child(b, "output")) add_crafted_item_keys(*out);
      add_key(b, "assembly_recipe", nullptr);
    }
  }
  add_key(state, "conveyors", json::array());
  add_key(state, "next_conveyor_id", count(1));
  state["version"] = count(3);
  return std::nullopt;
}

MaybeMessage migrate_v3_v4(json& state) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 3)) return std::nullopt;
  const u32 seed = edit_seed(state);
  json* edits = child(state, "voxel_edits");
  if (!edits || !edits->is_array()) return kEdits;
  std::vector<VoxelEdit> old;
  if (auto e = check_edit_list(*edits, seed, kMetreEdits, &old)) return e;
  // Each metre voxel becomes 27 voxels here and each of those 8 in the next step.
  if (old.size() > kMaxMigratedEdits / (27 * 8)) return kEdits;

  VoxelMap voxels;
  for (const VoxelEdit& e : old)
    for (i32 i = 0; i < 3; ++i)
      for (i32 j = 0; j < 3; ++j)
        for (i32 k = 0; k < 3; ++k) voxels[{3 * e.x + i, 3 * e.y + j, 3 * e.z + k}] = e.block;
  *edits = collect_regridded_edits(voxels, seed, EditGrid::third);
  state["version"] = count(4);
  return std::nullopt;
}

MaybeMessage migrate_v4_v5(json& state) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 4)) return std::nullopt;
  add_key(state, "research", default_research_value());
  if (json* stats = child(state, "stats"); stats && stats->is_object()) {
    add_key(*stats, "satellites_launched", count(0));
    if (json* placed = child(*stats, "buildings_placed"))
      for (const char* kind : {"lab", "cosmodrome"}) add_key(*placed, kind, count(0));
  }
  if (json* buildings = child(state, "buildings"); buildings && buildings->is_array())
    for (json& b : *buildings) add_key(b, "launch_started", false);
  state["version"] = count(5);
  return std::nullopt;
}

MaybeMessage migrate_v5_v6(json& state) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 5)) return std::nullopt;
  const u32 seed = edit_seed(state);
  json* edits = child(state, "voxel_edits");
  if (!edits || !edits->is_array()) return kEdits;
  std::vector<VoxelEdit> old;
  if (auto e = check_edit_list(*edits, seed, kThirdMetreEdits, &old)) return e;

  // Columns whose top voxel the player dug out: the finer terrain may rise above the old
  // surface there, and the opening must stay open.
  std::set<std::pair<i32, i32>> dug;
  for (const VoxelEdit& e : old) {
    const auto level = static_cast<std::int64_t>(surface_level_v3(seed, e.x, e.z));
    if (e.block == BlockKind::air && e.y == level - 1) dug.insert({e.x, e.z});
  }

  struct Clearing {
    i32 x, z, from, to;  // fine column, air for from <= y < to
  };
  std::vector<Clearing> clearings;
  std::size_t extra = 0;
  for (const auto& [x, z] : dug) {
    const i32 h = static_cast<i32>(surface_level_v3(seed, x, z));
    for (i32 i = 0; i < 2; ++i)
      for (i32 k = 0; k < 2; ++k) {
        const i32 fx = 2 * x + i, fz = 2 * z + k;
        const i32 s = static_cast<i32>(surface_level(seed, fx, fz));
        if (s > 2 * h) {
          clearings.push_back({fx, fz, 2 * h, s});
          extra += static_cast<std::size_t>(s - 2 * h);
        }
      }
  }
  if (old.size() > kMaxMigratedEdits / 8 || old.size() * 8 + extra > kMaxMigratedEdits) return kEdits;

  VoxelMap voxels;
  for (const VoxelEdit& e : old)
    for (i32 i = 0; i < 2; ++i)
      for (i32 j = 0; j < 2; ++j)
        for (i32 k = 0; k < 2; ++k) voxels[{2 * e.x + i, 2 * e.y + j, 2 * e.z + k}] = e.block;
  // Air only where the player left nothing: a block placed above the old surface stays.
  for (const Clearing& c : clearings)
    for (i32 y = c.from; y < c.to; ++y) voxels.try_emplace({c.x, y, c.z}, BlockKind::air);
  *edits = collect_regridded_edits(voxels, seed, EditGrid::sixth);
  state["version"] = count(6);
  return std::nullopt;
}

MaybeMessage migrate_v6_v7(json& state) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 6)) return std::nullopt;
  const json* seed_value = member(state, "seed");
  const auto seed = seed_value ? u32_value(*seed_value) : std::nullopt;
  json* nodes = child(state, "nodes");
  if (!seed || !nodes || !nodes->is_array()) return kNoSeedOrNodes;
  const std::vector<ResourceNodeState> far = wild_nodes(*seed);
  add_key(state, "vehicle", nullptr);
  for (const ResourceNodeState& n : far) {
    bool present = false;
    for (const json& saved : *nodes) {
      const json* id = member(saved, "id");
      if (id && id->is_string() && id->get_ref<const std::string&>() == n.id) {
        present = true;
        break;
      }
    }
    if (present) continue;
    SaveResult<JsonValue> value = node_to_json_value(n);
    if (!value.ok()) return "Не удалось мигрировать сохранение: передовые залежи: " + value.error();
    nodes->push_back(std::move(value.value()));
  }
  // Older writers left out a smelter's recipe when none was running; the current form
  // always holds the key, so it is supplied as none rather than refusing the save.
  if (json* buildings = child(state, "buildings"); buildings && buildings->is_array())
    for (json& b : *buildings) add_key(b, "active_recipe", nullptr);
  state["version"] = count(7);
  return std::nullopt;
}

MaybeMessage migrate_state(json& state) {
  if (!state.is_object()) return kStateMissing;
  const json* version = member(state, "version");
  const auto known = version ? unsigned_value(*version) : std::nullopt;
  if (!known) return std::nullopt;
  const u64 v = *known;
  if (v < 1 || v > 6) return std::nullopt;
  using Step = MaybeMessage (*)(json&);
  constexpr Step kSteps[] = {migrate_v1_v2, migrate_v2_v3, migrate_v3_v4, migrate_v4_v5, migrate_v5_v6, migrate_v6_v7};
  for (u64 from = v; from <= 6; ++from)
    if (auto e = kSteps[from - 1](state)) return e;
  return std::nullopt;
}

}  // namespace korvan
