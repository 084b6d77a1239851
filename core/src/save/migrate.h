// Upgrading the state object of an older save to the current version, in place.
#pragma once

#include "save/json_value.h"
#include "save/result.h"

namespace korvan {

// Nothing on success, else the message that ends the load.
MaybeMessage migrate_state(JsonValue& state);

}  // namespace korvan
