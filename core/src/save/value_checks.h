// The vocabulary in which a saved state's JSON value is judged before anything is read
// from it: value classes, record shapes, item counts and the enum name parsers; and the
// four section checks (research, voxel edits, conveyors, rover) that the state check
// calls at fixed points of its order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/model/ids.h"
#include "engine/model/names.h"
#include "engine/model/state.h"
#include "save/json_value.h"
#include "save/result.h"
#include "voxel/terrain_columns.h"

namespace korvan {

using u64 = std::uint64_t;

// --- Numbers -------------------------------------------------------------------------

// The value of a JSON number in double precision (integers converted to the nearest
// double); none for anything that is not a number.
std::optional<double> number_value(const nlohmann::json& v);

// A double rounded to the nearest f32 exactly as the typed read stores it: magnitudes
// past the f32 range round to the largest f32 while they are nearer to it than to the
// next power of two, else to an infinity. Never undefined behaviour.
float narrow_to_f32(double d);

// The value a number field will hold once it is stored as f32, widened again; none when
// the value is not a number or would not be finite as f32. Every range rule on an f32
// field is judged on this value, so a save is judged as it will be kept.
std::optional<double> f32_value(const nlohmann::json& v);

bool is_f32_number(const nlohmann::json& v);
bool is_non_negative(const nlohmann::json& v);  // f32, >= 0 (-0.0 counts as 0)
bool is_positive(const nlohmann::json& v);      // f32, > 0
bool is_fraction(const nlohmann::json& v);      // f32, 0 to 1.000001
bool is_u32_count(const nlohmann::json& v);     // unsigned integer literal <= 4294967295
bool is_id_counter(const nlohmann::json& v);    // u32 count >= 1
bool is_boolean(const nlohmann::json& v);
bool is_text(const nlohmann::json& v);

// An unsigned integer: a literal without minus sign, fraction or exponent (a tree built
// in code may hold it as a signed integer of non-negative value; that counts the same).
std::optional<u64> unsigned_value(const nlohmann::json& v);
// An integer literal (no fraction or exponent) that fits in i32.
std::optional<i32> i32_value(const nlohmann::json& v);
// A u32 count's value.
std::optional<u32> u32_value(const nlohmann::json& v);

// --- Records -------------------------------------------------------------------------

// The member of an object, or null when the value is no object or lacks the key.
const nlohmann::json* member(const nlohmann::json& obj, std::string_view key);

// Exactly these keys: nothing missing, nothing extra; byte-exact.
bool has_exact_keys(const nlohmann::json& obj, std::initializer_list<std::string_view> keys);
// Every listed key is present and of the class; stops at the first failing key.
bool all_f32_numbers(const nlohmann::json& obj, std::initializer_list<std::string_view> keys);
bool all_u32_counts(const nlohmann::json& obj, std::initializer_list<std::string_view> keys);

// An object keyed by item names only, every value a u32 count; strict mode needs all
// eleven items.
bool check_inventory_value(const nlohmann::json& v, bool strict);
// Sum of the unsigned-integer item counts in 64 bits (eleven u32 counts cannot overflow).
u64 inventory_value_total(const nlohmann::json& v);

// --- Names ---------------------------------------------------------------------------

std::optional<ResourceId> item_from_name(std::string_view s);
std::optional<OreKind> ore_kind_from_name(std::string_view s);
std::optional<BuildingType> building_type_from_name(std::string_view s);
std::optional<RecipeId> recipe_from_name(std::string_view s);
std::optional<AssemblyRecipeId> assembly_recipe_from_name(std::string_view s);
std::optional<TechId> tech_from_name(std::string_view s);
std::optional<BlockKind> block_kind_from_name(std::string_view s);
std::optional<Dir> dir_from_name(std::string_view s);

// The same parsers over a JSON value: none unless it is a string naming a value.
template <class E>
std::optional<E> enum_value(const nlohmann::json& v) {
  if (!v.is_string()) return std::nullopt;
  return parse_name<E>(v.get_ref<const std::string&>());
}

// Some element is an object whose "id" is a string that is_wild_id.
bool has_far_deposit(const nlohmann::json& nodes);

// "{prefix}{digits}" with digits only: its number, none when the form differs or the
// number does not fit in 64 bits. Leading zeros are allowed.
std::optional<u64> numbered_id(std::string_view id, char prefix);

// --- Section checks --------------------------------------------------------------------

// The 1 m tile of a building centre.
struct Cell {
  i32 x = 0, z = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
struct CellHash {
  std::size_t operator()(const Cell& c) const noexcept {
    return std::hash<u64>{}((static_cast<u64>(static_cast<std::uint32_t>(c.x)) << 32) |
                            static_cast<std::uint32_t>(c.z));
  }
};
using CellSet = std::unordered_set<Cell, CellHash>;

struct BuildingCell {
  Cell cell;
  BuildingType kind = BuildingType::generator;
};

struct ResearchCheck {
  std::set<TechId> completed;
  MaybeMessage error;
};

ResearchCheck check_research_value(const nlohmann::json& state);

// The voxel grid a list of terrain edits lies on: its bounds and its untouched terrain.
struct EditBounds {
  i32 min_xz, max_xz, max_y;  // y runs from 1 (the bottom row is never edited)
  VoxelGrid grid;
};
// Edits of the current grid and of the grids old saves used.
extern const EditBounds kSixthMetreEdits, kThirdMetreEdits, kMetreEdits;

// The checks of one edit after another that need no JSON: a block other than grass, inside
// the grid, strictly after the edit before and unlike the untouched terrain (each column's
// terrain is sampled once).
class EditChecker {
 public:
  EditChecker(u32 seed, const EditBounds& grid) : grid_(grid), terrain_(seed, grid.grid) {}
  MaybeMessage next(const VoxelEdit& e);

 private:
  EditBounds grid_;
  TerrainColumns terrain_;
  std::optional<std::tuple<i32, i32, i32>> previous_;
};

// Checks an array of edit objects edit by edit: well-formed, then as EditChecker does. The
// first fault's message; on success the edits are appended to `out` when it is given.
MaybeMessage check_edit_list(const nlohmann::json& edits, u32 seed, const EditBounds& grid,
                             std::vector<VoxelEdit>* out = nullptr);
// The same rules for edits held as records (a live state, an upgraded old save).
MaybeMessage check_edit_records(const std::vector<VoxelEdit>& edits, u32 seed, const EditBounds& grid);
MaybeMessage check_voxel_edits_value(const nlohmann::json& state, u32 seed);
MaybeMessage check_conveyors_value(const nlohmann::json& state, const CellSet& building_cells,
                                   const std::vector<BuildingCell>& building_list);
MaybeMessage check_vehicle_value(const nlohmann::json& state);

}  // namespace korvan
