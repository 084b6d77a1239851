#include "save/finish_load.h"

namespace korvan {

// A save does not have to list research progress for every technology, and the
// buildings' grid connections are derived data that a file may get wrong. Once the
// research and power modules exist, this fills the missing technologies with 0 points
// (fill_research_progress on s.research) and recomputes every building's connection
// (update_grid_connections on s). Until then a loaded state is returned as read.
void finish_loaded_state(GameState& s) { (void)s; }

}  // namespace korvan
