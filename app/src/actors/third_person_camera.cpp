#include "actors/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "voxel/voxel.h"
#include "world/look_along.h"

namespace korvan::app {
namespace {

constexpr float kPivotHeight = 1.5f;  // above the feet
constexpr float kShoulder = 0.9f;     // to the right, as seen from the camera
constexpr float kLookAbovePivot = 0.38f;
constexpr float kSightClearance = 0.55f;   // of the line of sight over the terrain
constexpr float kCameraClearance = 0.85f;  // of the resolved point over the ground beneath it
constexpr float kFloorClearance = 0.8f;    // of the eased camera over the ground beneath it
constexpr float kSnapDistance = 32.0f;
constexpr float kShakeDecay = 3.4f;  // per second

float ease(float k, float dt) { return 1.0f - std::exp(-k * dt); }

// The larger of the two, ignoring a candidate that is not a number.
float higher(float h, float candidate) { return candidate > h ? candidate : h; }

}  // namespace

glm::vec3 resolve_camera_point(const GameState& state, glm::vec3 pivot, float yaw, float pitch, float dist) {
  const glm::vec3 d =
      pivot + dist * glm::vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
  float h = d.y;
  h = higher(h, ground_height(state, d.x, d.z) + kCameraClearance);
  for (int i = 1; i <= 10; ++i) {
    const float f = static_cast<float>(i) / 10.0f;
    const float px = pivot.x + f * (d.x - pivot.x), pz = pivot.z + f * (d.z - pivot.z);
    const float g = ground_height(state, px, pz) + kSightClearance;
    const float line = pivot.y + f * (d.y - pivot.y);
    // The height at which the line from the pivot passes exactly g over this point.
    if (g > line) h = higher(h, pivot.y + (g - pivot.y) / f);
  }
  return {d.x, h, d.z};
}

CameraPose advance_camera(CameraRig& rig, const GameState& state, float dt, float elapsed) {
  dt = std::clamp(dt, 0.0001f, 0.05f);
  const float pitch = std::clamp(state.camera.pitch, 0.1f, 1.08f);
  const float dist = std::clamp(state.camera.distance, 6.2f, 15.5f);
  const float yaw = state.camera.yaw;
  const PlayerState& p = state.player;
  const glm::vec3 target(p.x + kShoulder * std::cos(yaw), p.y + kPivotHeight, p.z - kShoulder * std::sin(yaw));

  if (!rig.initialised) {
    rig.initialised = true;
    rig.pivot = target;
    rig.position = resolve_camera_point(state, target, yaw, pitch, dist);
  }
  rig.pivot += (target - rig.pivot) * ease(9, dt);
  const glm::vec3 resolved = resolve_camera_point(state, rig.pivot, yaw, pitch, dist);
  if (glm::length(resolved - rig.position) > kSnapDistance) rig.position = resolved;
  else rig.position += (resolved - rig.position) * ease(8, dt);
  const float floor = ground_height(state, rig.position.x, rig.position.z) + kFloorClearance;
  if (rig.position.y < floor) rig.position.y = floor;
  rig.shake = std::max(0.0f, rig.shake - kShakeDecay * dt);

  // The shake moves only the drawn camera, never the rig, so it cannot build up in the follow.
  const float s2 = rig.shake * rig.shake;
  const glm::vec3 offset(0.2f * std::sin(71 * elapsed), 0.15f * std::cos(57 * elapsed), 0.1f * std::sin(63 * elapsed));
  CameraPose pose;
  pose.translation = rig.position + s2 * offset;
  pose.rotation = look_along(rig.pivot + glm::vec3(0, kLookAbovePivot, 0) - pose.translation);
  return pose;
}

void update_camera(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::ResMut<CameraRig> rig,
                   ecs::Query<ecs::Transform, ecs::With<MainCamera>, ecs::Without<PlayerRoot>> cameras) {
  const CameraPose pose = advance_camera(*rig, game->state, time->delta, static_cast<float>(time->elapsed));
  if (const auto camera = cameras.single()) {
    ecs::Transform& t = std::get<0>(*camera);
    t.translation = pose.translation;
    t.rotation = pose.rotation;
  }
}

}  // namespace korvan::app
