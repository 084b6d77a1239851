// The player's gait: the eased quantities it runs on, the limbs' swing at known phases (worked out by
// hand from the model's hanging limbs), the airborne pose, and the system posing the model.
#include "actors/player_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "actors/player_model.h"
#include "engine/new_game.h"
#include "support/effects_fixture.h"
#include "support/run_system.h"

namespace korvan::app {
namespace {

// Drives the gait in two steps: advance_player_anim folds a player state and a frame time into a
// PlayerAnim, then player_pose turns that record into rotations and offsets for the root, model,
// head and limbs. The record remembers the last position, so speed comes from the distance between
// two calls and the first call only seeds it. Most tests work on plain values; the last two run
// animate_player on a scene holding the built model, where setup_player has to run first because
// the system poses the entities listed in PlayerRig.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFrame = 1.0f / 60;
const glm::vec3 kDown(0, -1, 0);

void expect_near(glm::vec3 got, glm::vec3 want, float tol = 2e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

PlayerState standing_at(float x, float z, float facing = kPi) {
  PlayerState p;
  p.x = x;
  p.y = 20.0f / 6;
  p.z = z;
  p.facing = facing;
  return p;
}

// Walking at 4.9 m/s: the phase grows 2.25 rad a metre, and the legs swing ±(0.24 + 0.62 · 4.9/7.7) =
// ±0.634545 rad, the arms 0.85 of that against the leg on their own side. Each limb's hanging direction
// (its local −y) after the turn shows the swing: forward is +z in the model.
TEST(PlayerAnimation, AWalkingCycleSwingsTheLimbsAtTwoPhases) {
  struct Case {
    float phase;
    glm::vec3 arm_l, arm_r, leg_l, leg_r;
    float bob, head_y;
  };
  // At π/2 the sine is 1, so the left leg swings the full 0.634545 rad forward: z = cos 0.03 · sin
  // 0.634545 = 0.592545. At 7π/6 it is −0.5, which halves the angle and reverses it. The arms' x
  // shrinks with the swing while the legs' x stays at 0.029996, because an arm is swung first and
  // then splayed, a leg the other way round.
  const Case cases[] = {
      {kPi / 2,
       {-0.128223f, -0.848401f, -0.513590f},
       {0.128223f, -0.848401f, 0.513590f},
       {-0.029996f, -0.804979f, 0.592545f},
       {0.029996f, -0.804979f, -0.592545f},
       0.0f,
       1.7243536f},
      {7 * kPi / 6,
       {-0.144037f, -0.953033f, 0.266425f},
       {0.144037f, -0.953033f, -0.266425f},
       {-0.029996f, -0.949662f, -0.311836f},
       {0.029996f, -0.949662f, 0.311836f},
       0.0242487f,
       1.7399708f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    const float step = 4.9f * kFrame;
    PlayerAnim a;
    // Without this the call would count as a first frame and seed the record, dropping the speed
    // set here.
    a.initialised = true;
    a.speed = 4.9f;
    a.yaw = kPi;
    // Set back by one frame's growth, 0.081667 m · 2.25 = 0.18375 rad, so that the advance lands
    // on the phase under test.
    a.phase = c.phase - step * 2.25f;
    // One step behind the player at x = 0, so the measured speed is 4.9 m/s as well and the easing
    // has nothing to change.
    a.last_x = -step;
    advance_player_anim(a, standing_at(0, 0), kFrame);
    EXPECT_NEAR(a.speed, 4.9f, 1e-4f);
    EXPECT_NEAR(a.phase, c.phase, 1e-5f);

    const PlayerPose p = player_pose(a, {0, 0, 0}, 0);
    expect_near(p.arm_l * kDown, c.arm_l);
    expect_near(p.arm_r * kDown, c.arm_r);
    expect_near(p.leg_l * kDown, c.leg_l);
    expect_near(p.leg_r * kDown, c.leg_r);
    EXPECT_NEAR(p.model.translation.y, c.bob, 1e-5f);
    EXPECT_NEAR(p.head.translation.y, c.head_y, 1e-5f);
    // Leaning back by 0.085 · 4.9/7.7 rad.
    expect_near(p.model.rotation * glm::vec3(0, 1, 0), {0, 0.998537f, -0.054065f});
  }
}

TEST(PlayerAnimation, StandingStillTheLimbsHangAtTheirSplayAndTheHeadLooksAbout) {
  PlayerAnim a;
  for (int i = 0; i < 600; ++i) advance_player_anim(a, standing_at(2, 3), kFrame);
  EXPECT_EQ(a.speed, 0.0f);
  const PlayerPose p = player_pose(a, {2, 20.0f / 6, 3}, 2.0f);
  EXPECT_EQ(p.model.translation, glm::vec3(0));
  EXPECT_EQ(p.model.rotation, glm::quat(1, 0, 0, 0));
  expect_near(p.arm_l * kDown, {-0.149438f, -0.988771f, 0});
  expect_near(p.leg_r * kDown, {0.029996f, -0.999550f, 0});
  // The look-about follows the time argument, here 2 s, and comes to about 0.143 rad. glm::angle
  // gives no sign, so this checks the size of the turn, not its side.
  EXPECT_NEAR(glm::angle(p.head.rotation), 0.16f * std::sin(1.1f), 1e-5f);
  EXPECT_EQ(p.head.translation, glm::vec3(0, 1.73f, 0.02f));
  expect_near(p.root.translation, {2, 20.0f / 6, 3});
  expect_near(p.root.rotation * glm::vec3(0, 0, 1), {0, 0, -1});  // facing π: front towards −z
}

TEST(PlayerAnimation, SpeedIsCappedAndTinyMovesAreNoMotion) {
  struct Case {
    float moved, dt, speed;
  };
  // Speed eases towards its target by 1 − e^(−12·dt), so 0.05 s covers 45 % of the way: 11 ·
  // 0.4512 = 4.963 m/s.
  const Case cases[] = {
      {1.0f, 0.05f, 11.0f * (1 - std::exp(-0.6f))},  // 20 m/s, capped at 11
      {0.0001f, kFrame, 0.0f},
      {1.0f, 2.0f, 11.0f * (1 - std::exp(-0.6f))},  // a hitch counts as 0.05 s
  };
  for (const Case& c : cases) {
    PlayerAnim a;
    // Seeds the last position; only the second call has a distance to measure.
    advance_player_anim(a, standing_at(0, 0), kFrame);
    advance_player_anim(a, standing_at(c.moved, 0), c.dt);
    EXPECT_NEAR(a.speed, c.speed, 1e-5f) << c.moved << " m in " << c.dt << " s";
  }
}

TEST(PlayerAnimation, TheFirstFrameTakesThePlayerAsItIs) {
  PlayerAnim a;
  // Measured from the origin this would be a 50 m jump in one frame; seeding has to keep it out of
  // the speed.
  advance_player_anim(a, standing_at(30, -40, 1.2f), kFrame);
  EXPECT_TRUE(a.initialised);
  EXPECT_EQ(a.yaw, 1.2f);
  EXPECT_EQ(a.speed, 0.0f);
  EXPECT_EQ(std::tie(a.last_x, a.last_z), std::make_tuple(30.0f, -40.0f));
}

// From 3.1 to −3.1 rad the short way is +0.0832 rad across ±π, not −6.2 back.
TEST(PlayerAnimation, FacingTurnsTheShortWayAcrossTheSeam) {
  PlayerAnim a;
  advance_player_anim(a, standing_at(0, 0, 3.1f), kFrame);
  advance_player_anim(a, standing_at(0, 0, -3.1f), kFrame);
  // One frame covers 1 − e^(−13/60) = 0.195 of the gap, about 0.0162 rad, which puts the yaw near
  // 3.1162.
  EXPECT_NEAR(a.yaw, 3.1f + 0.0831853f * (1 - std::exp(-13 * kFrame)), 1e-5f);
  for (int i = 0; i < 300; ++i) advance_player_anim(a, standing_at(0, 0, -3.1f), kFrame);
  EXPECT_NEAR(a.yaw, 3.1f + 0.0831853f, 1e-4f) << "yaw itself is not wrapped";
}

TEST(PlayerAnimation, InTheAirThePhaseStopsAndTheLimbsTakeTheJump) {
  PlayerAnim a;
  a.initialised = true;
  a.speed = 4.9f;
  a.phase = 1.0f;
  PlayerState p = standing_at(0, 0);
  p.grounded = false;
  a.last_x = -4.9f * kFrame;
  advance_player_anim(a, p, kFrame);
  EXPECT_EQ(a.phase, 1.0f);
  EXPECT_NEAR(a.air, 1 - std::exp(-10 * kFrame), 1e-6f);
  for (int i = 0; i < 600; ++i) {
    // Each advance stores the player's position as the last one. Without this reset the speed
    // would fade to zero, and a standing phase would prove nothing about being airborne.
    a.last_x = -4.9f * kFrame;  // still moving
    advance_player_anim(a, p, kFrame);
  }
  EXPECT_NEAR(a.air, 1.0f, 1e-6f);
  EXPECT_EQ(a.phase, 1.0f);
  // With the swing faded out: arms 1.05 rad forward, LegL 0.62 rad forward and LegR 0.36 rad back.
  const PlayerPose pose = player_pose(a, {}, 0);
  // Undoes an arm's splay from the left, as it was applied last, which leaves the direction in the
  // y–z plane. The angle is 0 hanging straight down and positive forward.
  const auto swing_of = [](glm::quat q, float splay) {
    const glm::vec3 d = glm::angleAxis(-splay, glm::vec3(0, 0, 1)) * (q * kDown);
    return std::atan2(d.z, -d.y);
  };
  EXPECT_NEAR(swing_of(pose.arm_l, -0.15f), 1.05f, 1e-4f);
  EXPECT_NEAR(swing_of(pose.arm_r, 0.15f), 1.05f, 1e-4f);
  // A leg's splay is applied before its swing, so swing_of does not fit it and the whole direction
  // is compared. A negative turn about x brings a hanging limb forward.
  expect_near(pose.leg_l * kDown,
              glm::angleAxis(-0.62f, glm::vec3(1, 0, 0)) * (glm::angleAxis(-0.03f, glm::vec3(0, 0, 1)) * kDown));
  // 0.36 rad back gives z = −0.99955 · sin 0.36 = −0.3521, just past the bound.
  EXPECT_LT((pose.leg_r * kDown).z, -0.35f);
  expect_near(pose.model.rotation * glm::vec3(0, 1, 0), {0, std::cos(0.1f), -std::sin(0.1f)});
}

// A world with the player built and the resources the system reads. The reference w is bound to
// fx.world, so fx has to stay declared before it.
struct AnimatedScene {
  testing::EffectsScene fx;
  testing::SystemRun<animate_player> animate;
  ecs::World& w = fx.world;

  AnimatedScene() {
    testing::SystemRun<setup_player> setup;
    setup(w);
    w.insert_resource(PlayerAnim{});
    w.insert_resource(ecs::Time{kFrame, 1.0, 1});
  }
  // Goes through the rig's model instead of looking for PlayerRoot, so it still finds the built
  // root once a second one exists.
  ecs::Entity root() { return w.parent_of(w.resource<PlayerRig>()->model); }
};

TEST(PlayerAnimation, TheSystemPlacesTheRootAndPosesTheRig) {
  AnimatedScene s;
  GameState& g = s.w.resource<Game>()->state;
  g.player.facing = 0.5f;
  // The first run seeds the yaw, so the root takes the full 0.5 rad at once instead of easing
  // towards it.
  s.animate(s.w);
  const ecs::Transform& root = *s.w.get<ecs::Transform>(s.root());
  expect_near(root.translation, {g.player.x, g.player.y, g.player.z});
  expect_near(root.rotation * glm::vec3(0, 0, 1), {std::sin(0.5f), 0, std::cos(0.5f)});
  const PlayerRig& rig = *s.w.resource<PlayerRig>();
  expect_near(s.w.get<ecs::Transform>(rig.leg_l)->rotation * kDown, {-0.029996f, -0.999550f, 0});
  EXPECT_EQ(s.w.get<ecs::Transform>(rig.leg_l)->translation, glm::vec3(-0.165f, 0.93f, 0)) << "kept";
}

TEST(PlayerAnimation, TheRootStaysWhenThereAreTwoAndGoneEntitiesAreSkipped) {
  AnimatedScene s;
  const ecs::Entity second = s.w.spawn(PlayerRoot{}, ecs::Transform::from_xyz(5, 5, 5));
  PlayerRig& rig = *s.w.resource<PlayerRig>();
  // The rig keeps the id of the despawned head, so the system meets an entity that no longer
  // exists.
  s.w.despawn(rig.head);
  s.animate(s.w);
  EXPECT_EQ(s.w.get<ecs::Transform>(s.root())->translation, glm::vec3(0));
  EXPECT_EQ(s.w.get<ecs::Transform>(second)->translation, glm::vec3(5, 5, 5));
  // Even at rest an arm has its splay, so an identity rotation would mean the system never reached
  // it.
  EXPECT_NE(s.w.get<ecs::Transform>(rig.arm_l)->rotation, glm::quat(1, 0, 0, 0)) << "the rest is posed";
}

}  // namespace
}  // namespace korvan::app
