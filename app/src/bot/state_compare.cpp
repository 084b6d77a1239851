#include "bot/state_compare.h"

#include "engine/model/names.h"

namespace korvan::app {

// The core's records compare member by member in declaration order with the language's own equality,
// which is exactly this rule.
bool states_equal(const GameState& a, const GameState& b) { return a == b; }
bool inventories_equal(const Inventory& a, const Inventory& b) { return a == b; }
bool stats_equal(const GameStats& a, const GameStats& b) { return a == b; }
bool vehicles_equal(const std::optional<VehicleState>& a, const std::optional<VehicleState>& b) { return a == b; }
bool research_equal(const ResearchState& a, const ResearchState& b) { return a == b; }

std::vector<VoxelEditRow> voxel_edit_rows(const std::vector<VoxelEdit>& edits) {
  std::vector<VoxelEditRow> rows;
  rows.reserve(edits.size());
  for (const VoxelEdit& e : edits) rows.emplace_back(e.x, e.y, e.z, std::string(snake_name(e.block)));
  return rows;
}

}  // namespace korvan::app
