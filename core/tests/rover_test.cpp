// The rover: assembly spots, boarding and leaving, lights, driving, battery and camera.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "automation/rover.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "engine/step.h"
#include "test_buildings.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using testing::add_building;

constexpr u32 kSeed = 20261221;
constexpr float kPiF = std::numbers::pi_v<float>;

// The plateau around the origin is flat at this height for this seed.
constexpr float kPlateau = 20.0f / 6.0f;

GameState fresh() { return new_game(kSeed); }

GameState with_parts() {
  GameState s = fresh();
  s.inventory = rover_def().cost;
  s.inventory[ResourceId::coal] = 7;  // left untouched by the assembly
  return s;
}

// A rover already in place, parked at (x, z) with the given heading.
GameState with_rover(float x, float z, float yaw) {
  GameState s = fresh();
  VehicleState v;
  v.x = x;
  v.z = z;
  v.yaw = yaw;
  v.battery_kj = 36.0f;
  s.vehicle = v;
  return s;
}

// The same rover with the player seated in it.
GameState seated(float x, float z, float yaw) {
  GameState s = with_rover(x, z, yaw);
  s.player.x = x;
  s.player.z = z;
  EXPECT_TRUE(toggle_vehicle(s).ok());
  return s;
}

void drive(GameState& s, float forward, float strafe, bool brake, float dt, int frames) {
  for (int i = 0; i < frames; ++i) drive_vehicle(s, forward, strafe, brake, dt);
}

TEST(Rover, ErrorTexts) {
  const std::pair<VehicleError, std::string_view> table[] = {
      {VehicleError::AlreadyBuilt, "Ровер «Странник» уже собран"},
      {VehicleError::NotEnoughResources, "Недостаточно ресурсов для сборки ровера «Странник»"},
      {VehicleError::NoRoom, "Перед вами нет ровного свободного места для сборки"},
      {VehicleError::NoVehicle, "Ровер ещё не собран — нажмите B"},
      {VehicleError::TooFarToBoard, "Подойдите к роверу ближе (V — сесть)"},
      {VehicleError::OutsideLandingZone, "Выйти можно только в зоне посадки — вернитесь к базе"},
      {VehicleError::NoExitSpot, "Рядом с ровером негде встать — отъедьте от препятствий"},
  };
  ASSERT_EQ(std::size(table), kVehicleErrorCount);
  for (std::size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(code(table[i].first), i);
    EXPECT_EQ(vehicle_error_text(table[i].first), table[i].second);
  }
}

TEST(Rover, WrapPi) {
  const std::pair<float, float> table[] = {
      {0.0f, 0.0f},
      {1.0f, 1.0f},
      {kPiF, kPiF},  // pi itself stays
      {4.0f, 4.0f - 2.0f * kPiF},
      {-4.0f, -4.0f + 2.0f * kPiF},
      {7.0f, 7.0f - 2.0f * kPiF},
      {-7.0f, -7.0f + 2.0f * kPiF},
      {NAN, 0.0f},
      {INFINITY, 0.0f},
      {-INFINITY, 0.0f},
  };
  for (const auto& [in, out] : table) EXPECT_NEAR(wrap_pi(in), out, 1e-6f) << in;
}

TEST(Rover, ApproachZero) {
  const std::array<std::array<double, 3>, 6> table = {
      {{5.0, 2.0, 3.0}, {-5.0, 2.0, -3.0}, {1.0, 2.0, 0.0}, {-1.0, 2.0, 0.0}, {0.0, 1.0, 0.0}, {3.0, 0.0, 3.0}}};
  for (const auto& [v, step, out] : table) EXPECT_EQ(approach_zero(v, step), out) << v << " " << step;
  // A step that cannot come from a valid frame changes nothing rather than failing.
  EXPECT_EQ(approach_zero(4.0, -1.0), 4.0);
  EXPECT_EQ(approach_zero(4.0, NAN), 4.0);
}

TEST(Rover, BuildRefusals) {
  GameState built = with_parts();
  ASSERT_TRUE(build_vehicle(built).ok());
  built.inventory = rover_def().cost;  // the parts again: still one rover only
  EXPECT_EQ(build_vehicle(built).error, VehicleError::AlreadyBuilt);

  // The cost is checked before any spot is looked at: every spot is blocked here too.
  GameState poor = fresh();
  poor.inventory = rover_def().cost;
  poor.inventory[ResourceId::circuit] = 1;
  for (auto [x, z] : {std::pair{0.0f, -2.8f}, {2.8f, 0.0f}, {-2.8f, 0.0f}, {0.0f, 2.8f}})
    add_building(poor, BuildingType::storage, x, z);
  const GameState before = poor;
  EXPECT_EQ(build_vehicle(poor).error, VehicleError::NotEnoughResources);
  EXPECT_EQ(poor, before);
}

// Storages at the assembly spots, in the order the spots are tried (camera yaw 0, player at
// the origin: ahead (0, -2.8), right (2.8, 0), left (-2.8, 0), behind (0, 2.8)).
TEST(Rover, AssemblySpotOrder) {
  struct Case {
    int blocked;  // how many spots, in order, hold a storage
    float x, z;   // where the rover goes
  };
  const Case cases[] = {{0, 0.0f, -2.8f}, {1, 2.8f, 0.0f}, {2, -2.8f, 0.0f}, {3, 0.0f, 2.8f}};
  const std::pair<float, float> storages[] = {{0.0f, -3.5f}, {3.5f, 0.0f}, {-3.5f, 0.0f}, {0.0f, 3.5f}};
  for (const Case& c : cases) {
    GameState s = with_parts();
    for (int i = 0; i < c.blocked; ++i) add_building(s, BuildingType::storage, storages[i].first, storages[i].second);
    const auto out = build_vehicle(s);
    ASSERT_TRUE(out.ok()) << c.blocked;
    EXPECT_EQ(out.events, Events{ev::VehicleBuilt{"v1"}});
    ASSERT_TRUE(s.vehicle);
    EXPECT_FLOAT_EQ(s.vehicle->x, c.x) << c.blocked;
    EXPECT_FLOAT_EQ(s.vehicle->z, c.z) << c.blocked;
  }
  GameState full = with_parts();
  for (const auto& [x, z] : storages) add_building(full, BuildingType::storage, x, z);
  const GameState before = full;
  EXPECT_EQ(build_vehicle(full).error, VehicleError::NoRoom);
  EXPECT_EQ(full, before);
}

TEST(Rover, BuiltOnTheRightWhenAheadHoldsAStorage) {
  GameState s = with_parts();
  add_building(s, BuildingType::storage, 0.0f, -3.5f);
  ASSERT_TRUE(build_vehicle(s).ok());
  const VehicleState& v = *s.vehicle;
  EXPECT_EQ(v.id, "v1");
  EXPECT_FLOAT_EQ(v.x, 2.8f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);
  // It heads where W walks the player at camera yaw 0: towards -z.
  EXPECT_NEAR(std::sin(v.yaw), 0.0f, 1e-6f);
  EXPECT_NEAR(std::cos(v.yaw), -1.0f, 1e-6f);
  EXPECT_EQ(v.speed, 0.0f);
  EXPECT_EQ(v.battery_kj, 36.0f);
  EXPECT_TRUE(inventory_is_empty(v.cargo));
  EXPECT_FALSE(v.occupied);
  EXPECT_FALSE(v.lights_on);
  // The parts are paid; the coal stays.
  Inventory left;
  left[ResourceId::coal] = 7;
  EXPECT_EQ(s.inventory, left);
  EXPECT_TRUE(s.completed_objectives.empty());
}

TEST(Rover, HeadingFollowsTheCamera) {
  GameState s = with_parts();
  s.camera.yaw = kPiF / 2;  // W now walks towards -x
  ASSERT_TRUE(build_vehicle(s).ok());
  EXPECT_NEAR(s.vehicle->x, -2.8f, 1e-5f);
  EXPECT_NEAR(s.vehicle->z, 0.0f, 1e-5f);
  EXPECT_NEAR(std::sin(s.vehicle->yaw), -1.0f, 1e-6f);
}

TEST(Rover, SpotFree) {
  GameState s = fresh();
  EXPECT_TRUE(rover_spot_free(s, 0.0f, 2.0f));
  EXPECT_FALSE(rover_spot_free(s, 0.0f, 1.0f));  // on the player's toes
  EXPECT_FALSE(rover_spot_free(s, NAN, 2.0f));
  // The assembly ring ends at 38.2 m (39.5 - 1.3); heading 100 degrees the ground is gentle there.
  const double a = 100.0 * std::numbers::pi / 180.0;
  EXPECT_TRUE(rover_spot_free(s, static_cast<float>(38.19 * std::sin(a)), static_cast<float>(38.19 * std::cos(a))));
  EXPECT_FALSE(rover_spot_free(s, static_cast<float>(38.21 * std::sin(a)), static_cast<float>(38.21 * std::cos(a))));
  // A deposit with ore blocks, an exhausted one does not.
  const ResourceNodeState& iron = s.nodes[0];
  EXPECT_FALSE(rover_spot_free(s, iron.x + 1.0f, iron.z));
  s.nodes[0].remaining = 0;
  EXPECT_TRUE(rover_spot_free(s, iron.x + 1.0f, iron.z));
  // A conveyor tile under the spot.
  ConveyorState c;
  c.id = "c1";
  c.tx = 0;
  c.tz = 2;
  s.conveyors.push_back(c);
  EXPECT_FALSE(rover_spot_free(s, 0.0f, 2.0f));
  EXPECT_TRUE(rover_spot_free(s, -0.4f, 4.4f));
}

TEST(Rover, BoardingReach) {
  GameState near = with_rover(0.0f, 0.0f, 0.0f);
  near.player.x = 3.0f;
  const auto in = toggle_vehicle(near);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(in.events, Events{ev::VehicleBoarded{"v1"}});
  EXPECT_TRUE(near.vehicle->occupied);
  EXPECT_EQ(near.player.x, 0.0f);
  EXPECT_EQ(near.player.z, 0.0f);
  EXPECT_FLOAT_EQ(near.player.y, kPlateau);
  EXPECT_TRUE(near.player.grounded);
  EXPECT_FLOAT_EQ(near.camera.pitch, 0.34f);
  EXPECT_FLOAT_EQ(near.camera.distance, 11.8f);

  GameState far = with_rover(0.0f, 0.0f, 0.0f);
  far.player.x = 3.01f;
  const GameState before = far;
  EXPECT_EQ(toggle_vehicle(far).error, VehicleError::TooFarToBoard);
  EXPECT_EQ(far, before);
}

TEST(Rover, NoVehicleYet) {
  GameState s = fresh();
  EXPECT_EQ(toggle_vehicle(s).error, VehicleError::NoVehicle);
  EXPECT_EQ(toggle_lights(s).error, VehicleError::NoVehicle);
  EXPECT_EQ(s, fresh());
}

// Rover at the origin heading +z: the exit spots are tried left (1.22, 0), right (-1.22, 0),
// behind (0, -1.22), ahead (0, 1.22); storages 2 m out block them one by one.
TEST(Rover, ExitSpotOrder) {
  const std::pair<float, float> storages[] = {{2.0f, 0.0f}, {-2.0f, 0.0f}, {0.0f, -2.0f}, {0.0f, 2.0f}};
  const std::pair<float, float> spots[] = {{1.22f, 0.0f}, {-1.22f, 0.0f}, {0.0f, -1.22f}, {0.0f, 1.22f}};
  for (int blocked = 0; blocked < 4; ++blocked) {
    GameState s = seated(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < blocked; ++i) add_building(s, BuildingType::storage, storages[i].first, storages[i].second);
    s.vehicle->speed = 0.3f;
    const auto out = toggle_vehicle(s);
    ASSERT_TRUE(out.ok()) << blocked;
    EXPECT_EQ(out.events, Events{ev::VehicleLeft{"v1"}});
    EXPECT_FALSE(s.vehicle->occupied);
    EXPECT_EQ(s.vehicle->speed, 0.0f);
    EXPECT_NEAR(s.player.x, spots[blocked].first, 1e-6f) << blocked;
    EXPECT_NEAR(s.player.z, spots[blocked].second, 1e-6f) << blocked;
    EXPECT_FLOAT_EQ(s.player.y, kPlateau);
    EXPECT_EQ(s.player.facing, 0.0f);
    EXPECT_TRUE(s.player.grounded);
  }
  GameState boxed = seated(0.0f, 0.0f, 0.0f);
  for (const auto& [x, z] : storages) add_building(boxed, BuildingType::storage, x, z);
  const GameState before = boxed;
  EXPECT_EQ(toggle_vehicle(boxed).error, VehicleError::NoExitSpot);
  EXPECT_EQ(boxed, before);
}

TEST(Rover, LightsSwitchSeatedOrNot) {
  GameState s = with_rover(0.0f, 2.0f, 0.0f);
  auto on = toggle_lights(s);
  EXPECT_EQ(on.events, (Events{ev::VehicleLights{true, "v1"}}));
  s.player.z = 2.0f;
  ASSERT_TRUE(toggle_vehicle(s).ok());
  auto off = toggle_lights(s);
  EXPECT_EQ(off.events, (Events{ev::VehicleLights{false, "v1"}}));
  EXPECT_FALSE(s.vehicle->lights_on);
}

// Exact binary frame time so the speeds below are exact.
constexpr float kDt = 0.0625f;

TEST(Rover, CoastingAndBrakingFromTopSpeed) {
  // 12 / (4.5 x 0.0625) = 42.7 frames of coasting; 12 / (18 x 0.0625) = 10.7 frames of braking.
  const std::pair<bool, int> table[] = {{false, 43}, {true, 11}};
  for (const auto& [brake, frames] : table) {
    GameState s = seated(0.0f, -6.0f, 0.0f);
    s.vehicle->speed = 12.0f;
    int n = 0;
    while (s.vehicle->speed > 0.0f && n < 100) {
      drive_vehicle(s, 0.0f, 0.0f, brake, kDt);
      ++n;
    }
    EXPECT_EQ(n, frames) << brake;
    EXPECT_GT(s.vehicle->z, -6.0f + 2.0f);  // it rolled freely, not into an obstacle
  }
}

TEST(Rover, ReverseBrakesFirst) {
  GameState s = seated(0.0f, 0.0f, 0.0f);
  s.vehicle->speed = 3.0f;
  const float expected[] = {2.25f, 1.5f, 0.75f, 0.0f, -0.25f, -0.5f};
  for (float v : expected) {
    drive_vehicle(s, -1.0f, 0.0f, false, kDt);
    EXPECT_EQ(s.vehicle->speed, v);
  }
  // The reverse top speed.
  drive(s, -1.0f, 0.0f, false, kDt, 40);
  EXPECT_EQ(s.vehicle->speed, -4.5f);
}

TEST(Rover, FlatBatteryLimitsSpeedAndStopsDraining) {
  GameState s = seated(0.0f, -4.0f, 0.0f);
  s.vehicle->battery_kj = 0.0f;
  s.vehicle->speed = 12.0f;
  drive_vehicle(s, 1.0f, 0.0f, false, kDt);
  EXPECT_EQ(s.vehicle->speed, 2.5f);  // capped at once
  drive(s, 1.0f, 0.0f, false, kDt, 20);
  EXPECT_EQ(s.vehicle->speed, 2.5f);
  drive(s, -1.0f, 0.0f, false, kDt, 60);
  EXPECT_EQ(s.vehicle->speed, -2.5f);
  drive(s, 0.0f, 0.0f, true, kDt, 20);
  EXPECT_EQ(s.vehicle->speed, 0.0f);
  drive(s, 0.0f, 0.0f, false, kDt, 20);
  EXPECT_EQ(s.vehicle->battery_kj, 0.0f);
}

TEST(Rover, Drain) {
  struct Case {
    float speed;
    bool lights;
    double kj_per_s;
  };
  const Case cases[] = {
      {0.0f, false, 0.15}, {0.0f, true, 0.25}, {12.0f, false, 1.95}, {12.0f, true, 2.05}, {6.0f, false, 0.15 + 0.9}};
  for (const Case& c : cases) {
    GameState s = seated(0.0f, -6.0f, 0.0f);
    s.vehicle->lights_on = c.lights;
    // Full throttle holds the top speed; at 6 m/s the rover coasts down to it from just above.
    const float throttle = c.speed == 12.0f ? 1.0f : 0.0f;
    s.vehicle->speed = c.speed == 6.0f ? 6.0f + 4.5f * kDt : c.speed;
    drive_vehicle(s, throttle, 0.0f, false, kDt);
    ASSERT_FLOAT_EQ(s.vehicle->speed, c.speed);
    EXPECT_NEAR(36.0 - s.vehicle->battery_kj, c.kj_per_s * kDt, 1e-5) << c.speed << " " << c.lights;
  }
}

TEST(Rover, SteeringScalesWithSpeed) {
  // Throttle and start speed chosen so the new speed is exact; strafe +1 turns at 1.5 rad/s.
  struct Case {
    float start, throttle, speed, turn;
  };
  const Case cases[] = {
      {0.0f, 0.125f, 0.046875f, 0.0f},           // at or below 0.05 m/s: no turn
      {1.375f, 1.0f, 1.75f, 1.5f * 0.5f * kDt},  // half rate at 1.75 m/s
      {3.125f, 1.0f, 3.5f, 1.5f * kDt},          // full rate from 3.5 m/s
      {7.625f, 1.0f, 8.0f, 1.5f * kDt},
      {-1.5f, -1.0f, -1.75f, -1.5f * 0.5f * kDt},  // reversing turns the other way
  };
  for (const Case& c : cases) {
    GameState s = seated(0.0f, 0.0f, 1.0f);
    s.vehicle->speed = c.start;
    drive_vehicle(s, c.throttle, 1.0f, false, kDt);
    ASSERT_EQ(s.vehicle->speed, c.speed);
    EXPECT_NEAR(1.0f - s.vehicle->yaw, c.turn, 1e-6f) << c.speed;
  }
}

// A row of conveyor tiles along x at tz = 3 blocks every target with 2.7 < z < 4.3.
GameState before_a_belt_row(float yaw) {
  GameState s = seated(0.0f, 2.5f, yaw);
  for (i32 tx = -4; tx <= 4; ++tx) {
    ConveyorState c;
    c.id = conveyor_id(s.next_conveyor_id++);
    c.tx = tx;
    c.tz = 3;
    c.dir = Dir::east;
    s.conveyors.push_back(c);
  }
  s.vehicle->speed = 12.0f;
  return s;
}

TEST(Rover, SlidesAlongAWallThatBlocksOneAxis) {
  GameState s = before_a_belt_row(kPiF / 4);
  drive_vehicle(s, 1.0f, 0.0f, false, kDt);
  EXPECT_EQ(s.vehicle->speed, 12.0f);
  EXPECT_NEAR(s.vehicle->x, std::sin(kPiF / 4) * 12.0 * kDt, 1e-5);
  EXPECT_EQ(s.vehicle->z, 2.5f);
  EXPECT_EQ(s.player.x, s.vehicle->x);

  GameState head_on = before_a_belt_row(0.0f);
  drive_vehicle(head_on, 1.0f, 0.0f, false, kDt);
  EXPECT_EQ(head_on.vehicle->speed, 0.0f);
  EXPECT_EQ(head_on.vehicle->x, 0.0f);
  EXPECT_EQ(head_on.vehicle->z, 2.5f);
}

TEST(Rover, CanMove) {
  GameState s = fresh();
  EXPECT_TRUE(rover_can_move(s, 0, 0, 0, 1));
  EXPECT_TRUE(rover_can_move(s, 0, 0, 0, 0));  // no move at all
  EXPECT_FALSE(rover_can_move(s, 0, 0, NAN, 1));
  add_building(s, BuildingType::generator, 0.0f, 3.0f);
  EXPECT_FALSE(rover_can_move(s, 0, 0, 0, 1.0));   // 2.0 m from a generator, inside 2.05
  EXPECT_TRUE(rover_can_move(s, 0, 0, 0, 0.9));    // 2.1 m
  EXPECT_FALSE(rover_can_move(s, 0, 0, 0, 45.5));  // past the driving limit
}

// Heading 100 degrees the ground for this seed is drivable from the base to the edge of the map.
TEST(Rover, DrivesPastTheWalkingEdgeButLeavesOnlyInTheLandingZone) {
  const float yaw = 100.0f * kPiF / 180.0f;
  GameState s = seated(0.0f, 0.0f, yaw);
  s.camera.yaw = wrap_pi(yaw + kPiF);
  drive(s, 1.0f, 0.0f, false, 0.05f, 120);
  const double r = std::hypot(static_cast<double>(s.vehicle->x), static_cast<double>(s.vehicle->z));
  EXPECT_GT(r, 44.0);
  EXPECT_LE(r, 45.0 + 1e-6);
  EXPECT_EQ(s.vehicle->speed, 0.0f);  // held at the edge
  EXPECT_EQ(toggle_vehicle(s).error, VehicleError::OutsideLandingZone);

  // Back in reverse until inside the landing zone, then stop and get out.
  int frames = 0;
  while (std::hypot(s.vehicle->x, s.vehicle->z) > 38.0f && frames++ < 400) drive_vehicle(s, -1.0f, 0.0f, false, 0.05f);
  drive(s, 0.0f, 0.0f, true, 0.05f, 10);
  const auto out = toggle_vehicle(s);
  ASSERT_TRUE(out.ok());
  EXPECT_LT(std::hypot(s.player.x, s.player.z), 39.45f);
  EXPECT_LT(s.vehicle->battery_kj, 36.0f);
}

TEST(Rover, RiderFollowsAndCameraEasesBehind) {
  GameState s = seated(0.0f, 0.0f, 0.0f);
  s.camera.yaw = 0.0f;  // looking along the rover's heading; behind it is yaw pi
  drive_vehicle(s, 0.0f, 0.0f, false, kDt);
  const double follow = 1.0 - std::exp(-6.0 * kDt);
  EXPECT_FLOAT_EQ(s.camera.yaw, static_cast<float>(follow * kPiF));
  drive(s, 0.0f, 0.0f, false, kDt, 100);
  EXPECT_NEAR(std::fabs(s.camera.yaw), kPiF, 1e-4f);

  // The camera turns the short way round, across -pi.
  GameState w = seated(0.0f, 0.0f, wrap_pi(3.0f - kPiF));
  w.camera.yaw = -3.0f;
  drive_vehicle(w, 0.0f, 0.0f, false, kDt);
  EXPECT_LT(w.camera.yaw, -3.0f);
  EXPECT_EQ(w.player.x, w.vehicle->x);
  EXPECT_EQ(w.player.facing, w.vehicle->yaw);
}

TEST(Rover, NothingHappensUnlessSeatedWithAValidStep) {
  GameState parked = with_rover(0.0f, 2.0f, 0.0f);
  parked.vehicle->speed = 0.0f;
  const GameState before = parked;
  drive_vehicle(parked, 1.0f, 1.0f, false, kDt);
  EXPECT_EQ(parked, before);

  GameState s = seated(0.0f, 0.0f, 0.0f);
  const GameState seat = s;
  for (float dt : {0.0f, -0.1f, NAN, INFINITY}) {
    drive_vehicle(s, 1.0f, 1.0f, false, dt);
    EXPECT_EQ(s, seat) << dt;
  }
  // Non-finite controls count as released.
  drive_vehicle(s, NAN, INFINITY, false, kDt);
  EXPECT_EQ(s.vehicle->speed, 0.0f);
  EXPECT_EQ(s.vehicle->yaw, 0.0f);
}

TEST(Rover, ChargingCondition) {
  struct Case {
    float battery, speed, generator_distance;  // distance < 0: no generator
    bool charge;
  };
  const Case cases[] = {
      {30.0f, 0.0f, 10.0f, true},    {35.998f, 0.0f, 10.0f, true}, {35.999f, 0.0f, 10.0f, false},
      {36.0f, 0.0f, 10.0f, false},   {30.0f, 0.04f, 10.0f, true},  {30.0f, 0.05f, 10.0f, false},
      {30.0f, -0.05f, 10.0f, false}, {30.0f, 0.0f, 18.0f, true},   {30.0f, 0.0f, 18.01f, false},
      {30.0f, 0.0f, -1.0f, false},
  };
  for (const Case& c : cases) {
    GameState s = with_rover(0.0f, 0.0f, 0.0f);
    s.vehicle->battery_kj = c.battery;
    s.vehicle->speed = c.speed;
    if (c.generator_distance >= 0) add_building(s, BuildingType::generator, c.generator_distance, 0.0f);
    EXPECT_EQ(vehicle_can_charge(s), c.charge) << c.battery << " " << c.speed << " " << c.generator_distance;
  }
  EXPECT_FALSE(vehicle_can_charge(fresh()));
}

// The machine step charges a rover standing still within 18 m of a generator at 2 kW.
TEST(Rover, ChargesBesideAGeneratorThroughTheFrameStep) {
  struct Case {
    float generator_x;
    bool seated;
    double kj_per_s;
  };
  const Case cases[] = {{6.0f, false, 2.0}, {6.0f, true, 2.0 - 0.15}, {19.0f, false, 0.0}, {19.0f, true, -0.15}};
  for (const Case& c : cases) {
    GameState s = c.seated ? seated(0.0f, 2.0f, 0.0f) : with_rover(0.0f, 2.0f, 0.0f);
    s.vehicle->battery_kj = 30.0f;
    s.player.facing = 0.0f;
    add_building(s, BuildingType::generator, c.generator_x, 2.0f);
    s.buildings[0].fuel = 10;
    EXPECT_EQ(vehicle_can_charge(s), c.generator_x < 18.0f);
    for (int i = 0; i < 16; ++i) step(s, kDt, FrameInput{});
    EXPECT_NEAR(s.vehicle->battery_kj - 30.0, c.kj_per_s, 1e-4) << c.generator_x << " " << c.seated;
  }
}

// Build, board, drive out to two deposits, drill them into the hold, drive back, get out and
// unload: every rover event in the order it happens.
TEST(Rover, BuildDriveDrillAndUnload) {
  GameState s = with_parts();
  Events log;
  auto take = [&](Outcome<VehicleError> o) {
    ASSERT_TRUE(o.ok()) << vehicle_error_text(*o.error);
    append_events(log, std::move(o.events));
  };
  auto frame = [&](const FrameInput& in) { append_events(log, step(s, 0.05f, in)); };

  take(build_vehicle(s));  // ahead at (0, -2.8), heading -z
  take(toggle_vehicle(s));
  for (int i = 0; i < 200 && s.vehicle->z > -8.0f; ++i) frame(FrameInput{.forward = 1.0f});
  for (int i = 0; i < 30; ++i) frame(FrameInput{.jump = true});
  ASSERT_EQ(s.vehicle->speed, 0.0f);
  ASSERT_LT(s.vehicle->z, -8.0f);

  // Held F drills the nearest deposit in reach until it is empty, then the next.
  for (int i = 0; i < 200; ++i) frame(FrameInput{.interact = true});
  Inventory hold;
  hold[ResourceId::iron_ore] = 4;
  hold[ResourceId::stone] = 4;
  EXPECT_EQ(s.vehicle->cargo, hold);

  for (int i = 0; i < 200 && s.vehicle->z < -1.5f; ++i) frame(FrameInput{.forward = -1.0f});
  for (int i = 0; i < 30; ++i) frame(FrameInput{.jump = true});
  take(toggle_vehicle(s));
  frame(FrameInput{.interact = true});  // F beside the rover empties the hold
  EXPECT_TRUE(inventory_is_empty(s.vehicle->cargo));
  EXPECT_EQ(s.inventory[ResourceId::iron_ore], 4u);
  EXPECT_EQ(s.inventory[ResourceId::stone], 4u);

  Events expected = {ev::VehicleBuilt{"v1"}, ev::VehicleBoarded{"v1"}};
  for (const char* node : {"iron-b", "stone-b"}) {
    const ResourceId r = std::string_view(node) == "iron-b" ? ResourceId::iron_ore : ResourceId::stone;
    for (u32 left = 4; left-- > 0;) expected.push_back(ev::VehicleMined{r, left == 0, 1, left, "v1", node});
  }
  expected.push_back(ev::VehicleLeft{"v1"});
  expected.push_back(ev::CargoUnloaded{hold, "v1"});
  EXPECT_EQ(log, expected);
}

TEST(Rover, FrameInputEntryPoint) {
  struct Input {
    float forward = 1.0f, strafe = 0.0f, turn = 0.0f;
    bool sprint = false, jump = false, interact = false;
  };
  GameState s = seated(0.0f, 0.0f, 0.0f);
  update_vehicle(s, Input{}, kDt);
  EXPECT_EQ(s.vehicle->speed, 6.0f * kDt);
  update_vehicle(s, Input{.forward = 0.0f, .jump = true}, kDt);
  EXPECT_EQ(s.vehicle->speed, 0.0f);
}

}  // namespace
}  // namespace korvan
