#include "save/finish_load.h"

#include "automation/power.h"

namespace korvan {

// A building's grid connection is derived data that a file may get wrong, so it is
// recomputed. A save also need not list research progress for every technology; once
// the research module exists, its fill_research_progress(s.research) belongs here too,
// before the grid, and gives every missing technology 0 points.
void finish_loaded_state(GameState& s) { update_grid_connections(s); }

}  // namespace korvan
