// Upgrading the "state" value of an old save (versions 1 to 6) to the current form, one
// version at a time, before the state is checked and read.
#pragma once

#include <vector>

#include "engine/model/ids.h"
#include "engine/model/state.h"
#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// The terrain edits of a save being upgraded. Moving old edits onto a finer grid makes up to
// 216 edits of each, so from that step on they are kept as records beside the tree, whose
// "voxel_edits" is then an empty array, rather than as one JSON object each.
struct MigratedEdits {
  bool regridded = false;  // `edits` stands for the tree's "voxel_edits"
  std::vector<VoxelEdit> edits;
};

// Runs the steps from the state's own "version" up to 7, in place. A state of any other
// version is left as it is for the state check to judge. Nothing, or the message of the
// first step that failed (the state may then be partly upgraded and must be dropped).
// Without `edits` the regridded edits are written back into the tree as edit objects.
MaybeMessage migrate_state(JsonValue& state, MigratedEdits* edits = nullptr);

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

// Edit objects in the save's form, in the order given.
JsonValue edits_to_json(const std::vector<VoxelEdit>& edits);

// The most edits an upgraded save may end up with, counted after the voxels equal to the
// finer terrain are dropped. A step stops as soon as its result passes the bound, so a small
// file cannot grow into millions of edits, and the work stays bounded by the file size; the
// refusal then counts, without holding them, how many edits the upgrade would have made.
inline constexpr std::size_t kMaxMigratedEdits = std::size_t{1} << 19;

}  // namespace korvan
