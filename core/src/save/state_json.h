// The JSON form of the game state: compact text for the save file, the same content as
// a value tree (checked before saving), and the typed read back into a GameState.
#pragma once

#include <string>

#include "engine/model/state.h"
#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// Appends the state as one compact JSON object, keys in declaration order. Cannot fail.
void write_state_json(const GameState& s, std::string& out);

// The same content as a tree (keys in the tree's byte order). Fails only for a state no
// file could hold: a text field that is not valid UTF-8, or an enum with no name.
SaveResult<JsonValue> state_to_json_value(const GameState& s);
SaveResult<JsonValue> node_to_json_value(const ResourceNodeState& node);
// The same with "voxel_edits" left an empty array, for checks that judge the edits as
// records (a played world holds hundreds of thousands); it fails as the full tree would.
SaveResult<JsonValue> state_to_json_value_without_edits(const GameState& s);

// Reads a state tree (object or array form of every record). The refusal texts name the
// offending value, e.g. "invalid type: floating point `3.0`, expected u32".
SaveResult<GameState> read_state_json(const JsonValue& v);

}  // namespace korvan
