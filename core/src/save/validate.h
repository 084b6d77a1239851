// Whether the JSON value of a saved state may be loaded: every record's keys and value
// classes, the ranges the game's rules keep, and the relations between sections. Pure: it
// changes nothing and reports the first fault it meets as one Russian sentence.
#pragma once

#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// Nothing when the state may be loaded, else the message of the first fault.
MaybeMessage validate_state_value(const JsonValue& state);

}  // namespace korvan
