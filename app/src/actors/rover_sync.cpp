/*
 * Compares the rover in the game state with the model roots that exist, and queues spawns and
 * despawns until they agree. A changed reset generation forces a rebuild even when a model is
 * already there.
 */
#include "actors/rover_sync.h"

#include "actors/rover_model.h"
#include "actors/turns.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// The height comes from the ground under x and z, not from the rover's own state.
void spawn_model(ecs::Commands& commands, const GameState& state, const VehicleState& v, const Meshes3d& meshes,
                 const Mats& mats) {
  const ecs::Transform root{{v.x, ground_height(state, v.x, v.z), v.z}, turn_y(v.yaw)};
  commands.spawn(ecs::Name{"VehicleRoot"}, VehicleRoot{}, root, ecs::Visibility::Inherited)
      .with_children([&](ecs::ChildSpawner& parts) { spawn_vehicle_parts(parts, meshes, mats); });
}

}  // namespace

void sync_vehicle(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                  ecs::Query<ecs::Entity, ecs::With<VehicleRoot>> roots, ecs::Res<WorldReset> reset,
                  ecs::Local<u32> seen_generation) {
  const GameState& state = game->state;
  const auto despawn_all = [&] { roots.each([&](ecs::Entity e) { commands.entity(e).despawn(); }); };
  // Commands apply in order, so the old model is gone before the new one appears.
  if (reset->generation != *seen_generation) {
    *seen_generation = reset->generation;
    // This branch must return before the check for empty roots: with no old model, that check
    // would still find none and queue a second one.
    despawn_all();
    if (state.vehicle) spawn_model(commands, state, *state.vehicle, *meshes, *mats);
    return;
  }
  if (!state.vehicle) {
    despawn_all();
    return;
  }
  if (roots.empty()) spawn_model(commands, state, *state.vehicle, *meshes, *mats);
}

}  // namespace korvan::app
