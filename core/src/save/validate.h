// The check of a state object before it is read (on loading) or written (on saving).
#pragma once

#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// Nothing when the state may be loaded, else the message of the first fault.
MaybeMessage validate_state_value(const JsonValue& state);

}  // namespace korvan
