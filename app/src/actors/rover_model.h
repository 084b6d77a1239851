// The rover's model: a root on the ground under the rover's centre with 29 parts below it (hull, cab,
// roll bar, cargo bed, antenna, bumper, lamps, six wheels with a hub and a spin marker each, two cargo
// boxes and the two headlight spot lights), 42 entities in all. It faces +Z, with the cargo bed at −Z.
// Built from the shared meshes and materials only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/rover_markers.h"
#include "ecs/ecs.h"
#include "world/assets.h"

namespace korvan::app {

inline constexpr float kHeadlightLumens = 85000;

// The headlight at x (−0.4 or 0.4) turned to shine at (1.375·x, 0.3, 14) from (x, 0.82, 1.02): nearly
// straight ahead, dipped a little and splayed a little outwards.
glm::quat headlight_rotation(float x);

// The 29 parts under `children`, in order; each wheel gets its hub and spin marker at once.
void spawn_vehicle_parts(ecs::ChildSpawner& children, const Meshes3d& meshes, const Mats& mats);

}  // namespace korvan::app
