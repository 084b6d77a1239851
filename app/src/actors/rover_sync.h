// Keeps exactly one rover model while the game has a rover, and none without. After a load the old model
// goes and the loaded rover's is built in the same frame, standing where the loaded rover stands.
#pragma once

#include "actors/rover_markers.h"
#include "ecs/ecs.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// A new model's root: on the ground under the rover, turned by its yaw. From then on the animation
// places it every frame.
void sync_vehicle(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                  ecs::Query<ecs::Entity, ecs::With<VehicleRoot>> roots, ecs::Res<WorldReset> reset,
                  ecs::Local<u32> seen_generation);

}  // namespace korvan::app
