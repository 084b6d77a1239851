#include "save/migrate.h"

namespace korvan {

// The upgrade steps from versions 1 to 6 are not written yet: every state passes through
// unchanged, and the state check after it refuses anything that is not version 7.
MaybeMessage migrate_state(JsonValue&) { return std::nullopt; }

}  // namespace korvan
