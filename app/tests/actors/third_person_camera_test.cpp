// The orbit camera: where it stands for the state's yaw, pitch and distance, how it rises over terrain,
// follows, snaps and shakes, and which camera the system moves.
#include "actors/third_person_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/new_game.h"
#include "support/run_system.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kGround = 20.0f / 6;  // the start plateau, flat for eight metres around the player

void expect_near(glm::vec3 got, glm::vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

glm::vec3 forward(const CameraPose& p) { return p.rotation * glm::vec3(0, 0, -1); }

// The new game's camera (yaw 0, pitch 0.37, distance 10.4) on flat ground at height g.
TEST(ThirdPersonCamera, TheNewGameCameraStandsBehindAndAboveTheRightShoulder) {
  const GameState s = new_game(20261221);
  ASSERT_EQ(s.camera, (CameraState{0, 0.37f, 10.4f}));
  CameraRig rig;
  const CameraPose pose = advance_camera(rig, s, kFrame, 0);
  EXPECT_TRUE(rig.initialised);
  expect_near(rig.pivot, {0.9f, kGround + 1.5f, 0});
  const glm::vec3 camera(0.9f, kGround + 1.5f + 10.4f * std::sin(0.37f), 10.4f * std::cos(0.37f));
  expect_near(rig.position, camera);
  expect_near(pose.translation, camera);
  expect_near(camera, {0.9f, kGround + 5.26f, 9.70f}, 0.01f);
  // It looks at (0.9, g + 1.88, 0).
  expect_near(forward(pose), glm::normalize(glm::vec3(0.9f, kGround + 1.88f, 0) - camera), 1e-5f);
  // A second frame with nothing moved leaves it where it is.
  advance_camera(rig, s, kFrame, 0);
  expect_near(rig.position, camera);
}

// Terrain raised between the player and the camera (a wall at z ≈ 4.9 m, crossed by the sixth of the
// ten sight samples) or right under the camera lifts it, straight up.
TEST(ThirdPersonCamera, RaisedGroundLiftsTheCameraAboveIt) {
  struct Case {
    const char* what;
    i32 z0, z1, top;  // voxel rows z0..z1 filled up to row `top`
    float height;
  };
  const float pivot_y = kGround + 1.5f;
  const Case cases[] = {
      // The sight line at f = 0.5 must pass 0.55 m over the wall's top at 8 m.
      {"wall between", 29, 30, 47, pivot_y + (8.0f + 0.55f - pivot_y) / 0.5f},
      // 0.85 m over the pillar's top at 10 m.
      {"pillar under the camera", 57, 59, 59, 10.0f + 0.85f},
      {"low wall", 29, 30, 35, kGround + 1.5f + 10.4f * std::sin(0.37f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = new_game(20261221);
    for (i32 x = 0; x <= 10; ++x)
      for (i32 z = c.z0; z <= c.z1; ++z)
        for (i32 y = 20; y <= c.top; ++y) set_voxel(s, x, y, z, BlockKind::stone);
    CameraRig rig;
    advance_camera(rig, s, kFrame, 0);
    expect_near(rig.position, {0.9f, c.height, 10.4f * std::cos(0.37f)});
  }
}

TEST(ThirdPersonCamera, AfterEasingItStaysAboveTheGroundBeneathIt) {
  const GameState s = new_game(20261221);
  CameraRig rig;
  advance_camera(rig, s, kFrame, 0);
  rig.position.y = kGround - 5;  // 10.3 m below where it belongs: it eases, and the floor catches it
  advance_camera(rig, s, kFrame, 0);
  EXPECT_FLOAT_EQ(rig.position.y, kGround + 0.8f);
}

TEST(ThirdPersonCamera, ShakeDecaysInAQuarterSecondAndNeverEntersTheFollow) {
  GameState s = new_game(20261221);
  CameraRig shaken, calm;
  advance_camera(shaken, s, kFrame, 0);
  advance_camera(calm, s, kFrame, 0);
  shaken.shake = 0.9f;
  const glm::vec3 bound = 0.81f * glm::vec3(0.2f, 0.15f, 0.1f);
  glm::vec3 widest(0.0f);
  for (int frame = 1; frame <= 16; ++frame) {
    s.player.x += 0.05f;  // walking, so the follow has work to do
    const float t = static_cast<float>(frame) * kFrame;
    const CameraPose pose = advance_camera(shaken, s, kFrame, t);
    advance_camera(calm, s, kFrame, t);
    EXPECT_EQ(shaken.position, calm.position);
    const glm::vec3 offset = glm::abs(pose.translation - shaken.position);
    EXPECT_TRUE(glm::all(glm::lessThanEqual(offset, bound)));
    widest = glm::max(widest, offset);
    if (frame == 15) {
      EXPECT_GT(shaken.shake, 0.0f);
    }
  }
  EXPECT_EQ(shaken.shake, 0.0f) << "0.9 at 3.4 a second is gone by the sixteenth frame";
  EXPECT_GT(widest.x, 0.0f);
  const CameraPose still = advance_camera(shaken, s, kFrame, 1.0f);
  EXPECT_EQ(still.translation, shaken.position);
}

TEST(ThirdPersonCamera, OrbitAndFrameTimeAreClamped) {
  struct Case {
    const char* what;
    float pitch, distance, dt;
    float as_pitch, as_distance, as_dt;
  };
  const Case cases[] = {
      {"pitch 1.2", 1.2f, 10.4f, kFrame, 1.08f, 10.4f, kFrame},
      {"pitch 0", 0.0f, 10.4f, kFrame, 0.1f, 10.4f, kFrame},
      {"distance 30", 0.37f, 30.0f, kFrame, 0.37f, 15.5f, kFrame},
      {"distance 2", 0.37f, 2.0f, kFrame, 0.37f, 6.2f, kFrame},
      {"dt 0", 0.37f, 10.4f, 0.0f, 0.37f, 10.4f, 0.0001f},
      {"dt −1", 0.37f, 10.4f, -1.0f, 0.37f, 10.4f, 0.0001f},
      {"a hitch of 1 s", 0.37f, 10.4f, 1.0f, 0.37f, 10.4f, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [](float pitch, float distance, float dt) {
      GameState s = new_game(20261221);
      CameraRig rig;
      advance_camera(rig, s, kFrame, 0);
      s.camera.pitch = pitch;
      s.camera.distance = distance;
      s.player.z -= 3;  // something to ease towards
      advance_camera(rig, s, dt, 0);
      return rig;
    };
    const CameraRig got = run(c.pitch, c.distance, c.dt), want = run(c.as_pitch, c.as_distance, c.as_dt);
    EXPECT_EQ(got.position, want.position);
    EXPECT_EQ(got.pivot, want.pivot);
  }
}

TEST(ThirdPersonCamera, ATeleportEasesButATurnedOrbitFarAwaySnaps) {
  GameState s = new_game(20261221);
  CameraRig rig;
  advance_camera(rig, s, kFrame, 0);
  const glm::vec3 before = rig.position;
  s.player.z -= 40;
  advance_camera(rig, s, kFrame, 0);
  const float pivot_share = 1 - std::exp(-9 * kFrame);  // about 13 % of the way
  EXPECT_NEAR(-rig.pivot.z, 40 * pivot_share, 1e-3f);
  // On flat ground the resolved point moves with the pivot, and the camera eases an eighth of that.
  expect_near(rig.position - before, {0, 0, -40 * pivot_share * (1 - std::exp(-8 * kFrame))}, 1e-3f);

  // The orbit swung to the other side at full distance while the player steps away: the resolved
  // point lies more than 32 m off, so the camera jumps onto it.
  GameState t = new_game(20261221);
  t.camera.distance = 15.5f;
  CameraRig far;
  advance_camera(far, t, kFrame, 0);
  const glm::vec3 start = far.position;
  t.camera.yaw = 3.14159265f;
  t.player.z -= 30;
  advance_camera(far, t, kFrame, 0);
  EXPECT_GT(glm::length(far.position - start), 32.0f);
  EXPECT_EQ(far.position, resolve_camera_point(t, far.pivot, t.camera.yaw, 0.37f, 15.5f));
}

struct CameraWorld {
  ecs::World w;
  testing::SystemRun<update_camera> update;
  CameraWorld() {
    w.insert_resource(Game{new_game(20261221)});
    w.insert_resource(CameraRig{});
    w.insert_resource(ecs::Time{kFrame, 0.0, 1});
  }
  ecs::Entity camera() { return w.spawn(MainCamera{}, ecs::Transform::from_xyz(0, 9, 10)); }
};

TEST(ThirdPersonCamera, TheSystemMovesTheOneCameraAndNotThePlayersRoot) {
  CameraWorld cw;
  const ecs::Entity cam = cw.camera();
  const ecs::Entity root = cw.w.spawn(MainCamera{}, PlayerRoot{}, ecs::Transform{});
  cw.update(cw.w);
  EXPECT_EQ(cw.w.get<ecs::Transform>(cam)->translation, cw.w.resource<CameraRig>()->position);
  EXPECT_EQ(cw.w.get<ecs::Transform>(root)->translation, glm::vec3(0));
}

TEST(ThirdPersonCamera, WithTwoCamerasNeitherMovesButTheRigDoes) {
  CameraWorld cw;
  const ecs::Entity a = cw.camera(), b = cw.camera();
  cw.update(cw.w);
  EXPECT_TRUE(cw.w.resource<CameraRig>()->initialised);
  for (ecs::Entity e : {a, b}) EXPECT_EQ(cw.w.get<ecs::Transform>(e)->translation, glm::vec3(0, 9, 10));
}

}  // namespace
}  // namespace korvan::app
