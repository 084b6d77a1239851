// Whether the JSON value of a saved state may be loaded: every record's keys and value
// classes, the ranges the game's rules keep, and the relations between sections. Pure: it
// changes nothing and reports the first fault it meets as one Russian sentence.
#pragma once

#include <vector>

#include "engine/model/state.h"
#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// Nothing when the state may be loaded, else the message of the first fault.
MaybeMessage validate_state_value(const JsonValue& state);
// The same with the terrain edits held as records beside the tree (a live state, an
// upgraded old save): they are judged in place of the tree's "voxel_edits", at its turn.
MaybeMessage validate_state_value(const JsonValue& state, const std::vector<VoxelEdit>& edits);

}  // namespace korvan
