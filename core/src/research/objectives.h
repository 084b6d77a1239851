// The first-stage objectives and the satellite goal.
#pragma once

#include "engine/events.h"
#include "engine/state.h"

namespace korvan {

// Records every objective that has just become complete and reports it.
Events check_objectives(GameState& s);

}  // namespace korvan
