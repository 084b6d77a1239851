// Upgrading the "state" value of an old save (versions 1 to 6) to the current form, one
// version at a time, before the state is checked and read.
#pragma once

#include <map>
#include <tuple>

#include "engine/ids.h"
#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// Runs the steps from the state's own "version" up to 7, in place. A state of any other
// version is left as it is for the state check to judge. Nothing, or the message of the
// first step that failed (the state may then be partly upgraded and must be dropped).
MaybeMessage migrate_state(JsonValue& state);

// The research section of a new game: nothing completed or current, 0.0 points each.
JsonValue default_research_value();

// The six steps, each from version n to n + 1; a state of another version is untouched.
MaybeMessage migrate_v1_v2(JsonValue& state);
MaybeMessage migrate_v2_v3(JsonValue& state);
MaybeMessage migrate_v3_v4(JsonValue& state);
MaybeMessage migrate_v4_v5(JsonValue& state);
MaybeMessage migrate_v5_v6(JsonValue& state);
MaybeMessage migrate_v6_v7(JsonValue& state);

// Adds 0 counts of the four crafted items to an inventory object that lacks them.
void add_crafted_item_keys(JsonValue& inventory);

// The voxel grids that old edits are moved onto.
enum class EditGrid : u8 { third, sixth };  // voxels of 1/3 m, of 1/6 m

using VoxelKey = std::tuple<i32, i32, i32>;  // (x, y, z)
using VoxelMap = std::map<VoxelKey, BlockKind>;

// Edit objects, in the map's order, for the entries that differ from the grid's terrain.
JsonValue collect_regridded_edits(const VoxelMap& voxels, u32 seed, EditGrid grid);

// The most edits a migrated save may end up with. Re-gridding multiplies edits (27 and
// then 8 finer voxels for each old one), so the bound is enforced before expanding:
// a small file must not grow into millions of values.
inline constexpr std::size_t kMaxMigratedEdits = std::size_t{1} << 19;

}  // namespace korvan
