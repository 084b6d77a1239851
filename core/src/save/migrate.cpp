#include "save/migrate.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include "engine/model/names.h"
#include "engine/new_game.h"
#include "save/state_json.h"
#include "save/value_checks.h"
#include "voxel/terrain_columns.h"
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

JsonValue edits_to_json(const std::vector<VoxelEdit>& edits) {
  json out = json::array();
  out.get_ref<json::array_t&>().reserve(edits.size());
  for (const VoxelEdit& e : edits)
    out.push_back(json{
        {"x", json_int(e.x)}, {"y", json_int(e.y)}, {"z", json_int(e.z)}, {"block", std::string(snake_name(e.block))}});
  return out;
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

namespace {

// The checked edits a regridding step starts from: those the step before left as records,
// or the tree's edit objects on the grid the save was written on.
MaybeMessage old_edits(json& state, u32 seed, const EditBounds& grid, MigratedEdits& edits,
                       std::vector<VoxelEdit>& out) {
  json* list = child(state, "voxel_edits");
  if (!list || !list->is_array()) return kEdits;
  if (edits.regridded) {
    if (auto e = check_edit_records(edits.edits, seed, grid)) return e;
    out = std::move(edits.edits);
    edits = MigratedEdits{};
    return std::nullopt;
  }
  return check_edit_list(*list, seed, grid, &out);
}

bool edit_before(const VoxelEdit& a, const VoxelEdit& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }

bool holds_voxel(const std::vector<VoxelEdit>& sorted, i32 x, i32 y, i32 z) {
  const VoxelEdit key{x, y, z, BlockKind::air};
  return std::binary_search(sorted.begin(), sorted.end(), key, edit_before);
}

// Hands `visit` the voxels of sorted coarse edits on a grid `factor` times finer, each with its
// edit's block, in order: the edits of one coarse x run together, and within them those of one
// y, so walking the fine x, then y, then z of each run visits the fine voxels in order. False
// as soon as `visit` is.
template <class Visit>
bool each_fine_voxel(const std::vector<VoxelEdit>& coarse, i32 factor, Visit&& visit) {
  for (std::size_t x_run = 0; x_run < coarse.size();) {
    std::size_t x_end = x_run;
    while (x_end < coarse.size() && coarse[x_end].x == coarse[x_run].x) ++x_end;
    for (i32 i = 0; i < factor; ++i) {
      const i32 fx = factor * coarse[x_run].x + i;
      for (std::size_t y_run = x_run; y_run < x_end;) {
        std::size_t y_end = y_run;
        while (y_end < x_end && coarse[y_end].y == coarse[y_run].y) ++y_end;
        for (i32 j = 0; j < factor; ++j) {
          const i32 fy = factor * coarse[y_run].y + j;
          for (std::size_t e = y_run; e < y_end; ++e)
            for (i32 k = 0; k < factor; ++k)
              if (!visit(VoxelEdit{fx, fy, factor * coarse[e].z + k, coarse[e].block})) return false;
        }
        y_run = y_end;
      }
    }
    x_run = x_end;
  }
  return true;
}

// The regridded edits: each coarse edit's block fills the factor³ voxels of its space on the
// finer grid, the openings (sorted, none inside a coarse edit) are air, and every voxel equal to
// the finer grid's untouched terrain is dropped. The result comes out sorted and unique. False as
// soon as there would be more than `most`, so the work stays bounded however many voxels the old
// edits stand for.
bool collect_regridded_edits(const std::vector<VoxelEdit>& coarse, i32 factor, const std::vector<VoxelEdit>& openings,
                             TerrainColumns& fine, std::size_t most, std::vector<VoxelEdit>& out) {
  const auto keep = [&](const VoxelEdit& e) {
    if (e.block == fine.base(e.x, e.y, e.z)) return true;
    if (out.size() == most) return false;
    out.push_back(e);
    return true;
  };
  const VoxelEdit* open = openings.data();  // the first opening not yet taken
  const VoxelEdit* const open_end = open + openings.size();
  const auto visit = [&](const VoxelEdit& e) {
    while (open != open_end && edit_before(*open, e))
      if (!keep(*open++)) return false;
    return keep(e);
  };
  if (!each_fine_voxel(coarse, factor, visit)) return false;
  while (open != open_end)
    if (!keep(*open++)) return false;
  return true;
}

// 1 m grid to 1/3 m grid: each metre voxel becomes the 27 voxels that fill its space.
bool metre_to_third(const std::vector<VoxelEdit>& metre, TerrainColumns& third, std::size_t most,
                    std::vector<VoxelEdit>& out) {
  return collect_regridded_edits(metre, 3, {}, third, most, out);
}

// 1/3 m grid to 1/6 m grid: each voxel becomes 8, and where the player dug out the top voxel
// of an untouched column the finer terrain, which may rise above the old surface there, is
// cleared so the opening stays open.
bool third_to_sixth(const std::vector<VoxelEdit>& old, TerrainColumns& third, TerrainColumns& sixth, std::size_t most,
                    std::vector<VoxelEdit>& result) {
  std::vector<std::pair<i32, i32>> dug;
  for (const VoxelEdit& e : old)
    if (e.block == BlockKind::air && static_cast<std::int64_t>(e.y) == std::int64_t{third.level(e.x, e.z)} - 1)
      dug.push_back({e.x, e.z});
  std::sort(dug.begin(), dug.end());
  dug.erase(std::unique(dug.begin(), dug.end()), dug.end());

  // Air only where the player left nothing: a block placed above the old surface stays.
  std::vector<VoxelEdit> openings;
  for (const auto& [x, z] : dug) {
    const i32 h = static_cast<i32>(third.level(x, z));
    for (i32 i = 0; i < 2; ++i)
      for (i32 k = 0; k < 2; ++k) {
        const i32 fx = 2 * x + i, fz = 2 * z + k;
        const i32 top = static_cast<i32>(sixth.level(fx, fz));
        for (i32 y = 2 * h; y < top; ++y) {
          if (holds_voxel(old, x, y / 2, z) || sixth.base(fx, y, fz) == BlockKind::air) continue;
          // Every opening is kept, so this many already passes the bound.
          if (openings.size() == most) return false;
          openings.push_back({fx, y, fz, BlockKind::air});
        }
      }
  }
  std::sort(openings.begin(), openings.end(), edit_before);
  return collect_regridded_edits(old, 2, openings, sixth, most, result);
}

// How many edits the upgrade makes of checked edits on the 1 m or the 1/3 m grid, however many
// that is. Both steps work within one coarse x (a coarse voxel's fine voxels, a dug column's
// clearing), so the edits are taken one x at a time, and no more than one x's worth is held.
std::size_t upgraded_edit_count(const std::vector<VoxelEdit>& old, VoxelGrid grid, u32 seed) {
  constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);
  TerrainColumns third(seed, VoxelGrid::third), sixth(seed, VoxelGrid::sixth);
  std::size_t total = 0;
  std::vector<VoxelEdit> slab, thirds, sixths;
  for (std::size_t begin = 0, end = 0; begin < old.size(); begin = end) {
    while (end < old.size() && old[end].x == old[begin].x) ++end;
    slab.assign(old.begin() + static_cast<std::ptrdiff_t>(begin), old.begin() + static_cast<std::ptrdiff_t>(end));
    thirds.clear();
    sixths.clear();
    if (grid == VoxelGrid::metre) metre_to_third(slab, third, kUnbounded, thirds);
    else thirds.swap(slab);
    third_to_sixth(thirds, third, sixth, kUnbounded, sixths);
    total += sixths.size();
  }
  return total;
}

// The refusal of an old save whose edits would pass the bound, with how far.
std::string too_many_edits(const std::vector<VoxelEdit>& old, VoxelGrid grid, u32 seed) {
  return "Не удалось мигрировать сохранение: обновлённый мир содержал бы больше правок вокселей, чем хранит игра (" +
         std::to_string(upgraded_edit_count(old, grid, seed)) + " при пределе " + std::to_string(kMaxMigratedEdits) +
         ").";
}

// The regridded edits stay records beside the tree until the last step writes them back.
void keep_as_records(json& state, MigratedEdits& edits, std::vector<VoxelEdit> result) {
  state["voxel_edits"] = json::array();
  edits.regridded = true;
  edits.edits = std::move(result);
}

MaybeMessage step_v3_v4(json& state, MigratedEdits& edits) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 3)) return std::nullopt;
  const u32 seed = edit_seed(state);
  std::vector<VoxelEdit> old;
  if (auto e = old_edits(state, seed, kMetreEdits, edits, old)) return e;
  TerrainColumns third(seed, VoxelGrid::third);
  std::vector<VoxelEdit> result;
  if (!metre_to_third(old, third, kMaxMigratedEdits, result)) return too_many_edits(old, VoxelGrid::metre, seed);
  keep_as_records(state, edits, std::move(result));
  state["version"] = count(4);
  return std::nullopt;
}

MaybeMessage step_v5_v6(json& state, MigratedEdits& edits) {
  if (!state.is_object()) return kStateMissing;
  if (!version_is(state, 5)) return std::nullopt;
  const u32 seed = edit_seed(state);
  std::vector<VoxelEdit> old;
  if (auto e = old_edits(state, seed, kThirdMetreEdits, edits, old)) return e;
  TerrainColumns third(seed, VoxelGrid::third), sixth(seed, VoxelGrid::sixth);
  std::vector<VoxelEdit> result;
  if (!third_to_sixth(old, third, sixth, kMaxMigratedEdits, result)) return too_many_edits(old, VoxelGrid::third, seed);
  keep_as_records(state, edits, std::move(result));
  state["version"] = count(6);
  return std::nullopt;
}

// A regridding step on the tree alone: its records go back into the tree as edit objects.
MaybeMessage in_tree(MaybeMessage (*step)(json&, MigratedEdits&), json& state) {
  MigratedEdits edits;
  if (auto e = step(state, edits)) return e;
  if (edits.regridded) state["voxel_edits"] = edits_to_json(edits.edits);
  return std::nullopt;
}

}  // namespace

MaybeMessage migrate_v3_v4(json& state) { return in_tree(step_v3_v4, state); }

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

MaybeMessage migrate_v5_v6(json& state) { return in_tree(step_v5_v6, state); }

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

namespace {

// The steps that leave the edits alone, in the shape of those that regrid them.
template <MaybeMessage (*Step)(json&)>
MaybeMessage keeps_edits(json& state, MigratedEdits&) {
  return Step(state);
}

}  // namespace

MaybeMessage migrate_state(json& state, MigratedEdits* edits) {
  if (!state.is_object()) return kStateMissing;
  const json* version = member(state, "version");
  const auto known = version ? unsigned_value(*version) : std::nullopt;
  if (!known) return std::nullopt;
  const u64 v = *known;
  if (v < 1 || v > 6) return std::nullopt;
  using Step = MaybeMessage (*)(json&, MigratedEdits&);
  constexpr Step kSteps[] = {
      keeps_edits<migrate_v1_v2>, keeps_edits<migrate_v2_v3>, step_v3_v4, keeps_edits<migrate_v4_v5>, step_v5_v6,
      keeps_edits<migrate_v6_v7>};
  MigratedEdits regridded;
  for (u64 from = v; from <= 6; ++from)
    if (auto e = kSteps[from - 1](state, regridded)) return e;
  if (edits) *edits = std::move(regridded);
  else if (regridded.regridded) state["voxel_edits"] = edits_to_json(regridded.edits);
  return std::nullopt;
}

}  // namespace korvan
