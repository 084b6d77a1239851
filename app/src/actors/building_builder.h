// The building model builder: the parts of one building's model, spawned below its root. It reads only
// the building's kind (which model) and id (copied into every marker); the root already stands at the
// building's place and turn.
#pragma once

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "world/assets.h"

namespace korvan::app {

// Queues the model's parts in table order, a pivot's parts right after it, and the status light last.
void spawn_building_model(ecs::ChildSpawner& children, const BuildingState& building, const Meshes3d& meshes,
                          const Mats& mats);

}  // namespace korvan::app
