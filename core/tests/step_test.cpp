#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/rover.h"
#include "engine/new_game.h"
#include "engine/step.h"

namespace korvan {
namespace {

constexpr u32 kSeed = 20261221;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

FrameInput moving() {
  FrameInput in;
  in.forward = 1.0f;
  in.strafe = -1.0f;
  in.turn = 1.0f;
  in.jump = true;
  in.interact = true;
  return in;
}

// A new game with a small working grid: a fuelled generator and a smelter with ore.
GameState factory() {
  GameState s = new_game(kSeed);
  BuildingState g{.id = "b1", .kind = BuildingType::generator, .x = 6.0f, .z = 6.0f};
  g.fuel = 10;
  BuildingState m{.id = "b2", .kind = BuildingType::smelter, .x = 10.0f, .z = 6.0f};
  m.input[ResourceId::iron_ore] = 8;
  s.buildings = {g, m};
  s.interact_cooldown = 0.2f;
  return s;
}

bool all_finite(const GameState& s) {
  const PlayerState& p = s.player;
  for (float v :
       {s.time, p.x, p.y, p.z, p.facing, p.vy, s.camera.yaw, s.camera.pitch, s.camera.distance, s.interact_cooldown})
    if (!std::isfinite(v)) return false;
  for (const BuildingState& b : s.buildings)
    for (float v : {b.burn_kj, b.battery_kj, b.progress, b.power_fraction, b.output_kw, b.battery_kw})
      if (!std::isfinite(v)) return false;
  return true;
}

TEST(Step, UnusableStepChangesNothing) {
  for (float dt : {0.0f, -0.05f, -kInf, kInf, kNaN}) {
    GameState s = factory();
    const GameState before = s;
    EXPECT_TRUE(step(s, dt, moving()).empty()) << dt;
    EXPECT_EQ(s, before) << dt;
  }
}

TEST(Step, AClockThatWouldOverflowIsAnUnusableStep) {
  GameState s = factory();
  s.time = 3.0e38f;
  const GameState before = s;
  EXPECT_TRUE(step(s, 1.0e38f, moving()).empty());
  EXPECT_EQ(s, before);
}

TEST(Step, AHugeFiniteStepKeepsTheStateFinite) {
  for (float dt : {1.0e30f, 3.0e38f}) {
    GameState s = factory();
    FrameInput in = moving();
    in.turn = 1.0e30f;
    step(s, dt, in);
    EXPECT_EQ(s.time, dt);
    EXPECT_TRUE(all_finite(s)) << dt;
    EXPECT_TRUE(s.player.grounded) << dt;  // any jump lands within the frame
  }
}

TEST(Step, ClockCooldownAndCameraTurn) {
  GameState s = factory();
  FrameInput in;
  in.turn = 1.0f;  // 2.15 rad/s
  step(s, 0.1f, in);
  EXPECT_FLOAT_EQ(s.time, 0.1f);
  EXPECT_FLOAT_EQ(s.interact_cooldown, 0.1f);
  EXPECT_FLOAT_EQ(s.camera.yaw, 0.215f);
  in.turn = -0.5f;
  step(s, 0.2f, in);
  EXPECT_EQ(s.interact_cooldown, 0.0f);  // stops at 0
  EXPECT_NEAR(s.camera.yaw, 0.0f, 1e-7f);
  in.turn = kNaN;
  step(s, 0.2f, in);
  EXPECT_NEAR(s.camera.yaw, 0.0f, 1e-7f);
}

// The turn factor scales the rate and is not clamped: turn 2 turns twice as fast as turn 1.
TEST(Step, TheTurnIsARateFactorWithoutAClamp) {
  struct Case {
    float turn, yaw;
  };
  const Case cases[] = {{1.0f, 0.215f}, {2.0f, 0.43f}, {5.0f, 1.075f}, {-2.0f, -0.43f}, {kInf, 0.0f}};
  for (const Case& c : cases) {
    GameState s = factory();
    FrameInput in;
    in.turn = c.turn;
    step(s, 0.1f, in);
    EXPECT_FLOAT_EQ(s.camera.yaw, c.yaw) << c.turn;
  }
  GameState one = factory(), two = factory();
  FrameInput in;
  in.turn = 1.0f;
  step(one, 0.05f, in);
  in.turn = 2.0f;
  step(two, 0.05f, in);
  EXPECT_EQ(two.camera.yaw, 2.0f * one.camera.yaw);
}

TEST(Step, ARiddenRoverIsDrivenInsteadOfWalking) {
  GameState s = factory();
  s.vehicle = VehicleState{.x = 20.0f, .z = 20.0f, .battery_kj = 36.0f, .occupied = true};
  GameState driven = s;
  FrameInput in = moving();
  in.jump = false;  // no brake
  step(s, 0.05f, in);
  update_vehicle(driven, in, 0.05f);
  EXPECT_GT(s.vehicle->speed, 0.0f);
  EXPECT_EQ(s.vehicle, driven.vehicle);
  EXPECT_EQ(s.player, driven.player);  // seated, not walked
  EXPECT_EQ(s.camera, driven.camera);  // swung behind the rover, not turned by the turn keys
}

TEST(Step, RunsTheMachines) {
  // 4.2 s of smelting at 0.05 s frames: the first ingot comes on frame 84.
  GameState s = factory();
  int smelted_on = 0;
  for (int frame = 1; frame <= 100 && smelted_on == 0; ++frame) {
    for (const EngineEvent& e : step(s, 0.05f, FrameInput{}))
      if (std::holds_alternative<ev::Smelted>(e)) smelted_on = frame;
  }
  EXPECT_EQ(smelted_on, 84);
  EXPECT_EQ(s.buildings[1].output[ResourceId::iron_ingot], 1u);
}

}  // namespace
}  // namespace korvan

namespace korvan {
namespace {

// Holding F beside a deposit: the cooldown of 0.36 s is lowered before the test each frame,
// so at 0.05 s a frame the second gathering comes on the eighth frame after the first.
TEST(Step, HeldInteractionWaitsForTheCooldown) {
  GameState s = new_game(kSeed);
  const ResourceNodeState& iron = s.nodes[0];
  s.player.x = iron.x;
  s.player.z = iron.z + 1.2f;
  FrameInput hold;
  hold.interact = true;
  std::vector<int> gathered_on;
  for (int frame = 1; frame <= 17; ++frame) {
    Events events = step(s, 0.05f, hold);
    if (!events.empty() && std::holds_alternative<ev::Gathered>(events.front())) gathered_on.push_back(frame);
  }
  EXPECT_EQ(gathered_on, (std::vector<int>{1, 9, 17}));
  EXPECT_EQ(s.inventory[ResourceId::iron_ore], 3u);
}

}  // namespace
}  // namespace korvan
