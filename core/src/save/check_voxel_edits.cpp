// The player's terrain edits: well-formed, inside the world, strictly sorted and each a
// real difference from the generated terrain. Old saves are judged by the same rule on
// the grids they used.
#include <tuple>

#include "save/value_checks.h"
#include "voxel/voxel.h"

namespace korvan {

using nlohmann::json;

namespace {

const char* const kEdits = "Данные сохранения повреждены: правки вокселей.";
const char* const kEditShape = "Данные сохранения повреждены: описание правки вокселей.";
const char* const kEditGrass = "Данные сохранения повреждены: в правках вокселей недопустимый блок.";
const char* const kEditBounds = "Данные сохранения повреждены: правка вокселей вне границ мира.";
const char* const kEditOrder =
    "Данные сохранения повреждены: правки вокселей должны быть строго отсортированы без дублей.";
const char* const kEditBase = "Данные сохранения повреждены: правка вокселей совпадает с базовым блоком.";

}  // namespace

const EditBounds kSixthMetreEdits{kGridMinXZ, kGridMaxXZ, kGridMaxY, base_block};
const EditBounds kThirdMetreEdits{-192, 191, 71, base_block_v3};
const EditBounds kMetreEdits{-64, 63, 23, base_block_v1};

MaybeMessage check_edit_list(const json& edits, u32 seed, const EditBounds& grid, std::vector<VoxelEdit>* out) {
  std::optional<std::tuple<i32, i32, i32>> previous;
  if (out) out->reserve(out->size() + edits.size());
  for (const auto& e : edits) {
    if (!has_exact_keys(e, {"x", "y", "z", "block"})) return kEditShape;
    const auto x = i32_value(e["x"]), y = i32_value(e["y"]), z = i32_value(e["z"]);
    if (!x || !y || !z) return kEditShape;
    const auto block = enum_value<BlockKind>(e["block"]);
    if (!block) return kEditShape;
    if (*block == BlockKind::grass) return kEditGrass;
    if (*x < grid.min_xz || *x > grid.max_xz || *z < grid.min_xz || *z > grid.max_xz || *y < 1 || *y > grid.max_y)
      return kEditBounds;
    const auto key = std::tuple{*x, *y, *z};
    if (previous && !(*previous < key)) return kEditOrder;
    previous = key;
    if (*block == grid.base(seed, *x, *y, *z)) return kEditBase;
    if (out) out->push_back({*x, *y, *z, *block});
  }
  return std::nullopt;
}

MaybeMessage check_voxel_edits_value(const json& state, u32 seed) {
  const json* edits = member(state, "voxel_edits");
  if (!edits || !edits->is_array()) return kEdits;
  return check_edit_list(*edits, seed, kSixthMetreEdits);
}

}  // namespace korvan
