#include "save/validate.h"

namespace korvan {

// The section checks are not written yet: every state is accepted for now, and the typed
// read that follows on loading is the only guard.
MaybeMessage validate_state_value(const JsonValue&) { return std::nullopt; }

}  // namespace korvan
