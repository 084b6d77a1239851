#include "voxel/voxel_aim.h"

#include "voxel/voxel.h"

namespace korvan::app {
namespace {

std::array<float, 3> arr(glm::vec3 v) { return {v.x, v.y, v.z}; }

bool driving(const GameState& s) { return s.vehicle && s.vehicle->occupied; }

}  // namespace

glm::vec3 voxel_centre(i32 x, i32 y, i32 z) {
  return glm::vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(z) + 0.5f) / 6.0f;
}

ViewRay view_ray(const glm::mat4& camera_world) {
  ViewRay ray;
  ray.origin = glm::vec3(camera_world[3]);
  const glm::vec3 back = glm::vec3(camera_world[2]);  // the world image of the local z axis
  const float len2 = glm::dot(back, back);
  if (len2 > 1e-10f) ray.dir = -back / std::sqrt(len2);
  return ray;
}

AimState aim_along(const GameState& state, const ViewRay& ray) {
  const VoxelHit hit = raycast_voxels(state, arr(ray.origin), arr(ray.dir), kAimRange);
  bool near = false;
  if (hit.hit()) {
    const PlayerState& p = state.player;
    const glm::vec3 eye(p.x, p.y + kEyeHeight, p.z);
    near = glm::length(voxel_centre(hit.x, hit.y, hit.z) - eye) <= kAimReach;
  }
  AimState aim;
  aim.x = hit.x;
  aim.y = hit.y;
  aim.z = hit.z;
  aim.normal = hit.normal;
  aim.distance = hit.distance;
  aim.block = hit.block;
  aim.origin = arr(ray.origin);
  aim.dir = arr(ray.dir);
  aim.in_reach = near && !driving(state);
  return aim;
}

void update_voxel_aim(ecs::Res<Game> game,
                      ecs::Query<const ecs::Transform, ecs::Opt<const ecs::Parent>, ecs::With<MainCamera>> cameras,
                      ecs::Query<ecs::Entity, ecs::With<MainCamera>> marked,
                      ecs::Query<const ecs::GlobalTransform> globals, ecs::ResMut<AimState> aim) {
  if (marked.count() != 1) return;
  const auto camera = cameras.single();
  if (!camera) return;
  const auto& [local, parent] = *camera;
  glm::mat4 world = local.matrix();
  // A camera hung under another entity sits where that entity was last propagated.
  if (parent)
    if (const auto g = globals.get(parent->get())) world = std::get<0>(*g).matrix * world;
  *aim = aim_along(game->state, view_ray(world));
}

}  // namespace korvan::app
