// The player's terrain edits: well-formed, inside the world, strictly sorted and each a
// real difference from the generated terrain.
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

MaybeMessage check_voxel_edits_value(const json& state, u32 seed) {
  const json* edits = member(state, "voxel_edits");
  if (!edits || !edits->is_array()) return kEdits;
  std::optional<std::tuple<i32, i32, i32>> previous;
  for (const auto& e : *edits) {
    if (!has_exact_keys(e, {"x", "y", "z", "block"})) return kEditShape;
    const auto x = i32_value(e["x"]), y = i32_value(e["y"]), z = i32_value(e["z"]);
    if (!x || !y || !z || !e["block"].is_string()) return kEditShape;
    const auto& name = e["block"].get_ref<const std::string&>();
    if (name == "grass") return kEditGrass;
    const auto block = block_kind_from_name(name);
    if (!block) return kEditShape;
    if (*x < kGridMinXZ || *x > kGridMaxXZ || *z < kGridMinXZ || *z > kGridMaxXZ || *y < 1 || *y > kGridMaxY)
      return kEditBounds;
    const auto key = std::tuple{*x, *y, *z};
    if (previous && !(*previous < key)) return kEditOrder;
    previous = key;
    if (*block == base_block(seed, *x, *y, *z)) return kEditBase;
  }
  return std::nullopt;
}

}  // namespace korvan
