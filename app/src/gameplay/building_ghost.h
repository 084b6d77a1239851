// Where the building in hand would go if placed now, and whether the core would take it there.
#pragma once

#include "ecs/ecs.h"
#include "shared/resources.h"

namespace korvan::app {

inline constexpr float kGhostReach = 4.3f;  // metres ahead along the camera's view

// The same spot, snapping and yaw that placing the building uses.
void update_ghost_info(GhostInfo& ghost, const Selection& selection, const GameState& state);

void update_ghost(ecs::Res<Selection> selection, ecs::Res<Game> game, ecs::ResMut<GhostInfo> ghost);

}  // namespace korvan::app
