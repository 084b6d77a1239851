// The player's terrain edits: well-formed, inside the world, strictly sorted and each a
// real difference from the generated terrain. Old saves are judged by the same rule on
// the grids they used.
#include <tuple>

#include "save/value_checks.h"
#include "voxel/voxel.h"

namespace korvan {

using nlohmann::json;

namespace {

// Each refusal has its own text, and a check returns the first that applies, so the order of the
// tests decides which one is shown.
const char* const kEdits = "Данные сохранения повреждены: правки вокселей.";
const char* const kEditShape = "Данные сохранения повреждены: описание правки вокселей.";
const char* const kEditGrass = "Данные сохранения повреждены: в правках вокселей недопустимый блок.";
const char* const kEditBounds = "Данные сохранения повреждены: правка вокселей вне границ мира.";
const char* const kEditOrder =
    "Данные сохранения повреждены: правки вокселей должны быть строго отсортированы без дублей.";
const char* const kEditBase = "Данные сохранения повреждены: правка вокселей совпадает с базовым блоком.";

}  // namespace

// Both ends of each range are inside the grid; the lowest y, 1, is fixed in EditChecker::next. The
// older grids are plain numbers, so changing the current grid's constants leaves the check of old
// saves alone. They fit the migration: metre voxel x 63 becomes third-metre 189 to 191, and y 23
// becomes 69 to 71.
const EditBounds kSixthMetreEdits{kGridMinXZ, kGridMaxXZ, kGridMaxY, VoxelGrid::sixth};
const EditBounds kThirdMetreEdits{-192, 191, 71, VoxelGrid::third};
const EditBounds kMetreEdits{-64, 63, 23, VoxelGrid::metre};

// Judges one edit against the last one passed in, so a checker serves a single list, fed in order.
// Bounds come before the terrain lookup, which is thus asked only about voxels inside the grid.
MaybeMessage EditChecker::next(const VoxelEdit& e) {
  if (e.block == BlockKind::grass) return kEditGrass;
  if (e.x < grid_.min_xz || e.x > grid_.max_xz || e.z < grid_.min_xz || e.z > grid_.max_xz || e.y < 1 ||
      e.y > grid_.max_y)
    return kEditBounds;
  // Compared by x, then y, then z: (1, 5, 9) may be followed by (1, 6, 0), but not by itself. The
  // migration's binary search and run grouping depend on this order.
  const auto key = std::tuple{e.x, e.y, e.z};
  if (previous_ && !(*previous_ < key)) return kEditOrder;
  previous_ = key;
  if (e.block == terrain_.base(e.x, e.y, e.z)) return kEditBase;
  return std::nullopt;
}

// Stops at the first bad edit; `out`, if given, then still holds the good ones appended before it.
MaybeMessage check_edit_list(const json& edits, u32 seed, const EditBounds& grid, std::vector<VoxelEdit>* out) {
  EditChecker checker(seed, grid);
  if (out) out->reserve(out->size() + edits.size());
  for (const auto& e : edits) {
    // Must stay ahead of the e["x"] lookups: indexing a const object by a missing key is undefined
    // in the library.
    if (!has_exact_keys(e, {"x", "y", "z", "block"})) return kEditShape;
    const auto x = i32_value(e["x"]), y = i32_value(e["y"]), z = i32_value(e["z"]);
    if (!x || !y || !z) return kEditShape;
    const auto block = enum_value<BlockKind>(e["block"]);
    if (!block) return kEditShape;
    const VoxelEdit edit{*x, *y, *z, *block};
    if (auto m = checker.next(edit)) return m;
    if (out) out->push_back(edit);
  }
  return std::nullopt;
}

MaybeMessage check_edit_records(const std::vector<VoxelEdit>& edits, u32 seed, const EditBounds& grid) {
  EditChecker checker(seed, grid);
  for (const VoxelEdit& e : edits) {
    // A block code with no name could never be written; the tree writer reports it first.
    if (snake_name(e.block).empty()) return kEditShape;
    if (auto m = checker.next(e)) return m;
  }
  return std::nullopt;
}

MaybeMessage check_voxel_edits_value(const json& state, u32 seed) {
  const json* edits = member(state, "voxel_edits");
  if (!edits || !edits->is_array()) return kEdits;
  return check_edit_list(*edits, seed, kSixthMetreEdits);
}

}  // namespace korvan
