// What the migration must have made of an old save's voxel edits, worked out afresh from the old
// file: metre edits split into 27 third-metre ones, third-metre edits into 8 sixth-metre ones, the pits
// the player dug kept open where the finer terrain rises above the old floor, and the result reduced
// to the cells that differ from the generated terrain. Also the pit check on the loaded world. The seed
// throughout is the running world's.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bot/report_check.h"
#include "engine/model/state.h"
#include "save/json_value.h"

namespace korvan::app {

// The grid an old save's edits are on, by its state version.
enum class OldEditGrid { Metre, Third, Sixth };
OldEditGrid old_edit_grid(std::uint64_t state_version);

// The old state's "voxel_edits" as written; a block name that is none of air, grass, dirt and stone
// adds a difference line and counts as air.
std::vector<VoxelEdit> parse_old_edits(const JsonValue* old_state, std::vector<std::string>& differences);

struct VoxelExpectation {
  std::vector<VoxelEdit> old_cells;    // the old edits on the 1/3 m grid (sixth-metre ones as they are)
  std::set<std::pair<i32, i32>> pits;  // 1/3 m columns whose top voxel was dug out
  std::vector<VoxelEdit> expected;     // the sixth-metre edits the loaded state must hold
};
VoxelExpectation expect_voxel_edits(const std::vector<VoxelEdit>& old_edits, OldEditGrid grid, u32 seed);

// The voxel check; passes when the loaded edits equal the expected ones.
ReportCheck voxel_edit_check(const std::string& label, OldEditGrid grid, std::size_t input_edits,
                             const VoxelExpectation& e, const GameState& loaded);
// Every cell the old air edits cover is air, and no dug column's ground stands above its old floor.
ReportCheck pit_check(OldEditGrid grid, const VoxelExpectation& e, const GameState& loaded, u32 seed);

}  // namespace korvan::app
