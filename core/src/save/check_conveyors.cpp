// The belts: each tile well-formed and inside the building area, no two on one tile or on
// a building, the id counter ahead of every "c{N}", and every belt handing its items to a
// belt of its own direction or to a building that takes them.
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "automation/conveyors.h"
#include "save/value_checks.h"

namespace korvan {

using nlohmann::json;

namespace {

const char* const kConveyorFault = "Данные сохранения повреждены: конвейеры.";

// What the second pass needs of a belt. Hand-overs are judged only once all tiles are known, since
// a belt may feed one listed after it.
struct Belt {
  Cell tile;
  Dir dir;
};

// North lowers z and east raises x: from (3, 5) north leads to (3, 4).
Cell ahead(const Belt& b) {
  // Tiles lie within -64..63, so one step never leaves i32.
  switch (b.dir) {
    case Dir::north: return {b.tile.x, b.tile.z - 1};
    case Dir::east: return {b.tile.x + 1, b.tile.z};
    case Dir::south: return {b.tile.x, b.tile.z + 1};
    case Dir::west: return {b.tile.x - 1, b.tile.z};
  }
  return b.tile;
}

// Items must be listed by rising progress, at most four, with at least 0.249 between neighbours.
// Progress 0, 0.25, 0.5, 0.75 passes; 0.5 followed by 0.25 fails because the difference is
// negative.
bool items_ok(const json& items) {
  if (!items.is_array() || items.size() > 4) return false;
  std::optional<double> previous;
  for (const auto& item : items) {
    // Must come before the lookups below: operator[] on a const json object requires the key to
    // exist.
    if (!has_exact_keys(item, {"resource", "progress"})) return false;
    if (!enum_value<ResourceId>(item["resource"])) return false;
    const auto p = f32_value(item["progress"]);
    if (!p || !(*p >= 0.0 && *p <= 1.0)) return false;
    if (previous && !(*p - *previous >= 0.249)) return false;
    previous = p;
  }
  return true;
}

std::optional<i32> tile_coordinate(const json& v) {
  const auto n = i32_value(v);
  if (!n || *n < -64 || *n > 63) return std::nullopt;
  return n;
}

}  // namespace

MaybeMessage check_conveyors_value(const json& state, const CellSet& building_cells,
                                   const std::vector<BuildingCell>& building_list) {
  const json* conveyors = member(state, "conveyors");
  if (!conveyors || !conveyors->is_array()) return kConveyorFault;

  std::unordered_set<std::string> ids;
  CellSet tiles;
  std::vector<Belt> belts;
  belts.reserve(conveyors->size());
  u64 largest = 0;
  for (const auto& c : *conveyors) {
    if (!has_exact_keys(c, {"id", "tx", "tz", "dir", "items", "created_at"})) return kConveyorFault;
    const json& id = c["id"];
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) return kConveyorFault;
    const auto& id_text = id.get_ref<const std::string&>();
    if (!ids.insert(id_text).second) return kConveyorFault;
    // An id of another form is accepted but has no say in the counter check below.
    if (const auto n = numbered_id(id_text, 'c')) largest = std::max(largest, *n);

    const auto tx = tile_coordinate(c["tx"]), tz = tile_coordinate(c["tz"]);
    if (!tx || !tz) return kConveyorFault;
    const float cx = static_cast<float>(*tx) + 0.5f, cz = static_cast<float>(*tz) + 0.5f;
    // Measured from the tile's centre. Tile (27, 26) lies about 38.19 from the origin and passes;
    // (27, 27) lies about 38.89 away and is refused.
    if (std::hypot(static_cast<double>(cx), static_cast<double>(cz)) > 38.79) return kConveyorFault;

    const auto dir = enum_value<Dir>(c["dir"]);
    if (!dir) return kConveyorFault;
    if (!is_non_negative(c["created_at"])) return kConveyorFault;
    if (!items_ok(c["items"])) return kConveyorFault;

    const Cell tile{*tx, *tz};
    // Inserting doubles as the test for two belts on one tile, and it leaves the complete set of
    // tiles for the second pass.
    if (building_cells.contains(tile) || !tiles.insert(tile).second) return kConveyorFault;
    belts.push_back({tile, *dir});
  }

  const json* next = member(state, "next_conveyor_id");
  const auto next_id = next ? unsigned_value(*next) : std::nullopt;
  // The counter must be strictly above the largest number in use, or the next belt could repeat an
  // id. With no numbered belts it must still be at least 1.
  if (!next_id || *next_id <= largest) return kConveyorFault;

  for (const Belt& b : belts) {
    const Cell a = ahead(b);
    if (tiles.contains(a)) {
      for (const Belt& other : belts)
        if (other.tile == a) {
          // Corners and head-on pairs both fail here. Tiles are unique by now, so the first match
          // is the only one.
          if (other.dir != b.dir) return kConveyorFault;
          break;
        }
      continue;
    }
    // A belt may end on open ground.
    if (!building_cells.contains(a)) continue;
    for (const BuildingCell& bc : building_list)
      if (bc.cell == a) {
        // The cell set only tells that a tile is taken; the list supplies the kind of building
        // that has to accept the items.
        if (!takes_from_belt(bc.kind)) return kConveyorFault;
        break;
      }
  }
  return std::nullopt;
}

}  // namespace korvan
