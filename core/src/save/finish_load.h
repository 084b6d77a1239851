// Repairs the derived parts of a state that has just been read from a save.
#pragma once

#include "engine/state.h"

namespace korvan {

void finish_loaded_state(GameState& s);

}  // namespace korvan
