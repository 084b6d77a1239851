#include "research/objectives.h"

namespace korvan {

// Placeholder until the objective rules land: nothing completes yet.
Events check_objectives(GameState&) { return {}; }

}  // namespace korvan
