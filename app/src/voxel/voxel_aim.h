// The aim: the first solid voxel on the camera's line of sight, published every frame in AimState for
// digging, placing, the block ghost, the HUD and the self-play driver.
#pragma once

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "shared/resources.h"
#include "voxel/voxel_resources.h"
#include "world/main_camera.h"

namespace korvan::app {

inline constexpr float kAimRange = 90.0f;    // metres the ray looks ahead
inline constexpr float kAimReach = 6.5001f;  // from the eye to the aimed voxel's centre
inline constexpr float kEyeHeight = 1.2f;    // above the player's feet

// The centre of voxel (x, y, z), in metres.
glm::vec3 voxel_centre(i32 x, i32 y, i32 z);

// The camera's view ray in the world: its position, and its local −Z axis (−Z when the transform
// squashes that axis to nothing).
struct ViewRay {
  glm::vec3 origin{0.0f};
  glm::vec3 dir{0.0f, 0.0f, -1.0f};
};
ViewRay view_ray(const glm::mat4& camera_world);

// The aim along that ray in this state.
AimState aim_along(const GameState& state, const ViewRay& ray);

// Casts from the camera as this frame draws it. It runs in Visuals after update_camera, and a root
// camera's Transform already is its world transform, so the aim matches the crosshair of the frame
// about to be drawn; GlobalTransform would still hold the previous frame's camera until the engine
// propagates after Update. With no camera or several, AimState keeps the previous frame's values.
void update_voxel_aim(ecs::Res<Game> game,
                      ecs::Query<const ecs::Transform, ecs::Opt<const ecs::Parent>, ecs::With<MainCamera>> cameras,
                      ecs::Query<ecs::Entity, ecs::With<MainCamera>> marked,
                      ecs::Query<const ecs::GlobalTransform> globals, ecs::ResMut<AimState> aim);

}  // namespace korvan::app
