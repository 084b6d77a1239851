// Comparing game states the way the bot's save checks do: field by field in declaration order, floats
// exactly (a NaN makes two states differ), lists element by element after their lengths.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/model/state.h"

namespace korvan::app {

bool states_equal(const GameState& a, const GameState& b);
bool inventories_equal(const Inventory& a, const Inventory& b);
bool stats_equal(const GameStats& a, const GameStats& b);
bool vehicles_equal(const std::optional<VehicleState>& a, const std::optional<VehicleState>& b);
bool research_equal(const ResearchState& a, const ResearchState& b);

using VoxelEditRow = std::tuple<i32, i32, i32, std::string>;
// (x, y, z, block id) per edit, in the same order.
std::vector<VoxelEditRow> voxel_edit_rows(const std::vector<VoxelEdit>& edits);

}  // namespace korvan::app
