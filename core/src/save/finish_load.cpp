#include "save/finish_load.h"

#include "automation/power.h"
#include "research/research.h"

namespace korvan {

// A save need not list research progress for every technology: each missing one gets 0
// points. A building's grid connection is derived data that a file may get wrong, so it
// is recomputed.
void finish_loaded_state(GameState& s) {
  fill_research_progress(s.research);
  update_grid_connections(s);
}

}  // namespace korvan
