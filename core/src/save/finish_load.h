// Repairs the derived parts of a state that has just been read from a save: the grid
// connections now, and the research points of unlisted technologies once research exists.
#pragma once

#include "engine/state.h"

namespace korvan {

void finish_loaded_state(GameState& s);

}  // namespace korvan
