/*
 * Turns the simulated player's position and facing into joint rotations in two steps.
 * advance_player_anim carries the memory between frames: it measures speed from the change of
 * position, then eases speed, yaw and the airborne blend. player_pose computes from its arguments
 * alone, so a pose needs no entities. animate_player advances first, so that the pose shows this
 * frame's state, and then copies it to the root and the rig.
 */
#include "actors/player_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvan::app {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// The share of the remaining gap to close in dt. Two half steps leave the same gap as one whole
// step, so easing doesn't depend on the frame rate. ease(12, 0.05) is about 0.45.
float ease(float k, float dt) { return 1.0f - std::exp(-k * dt); }

// The shortest turn from `from` to `to`, in (−π, π].
float shortest_turn(float from, float to) {
  // fmod keeps the sign of the difference, so one correction is enough: from 3 to −3 gives −6,
  // then about 0.28, a small turn across the seam.
  float w = std::fmod(to - from, kTwoPi);
  if (w > kPi) w -= kTwoPi;
  if (w < -kPi) w += kTwoPi;
  return w;
}

glm::quat X(float a) { return glm::angleAxis(a, glm::vec3(1, 0, 0)); }
glm::quat Y(float a) { return glm::angleAxis(a, glm::vec3(0, 1, 0)); }
glm::quat Z(float a) { return glm::angleAxis(a, glm::vec3(0, 0, 1)); }

}  // namespace

void advance_player_anim(PlayerAnim& anim, const PlayerState& player, float dt) {
  dt = std::clamp(dt, 0.0001f, 0.05f);
  if (!anim.initialised) {
    anim.initialised = true;
    anim.yaw = player.facing;
    anim.last_x = player.x;
    anim.last_z = player.z;
  }
  const float d = std::hypot(player.x - anim.last_x, player.z - anim.last_z);
  anim.last_x = player.x;
  anim.last_z = player.z;
  // The cap of 11 m/s keeps a sudden jump in position from throwing the legs into a wild gait.
  const float v = d > 0.0001f ? std::min(d / dt, 11.0f) : 0.0f;
  anim.speed += (v - anim.speed) * ease(12, dt);
  anim.yaw += shortest_turn(anim.yaw, player.facing) * ease(13, dt);
  // Phase follows distance at 2.25 rad per metre, so a full stride cycle takes about 2.8 m at any
  // steady speed; it holds still in the air.
  if (player.grounded) anim.phase += anim.speed * dt * 2.25f;
  const float target_air = player.grounded ? 0.0f : 1.0f;
  anim.air += (target_air - anim.air) * ease(10, dt);
}

PlayerPose player_pose(const PlayerAnim& a, glm::vec3 feet, float elapsed) {
  const float walk = std::clamp(a.speed / 0.7f, 0.0f, 1.0f);
  const float run = std::clamp(a.speed / kSprintSpeed, 0.0f, 1.0f);
  const float ground = 1.0f - a.air;
  const float swing = ground * walk * std::sin(a.phase) * (0.24f + 0.62f * run);

  PlayerPose p;
  p.root = {feet, Y(a.yaw)};
  p.model = {{0, 0.028f * walk * ground * std::sin(2 * a.phase), 0}, X(-0.1f * a.air - 0.085f * run * walk * ground)};
  p.head = {{0, 1.73f + 0.01f * walk * std::sin(2 * a.phase + 0.6f), 0.02f},
            glm::normalize(Y(0.16f * (1 - walk) * std::sin(0.55f * elapsed)) *
                           X(0.03f * walk * std::sin(2 * a.phase) + 0.08f * run))};
  // Arm and leg of the same side take opposite signs of swing, which gives the crossed gait of a
  // walk.
  p.arm_l = Z(-0.15f) * X(0.85f * swing - 1.05f * a.air);
  p.arm_r = Z(0.15f) * X(-0.85f * swing - 1.05f * a.air);
  p.leg_l = X(-swing - 0.62f * a.air) * Z(-0.03f);
  p.leg_r = X(swing + 0.36f * a.air) * Z(0.03f);
  return p;
}

void animate_player(
    ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<PlayerRig> rig, ecs::ResMut<PlayerAnim> anim,
    ecs::Query<ecs::Transform, ecs::With<PlayerRoot>, ecs::Without<PlayerPart>, ecs::Without<MainCamera>> roots,
    ecs::Query<ecs::Transform, ecs::With<PlayerPart>, ecs::Without<PlayerRoot>, ecs::Without<MainCamera>> parts) {
  const PlayerState& player = game->state.player;
  advance_player_anim(*anim, player, time->delta);
  const PlayerPose pose = player_pose(*anim, {player.x, player.y, player.z}, static_cast<float>(time->elapsed));

  if (const auto root = roots.single()) {
    ecs::Transform& t = std::get<0>(*root);
    t.translation = pose.root.translation;
    t.rotation = pose.root.rotation;
  }
  const auto place = [&](ecs::Entity e, const Pose& p) {
    if (const auto part = parts.get(e)) {
      std::get<0>(*part).translation = p.translation;
      std::get<0>(*part).rotation = p.rotation;
    }
  };
  const auto turn = [&](ecs::Entity e, glm::quat q) {
    if (const auto part = parts.get(e)) std::get<0>(*part).rotation = q;
  };
  place(rig->model, pose.model);
  place(rig->head, pose.head);
  turn(rig->arm_l, pose.arm_l);
  turn(rig->arm_r, pose.arm_r);
  turn(rig->leg_l, pose.leg_l);
  turn(rig->leg_r, pose.leg_r);
}

}  // namespace korvan::app
