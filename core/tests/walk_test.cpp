#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/new_game.h"
#include "engine/step.h"
#include "engine/walk.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr u32 kSeed = 20261221;
constexpr float kDt = 0.05f;

GameState fresh() { return new_game(kSeed); }

// A bare world: terrain from the seed, nothing standing on it.
GameState bare() {
  GameState s = fresh();
  s.nodes.clear();
  return s;
}

TEST(Walk, TwentyStepsForwardFromTheStart) {
  // Each step moves -1 × 4.9 × 0.05 = -0.245 (narrowed), added twenty times in single precision.
  struct Case {
    bool sprint;
    float z;
  };
  for (Case c : {Case{false, -4.89999866f}, Case{true, -7.70000172f}}) {
    GameState s = fresh();
    FrameInput in;
    in.forward = 1.0f;
    in.sprint = c.sprint;
    for (int i = 0; i < 20; ++i) step(s, kDt, in);
    EXPECT_EQ(s.player.x, 0.0f) << c.sprint;
    EXPECT_EQ(s.player.z, c.z) << c.sprint;
    EXPECT_TRUE(s.player.grounded);
    EXPECT_EQ(s.player.y, ground_height(s, 0.0f, c.z));
    EXPECT_EQ(s.player.facing, std::numbers::pi_v<float>);  // atan2(0, -1)
    EXPECT_FLOAT_EQ(s.time, 1.0f);
  }
}

TEST(Walk, JumpFromStandingLandsOnTheFourteenthTick) {
  // vy after n ticks is 6.5 - 0.925 n; the height 0.05 (6.5 n - 0.925 n (n + 1) / 2) peaks at
  // n = 7 (0.98 m) and first drops to 0 or below at n = 14.
  GameState s = fresh();
  const float g = s.player.y;
  FrameInput jump;
  jump.jump = true;
  float peak = g;
  int peak_tick = 0, landed = 0;
  for (int tick = 1; tick <= 30 && landed == 0; ++tick) {
    step(s, kDt, tick == 1 ? jump : FrameInput{});
    if (s.player.y > peak) {
      peak = s.player.y;
      peak_tick = tick;
    }
    if (s.player.grounded) landed = tick;
  }
  EXPECT_EQ(landed, 14);
  EXPECT_EQ(peak_tick, 7);
  EXPECT_NEAR(peak - g, 0.98f, 1e-4f);
  EXPECT_EQ(s.player.y, g);
  EXPECT_EQ(s.player.vy, 0.0f);
}

TEST(Walk, AirborneTicksFollowTheRule) {
  GameState s = fresh();
  const float g = s.player.y;
  FrameInput jump;
  jump.jump = true;
  walk_player(s, jump, kDt);
  EXPECT_FALSE(s.player.grounded);
  EXPECT_FLOAT_EQ(s.player.vy, 5.575f);  // 6.5 - 18.5 × 0.05
  EXPECT_FLOAT_EQ(s.player.y - g, 0.27875f);
  // A jump pressed in the air does nothing more.
  walk_player(s, jump, kDt);
  EXPECT_FLOAT_EQ(s.player.vy, 4.65f);
}

TEST(Walk, DiagonalIsNoFasterThanStraight) {
  GameState s = bare();
  FrameInput in;
  in.forward = 1.0f;
  in.strafe = 1.0f;
  walk_player(s, in, kDt);
  EXPECT_NEAR(std::hypot(s.player.x, s.player.z), 0.245, 1e-6);
  EXPECT_GT(s.player.x, 0.0f);  // right is +x at yaw 0
  EXPECT_LT(s.player.z, 0.0f);
  EXPECT_NEAR(s.player.facing, std::atan2(1.0, -1.0), 1e-6);
}

TEST(Walk, InputsAreClampedAndNonFiniteIgnored) {
  GameState s = bare();
  FrameInput in;
  in.forward = 50.0f;
  in.strafe = std::numeric_limits<float>::quiet_NaN();
  walk_player(s, in, kDt);
  EXPECT_EQ(s.player.x, 0.0f);
  EXPECT_EQ(s.player.z, -0.245f);

  GameState still = bare();
  const float facing = still.player.facing;
  in.forward = std::numeric_limits<float>::infinity();
  in.strafe = 0.0005f;  // below the dead zone
  walk_player(still, in, kDt);
  EXPECT_EQ(still.player.x, 0.0f);
  EXPECT_EQ(still.player.facing, facing);
}

TEST(Walk, CameraYawSetsTheDirection) {
  // At yaw π/2 forward is -sin ψ along x: towards -x.
  GameState s = bare();
  s.camera.yaw = std::numbers::pi_v<float> / 2;
  FrameInput in;
  in.forward = 1.0f;
  walk_player(s, in, kDt);
  EXPECT_NEAR(s.player.x, -0.245f, 1e-6f);
  EXPECT_NEAR(s.player.z, 0.0f, 1e-6f);
}

TEST(Walk, SlidesAlongABuildingOnTheFreeAxis) {
  GameState s = bare();
  s.player.x = 0.6f;
  // 1.9 m away: outside the generator's 1.45 + 0.42 = 1.87 m clearance.
  s.buildings.push_back(BuildingState{.id = "b1", .kind = BuildingType::generator, .x = 2.5f, .z = 0.0f});
  FrameInput in;
  in.forward = 1.0f;
  in.strafe = 1.0f;
  walk_player(s, in, kDt);
  EXPECT_EQ(s.player.x, 0.6f);  // x would come within 1.73 m
  EXPECT_LT(s.player.z, -0.17f);
  EXPECT_NEAR(s.player.facing, std::atan2(1.0, -1.0), 1e-6);  // faces the input, not the move
}

TEST(Walk, BlockedOnBothAxesStillTurns) {
  GameState s = bare();
  s.buildings.push_back(BuildingState{.id = "b1", .kind = BuildingType::storage, .x = 0.0f, .z = -1.4f});
  s.buildings.push_back(BuildingState{.id = "b2", .kind = BuildingType::storage, .x = 1.4f, .z = 0.0f});
  FrameInput in;
  in.forward = 1.0f;
  in.strafe = 1.0f;
  walk_player(s, in, kDt);
  EXPECT_EQ(s.player.x, 0.0f);
  EXPECT_EQ(s.player.z, 0.0f);
  EXPECT_NEAR(s.player.facing, std::atan2(1.0, -1.0), 1e-6);
}

// Raises (or lowers) the column under (x, z) so its top voxel row is `top`.
void set_column_top(GameState& s, float x, float z, i32 top) {
  const i32 cx = static_cast<i32>(std::floor(x / kVoxelSize)), cz = static_cast<i32>(std::floor(z / kVoxelSize));
  for (i32 y = 0; y <= kGridMaxY; ++y) set_voxel(s, cx, y, cz, y <= top ? BlockKind::dirt : BlockKind::air);
}

TEST(Walk, StepUpOnTheGroundAndInTheAir) {
  GameState s = bare();
  const float y = s.player.y;                                          // feet on the plateau
  const i32 base = static_cast<i32>(std::lround(y / kVoxelSize)) - 1;  // top row under the feet
  const float x = 1.1f, z = 0.1f;
  struct Case {
    i32 rows_above;
    bool grounded;
    bool walkable;
  };
  const Case cases[] = {
      {6, true, true},    // 1.0 m ledge: within the 1.05 m step-up
      {7, true, false},   // 1.17 m
      {1, false, true},   // 0.17 m below the 0.2 m air step-up
      {2, false, false},  // 0.33 m
      {-3, true, true},   // stepping down is always allowed
  };
  for (const Case& c : cases) {
    set_column_top(s, x, z, base + c.rows_above);
    EXPECT_EQ(is_walkable(s, x, z, y, c.grounded), c.walkable) << c.rows_above << " " << c.grounded;
  }
}

TEST(Walk, WalkingUpALedgeFollowsTheGround) {
  GameState s = bare();
  s.player.x = 1.1f;
  s.player.z = 0.3f;
  s.player.y = ground_height(s, 1.1f, 0.3f);
  const i32 base = static_cast<i32>(std::lround(s.player.y / kVoxelSize)) - 1;
  set_column_top(s, 1.1f, 0.1f, base + 6);  // a 1 m ledge in the next column ahead
  FrameInput in;
  in.forward = 1.0f;
  walk_player(s, in, kDt);
  EXPECT_EQ(s.player.z, 0.3f - 0.245f);
  EXPECT_TRUE(s.player.grounded);
  EXPECT_FLOAT_EQ(s.player.y, static_cast<float>(base + 7) * kVoxelSize);
}

TEST(Walk, WhatRefusesAPlace) {
  GameState s = bare();
  const float y = s.player.y;
  EXPECT_TRUE(is_walkable(s, 0.0f, 0.0f, y, true));

  EXPECT_FALSE(is_walkable(s, 39.6f, 0.0f, y, true));  // beyond the 39.5 m world radius
  EXPECT_FALSE(is_walkable(s, std::numeric_limits<float>::quiet_NaN(), 0.0f, y, true));
  EXPECT_FALSE(is_walkable(s, 0.0f, std::numeric_limits<float>::infinity(), y, true));

  // An empty column, and one whose ground lies below 0.3 m (water).
  set_column_top(s, 2.1f, 2.1f, -1);
  EXPECT_FALSE(is_walkable(s, 2.1f, 2.1f, y, true));
  set_column_top(s, 2.1f, 2.1f, 0);
  EXPECT_FALSE(is_walkable(s, 2.1f, 2.1f, 0.0f, true));
  set_column_top(s, 2.1f, 2.1f, 1);  // ground at 2/6 m
  EXPECT_TRUE(is_walkable(s, 2.1f, 2.1f, 0.3f, true));
}

TEST(Walk, ClearanceOfNodesBuildingsAndTheRover) {
  struct Case {
    const char* what;
    float x;
    bool walkable;
  };
  // Node radius 1.0: clearance 0.88 + 0.42 = 1.30. Smelter: 1.55 + 0.42 = 1.97. Rover: 1.02.
  const Case cases[] = {
      {"node", 1.29f, false},        {"node", 1.31f, true},        {"empty node", 0.5f, true},
      {"smelter", 1.96f, false},     {"smelter", 1.98f, true},     {"parked rover", 1.01f, false},
      {"parked rover", 1.03f, true}, {"driven rover", 0.5f, true},
  };
  for (const Case& c : cases) {
    GameState s = bare();
    const std::string what = c.what;
    if (what == "node" || what == "empty node")
      s.nodes.push_back(ResourceNodeState{
          .id = "iron-a", .x = 10.0f, .z = 0.0f, .remaining = what == "node" ? 1u : 0u, .max = 4, .radius = 1.0f});
    else if (what == "smelter")
      s.buildings.push_back(BuildingState{.id = "b1", .kind = BuildingType::smelter, .x = 10.0f, .z = 0.0f});
    else s.vehicle = VehicleState{.x = 10.0f, .z = 0.0f, .occupied = what == "driven rover"};
    const float y = ground_height(s, 10.0f - c.x, 0.0f);
    EXPECT_EQ(is_walkable(s, 10.0f - c.x, 0.0f, y, true), c.walkable) << c.what << " at " << c.x;
  }
}

TEST(Clock, TimesOfDay) {
  struct Case {
    float time;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "06:00"},
      {75.0f, "12:00"},
      {150.0f, "18:00"},
      {225.0f, "00:00"},
      {299.9f, "05:59"},
      {300.0f, "06:00"},
      {375.0f, "12:00"},
      {12.5f, "07:00"},
      {-75.0f, "00:00"},  // a negative time counts back from dawn
      {std::numeric_limits<float>::quiet_NaN(), "06:00"},
      {std::numeric_limits<float>::infinity(), "06:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(clock_text(c.time), c.text) << c.time;
}

TEST(Clock, DaylightAtDuskAndDawn) {
  struct Case {
    float time;
    float light;
  };
  const Case cases[] = {
      {0.0f, 1.0f},
      {194.9f, 1.0f},
      {195.0f, 1.0f},
      {200.0f, 20.0f / 27.0f},  // 1 - smooth(1/3) = 1 - 7/27
      {202.5f, 0.5f},           // half way through dusk
      {209.9f, 1.3274e-4f},     // 1 - smooth(1 - 1/150) = 3/150² - 2/150³
      {210.0f, 0.0f},
      {230.0f, 0.0f},
      {254.9f, 0.0f},
      {255.0f, 0.0f},
      {277.5f, 0.5f},          // half way through dawn
      {270.0f, 7.0f / 27.0f},  // smooth(1/3)
      {299.9f, 0.9999852f},    // smooth(1 - 1/450)
      {300.0f, 1.0f},
      {-5.0f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(daylight(c.time), c.light, 2e-6f) << c.time;
}

}  // namespace
}  // namespace korvan
