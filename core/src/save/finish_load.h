// Repairs the derived parts of a state that has just been read from a save: the grid
// connections, and 0 research points for every technology the file leaves out.
#pragma once

#include "engine/model/state.h"

namespace korvan {

void finish_loaded_state(GameState& s);

}  // namespace korvan
