// The third-person camera: it orbits a pivot over the player's right shoulder at the state's yaw, pitch
// and distance, rises over terrain that would hide the player, follows smoothly (jumping only when far
// behind), and shakes after big events.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/actor_components.h"
#include "actors/actor_resources.h"
#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "shared/resources.h"
#include "world/main_camera.h"

namespace korvan::app {

// The point `pivot` + dist along the orbit (yaw, pitch), raised until the line of sight from the pivot
// clears the terrain by 0.55 m and the point itself stands 0.85 m above the ground under it.
glm::vec3 resolve_camera_point(const GameState& state, glm::vec3 pivot, float yaw, float pitch, float dist);

struct CameraPose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

// One frame of the rig: eases the pivot and the position, keeps the camera above the ground, lets the
// shake decay; returns where the camera goes, shake included. `dt` is clamped to [0.0001, 0.05] s.
CameraPose advance_camera(CameraRig& rig, const GameState& state, float dt, float elapsed);

// Update, Visuals set, before update_voxel_aim. The rig moves every frame; the camera only when there
// is exactly one.
void update_camera(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::ResMut<CameraRig> rig,
                   ecs::Query<ecs::Transform, ecs::With<MainCamera>, ecs::Without<PlayerRoot>> cameras);

}  // namespace korvan::app
