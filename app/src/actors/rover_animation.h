// The rover model on the move: the body stands on the voxel ground under it, bobs a little at speed,
// lies along the slope (pitch and roll eased towards the ground's angles), turns its wheels and throws
// dust behind it when it drives fast. A second system switches the headlights and their lenses, shows
// the cargo boxes as the hold fills, and hides the player's model while the player drives.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/actor_components.h"
#include "actors/actor_resources.h"
#include "actors/rover_markers.h"
#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "render/ecs_components.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// The ground under the rover: its centre, 0.95 m ahead and behind, 0.7 m to either side.
struct RoverGround {
  float centre = 0, front = 0, rear = 0, minus_x = 0, plus_x = 0;
};
RoverGround rover_ground(const GameState& state, const VehicleState& rover);

// The angles that lay the body along that ground: pitch = atan((rear − front) / 1.9), which lifts the
// front when the ground ahead is higher, and roll = atan((+x side − −x side) / 1.4), which lifts the
// side whose ground is higher.
struct BodyAngles {
  float pitch = 0, roll = 0;
};
BodyAngles ground_angles(const RoverGround& ground);

// Eases pitch and roll towards the ground's angles (within ±0.32 and ±0.28 rad) and turns the wheels,
// with the frame step `dt` already clamped to [0, 0.05] s. The first call after the rover appears takes
// the angles as they are.
void advance_vehicle_anim(VehicleAnim& anim, const VehicleState& rover, const RoverGround& ground, float dt);

// Turned by yaw about +Y, then pitched about its own +X, then rolled about its own +Z.
glm::quat rover_rotation(float yaw, float pitch, float roll);

// Throws one pair of dust puffs behind the trailing and the middle wheels when the dust credit allows.
// `elapsed` seeds them, so a puff looks the same whenever the same moment comes again.
void throw_rover_dust(ecs::Commands& commands, const Meshes3d& meshes, const Mats& mats, VehicleAnim& anim,
                      const VehicleState& rover, float ground, float dt, float elapsed);

void animate_vehicle(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                     ecs::ResMut<VehicleAnim> anim, ecs::Commands commands,
                     ecs::Query<ecs::Transform, ecs::With<VehicleRoot>, ecs::Without<VehicleWheel>> roots,
                     ecs::Query<const VehicleWheel, ecs::Transform, ecs::Without<VehicleRoot>> wheels);

// Headlights lit (85000 lm, shown, glowing lenses) while the rover has its lights on and charge in its
// battery; box 0 shows from one item of cargo, box 1 from 31; the player's model hides while seated.
// Visibilities and lens materials are written only when they change.
void animate_vehicle_agents(
    ecs::Res<Game> game, ecs::Res<Mats> mats,
    ecs::Query<render::SpotLight, ecs::Visibility, ecs::With<VehicleHeadlight>> headlights,
    ecs::Query<render::MeshMaterial3d, ecs::With<VehicleLens>> lenses,
    ecs::Query<const VehicleCargoBox, ecs::Visibility, ecs::Without<VehicleHeadlight>> boxes,
    ecs::Query<ecs::Visibility, ecs::With<PlayerRoot>, ecs::Without<VehicleHeadlight>, ecs::Without<VehicleCargoBox>>
        players);

}  // namespace korvan::app
