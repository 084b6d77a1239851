// The player model's pose every frame: the root on the player, turned to an eased facing, and a gait
// driven by two eased quantities, ground speed and an airborne blend: the body bobs and leans, the head
// nods (and looks about while standing), arms and legs swing against each other, and in the air the
// arms rise and the legs part.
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

inline constexpr float kSprintSpeed = 7.7f;  // the core's sprint, m/s: the gait's full run

// Eases speed, facing and the airborne blend towards this frame's player and advances the gait phase.
// `dt` is clamped to [0.0001, 0.05] s; the first call takes the player as it is.
void advance_player_anim(PlayerAnim& anim, const PlayerState& player, float dt);

struct Pose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

// Where the root and the rig entities go; the limbs keep their spawn translations.
struct PlayerPose {
  Pose root, model, head;
  glm::quat arm_l{1, 0, 0, 0}, arm_r{1, 0, 0, 0}, leg_l{1, 0, 0, 0}, leg_r{1, 0, 0, 0};
};

// The pose of the eased state for a player at `feet`, at engine time `elapsed` (the standing head's
// slow look about).
PlayerPose player_pose(const PlayerAnim& anim, glm::vec3 feet, float elapsed);

// Update, Visuals set. The root is moved only when there is exactly one; rig entities that are gone or
// lack PlayerPart are skipped.
void animate_player(
    ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<PlayerRig> rig, ecs::ResMut<PlayerAnim> anim,
    ecs::Query<ecs::Transform, ecs::With<PlayerRoot>, ecs::Without<PlayerPart>, ecs::Without<MainCamera>> roots,
    ecs::Query<ecs::Transform, ecs::With<PlayerPart>, ecs::Without<PlayerRoot>, ecs::Without<MainCamera>> parts);

}  // namespace korvan::app
