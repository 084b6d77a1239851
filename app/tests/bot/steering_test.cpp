// Walking and driving as the bot does it: steering relative to the camera, path following with its
// unsticking sidestep, and the rover's drive toward a target.
#include "bot/steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/new_game.h"
#include "gameplay/startup_load.h"

namespace korvan::app {
namespace {

// Feeds fixed positions to the steering code and reads back the controls it would press; no
// physics runs, so a player or rover moves only where a test changes its position. Walking
// directions are turned into forward and strafe by the camera yaw, while the rover steers by its
// own heading. Path following and driving keep timers between calls, in the bot state and in the
// drive record, so the stuck tests must pass the same object every frame.
constexpr float kPi = std::numbers::pi_v<float>;

GameState at(float x, float z, float yaw) {
  GameState s = new_game(kDefaultSeed);
  s.player.x = x;
  s.player.z = z;
  s.camera.yaw = yaw;
  return s;
}

// The controls form a unit vector however far the target is: (-3, -3) at yaw 0 gives 0.707 forward
// and 0.707 to the left. A target closer than a tiny threshold gives zero controls, since it has
// no usable direction.
TEST(BotSteering, TowardAPointRelativeToTheCamera) {
  // (camera yaw, target x, target z, forward, strafe); the player stands at the origin.
  const std::tuple<float, float, float, float, float> cases[] = {
      {0.0f, 0.0f, -5.0f, 1.0f, 0.0f},  // yaw 0 looks toward -z
      {0.0f, 0.0f, 5.0f, -1.0f, 0.0f},  // behind
      {0.0f, 3.0f, 0.0f, 0.0f, 1.0f},   // +x is to the right
      {0.0f, -3.0f, -3.0f, std::sqrt(0.5f), -std::sqrt(0.5f)},
      {kPi / 2, -4.0f, 0.0f, 1.0f, 0.0f},  // turned a quarter: -x ahead
      {kPi / 2, 0.0f, -4.0f, 0.0f, 1.0f},
      {0.0f, 0.00005f, 0.0f, 0.0f, 0.0f},  // under the player
  };
  for (const auto& [yaw, tx, tz, forward, strafe] : cases) {
    SCOPED_TRACE(::testing::Message() << yaw << " " << tx << " " << tz);
    const GameState s = at(0, 0, yaw);
    const FrameInput in = steer_toward(s, tx, tz);
    EXPECT_NEAR(in.forward, forward, 1e-6f);
    EXPECT_NEAR(in.strafe, strafe, 1e-6f);
    EXPECT_FALSE(in.sprint || in.jump || in.interact);
    EXPECT_EQ(in.turn, 0.0f);
    const FrameInput slow = steer_toward_slow(s, tx, tz);
    EXPECT_NEAR(slow.forward, forward * 0.5f, 1e-6f);
    EXPECT_NEAR(slow.strafe, strafe * 0.5f, 1e-6f);
  }
}

// The default input also means no sprint, so a bot without waypoints stands still.
TEST(BotSteering, AnEmptyPathIsDoneAtOnce) {
  BotState bot;
  const GameState s = at(1, 1, 0);
  const auto [in, done] = follow_path(bot, s, 0.05f);
  EXPECT_TRUE(done);
  EXPECT_EQ(in, FrameInput{});
}

TEST(BotSteering, WaypointsCloserThanAQuarterMetreAreDropped) {
  BotState bot;
  const GameState s = at(1, 1, 0);
  // The first waypoint is 0.2 m and 0.1 m away along the axes, about 0.22 m in all, so it is
  // dropped. The second lies 5 m straight ahead and is steered to in the same call.
  set_path(bot, s, {{1.2f, 1.1f}, {1.0f, -4.0f}});
  const auto [in, done] = follow_path(bot, s, 0.05f);
  EXPECT_FALSE(done);
  ASSERT_EQ(bot.path.size(), 1u);
  EXPECT_EQ(bot.path.front(), (GroundPoint{1.0f, -4.0f}));
  EXPECT_NEAR(in.forward, 1.0f, 1e-6f);
  EXPECT_TRUE(in.sprint);
  EXPECT_EQ(bot.last_pos, (GroundPoint{1.0f, 1.0f}));
}

// The state is constant, so each frame looks like no progress. In 60 frames, or 3 s, at least
// three sidesteps must start.
TEST(BotSteering, AStuckPlayerSidestepsToAlternateSides) {
  BotState bot;
  const GameState s = at(0, 0, 0);  // never moves
  set_path(bot, s, {{0.0f, -10.0f}});
  std::vector<float> strafes;
  for (int i = 0; i < 60; ++i) {
    const auto [in, done] = follow_path(bot, s, 0.05f);
    ASSERT_FALSE(done);
    EXPECT_TRUE(in.sprint);
    if (in.strafe != 0) {
      EXPECT_NEAR(in.forward, 0.25f, 1e-6f) << "a quarter of the way forward while sidestepping";
      // Frames of one sidestep share the same strafe value, so a value is stored only when it
      // changes and the list shows the order of the sides.
      if (strafes.empty() || strafes.back() != in.strafe) strafes.push_back(in.strafe);
    } else {
      EXPECT_NEAR(in.forward, 1.0f, 1e-6f);
    }
  }
  ASSERT_GE(strafes.size(), 3u);
  EXPECT_EQ(strafes[0], -1.0f) << "the first sidestep goes left";
  EXPECT_EQ(strafes[1], 1.0f);
  EXPECT_EQ(strafes[2], -1.0f);
}

TEST(BotSteering, AMovingPlayerIsNeverStuck) {
  BotState bot;
  GameState s = at(0, 0, 0);
  set_path(bot, s, {{0.0f, -100.0f}});
  for (int i = 0; i < 60; ++i) {
    const auto [in, done] = follow_path(bot, s, 0.05f);
    EXPECT_EQ(in.strafe, 0.0f);
    // The move follows the call, so the next frame sees 0.2 m of progress. After 60 frames the
    // player has gone 12 m of 100, and the path cannot end early.
    s.player.z -= 0.2f;  // 4 m/s
  }
  EXPECT_EQ(bot.stuck_timer, 0.0f);
}

TEST(BotSteering, RoverDrive) {
  GameState s = at(0, 0, 0);
  FrameInput out;
  out.sprint = true;
  RoverDrive record;
  EXPECT_TRUE(drive_toward(s, 5, 5, 1, out, record, 0.05f)) << "no rover: nothing to drive";
  EXPECT_EQ(out.forward, 0.0f);

  // With its default heading the rover faces +z, unlike the camera, which looks toward -z at yaw
  // 0. That is why (0, 10) is dead ahead below.
  s.vehicle = VehicleState{};
  // (target x, z, rover speed, arrived, forward, strafe, brake)
  const std::tuple<float, float, float, bool, float, float, bool> cases[] = {
      {0.5f, 0.5f, 0.2f, true, 0.0f, 0.0f, true},       // inside the radius and nearly still
      {0.5f, 0.5f, 1.0f, false, 0.0f, 0.0f, true},      // inside but still rolling: brake
      {0.0f, 10.0f, 2.0f, false, 1.0f, 0.0f, false},    // dead ahead
      {10.0f, 0.0f, 2.0f, false, 0.3f, -1.0f, false},   // a quarter turn: slow, full lock
      {0.0f, -10.0f, 2.0f, false, -0.7f, 1.0f, false},  // behind: reverse
  };
  for (const auto& [tx, tz, speed, arrived, forward, strafe, brake] : cases) {
    SCOPED_TRACE(::testing::Message() << tx << " " << tz);
    s.vehicle->speed = speed;
    FrameInput in;
    in.sprint = true;
    // A fresh record for each case keeps one case's stuck time out of the next.
    RoverDrive r;
    EXPECT_EQ(drive_toward(s, tx, tz, 1.0f, in, r, 0.05f), arrived);
    EXPECT_NEAR(in.forward, forward, 1e-6f);
    EXPECT_NEAR(in.strafe, strafe, 1e-6f);
    EXPECT_EQ(in.jump, brake);
    EXPECT_TRUE(in.sprint) << "the other controls keep what the caller put there";
  }
}

TEST(BotSteering, AStuckRoverBacksOffForASecond) {
  GameState s = at(0, 0, 0);
  s.vehicle = VehicleState{};
  RoverDrive r;
  FrameInput in;
  int frames = 0;
  // At 0.05 s a frame, 0.8 s takes 16 frames; the range up to 18 leaves room for float rounding.
  // The limit of 100 ends the loop if the timer is never set.
  while (r.backoff_timer == 0 && frames < 100) {
    drive_toward(s, 0, 10, 1, in, r, 0.05f);
    ++frames;
  }
  EXPECT_GE(frames, 16) << "more than 0.8 s without speed";
  EXPECT_LE(frames, 18);
  EXPECT_EQ(r.backoff_timer, 1.0f);
  // The call that sets the timer leaves it at the full 1.0 s. Reversing shows from the next call
  // on, which also takes off the first 0.05 s.
  drive_toward(s, 0, 10, 1, in, r, 0.05f);
  EXPECT_EQ(in.forward, -0.8f);
  EXPECT_NEAR(r.backoff_timer, 0.95f, 1e-6f);
}

}  // namespace
}  // namespace korvan::app
