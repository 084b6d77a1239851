// The rover model in motion: standing on the ground and lying along its slope, the wheels turning, the
// dust it throws, and what its lights, cargo and seat switch on the model.
#include "actors/rover_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "actors/particles.h"
#include "actors/rover_model.h"
#include "actors/rover_sync.h"
#include "engine/new_game.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

constexpr float kX = 2.0f, kZ = 3.0f;  // where the rover stands

// A platform of single stone voxels over the natural ground around the rover, its top rising one layer
// (1/6 m) every four columns along `axis` ('x' or 'z'; anything else leaves it flat).
void build_platform(GameState& s, char axis) {
  const i32 x0 = static_cast<i32>(std::floor((kX - 1.5f) * 6)), x1 = static_cast<i32>(std::floor((kX + 1.5f) * 6));
  const i32 z0 = static_cast<i32>(std::floor((kZ - 1.5f) * 6)), z1 = static_cast<i32>(std::floor((kZ + 1.5f) * 6));
  u32 top = 0;
  for (i32 x = x0; x <= x1; ++x)
    for (i32 z = z0; z <= z1; ++z) top = std::max(top, surface_level(s.seed, x, z));
  const i32 base = static_cast<i32>(top) + 2;
  for (i32 x = x0; x <= x1; ++x)
    for (i32 z = z0; z <= z1; ++z) {
      const i32 rise = axis == 'x' ? (x - x0) / 4 : axis == 'z' ? (z - z0) / 4 : 0;
      set_voxel(s, x, base + rise, z, BlockKind::stone);
    }
}

GameState rover_state(float yaw = 0, char ramp = 0, float speed = 0) {
  GameState s = new_game(20261221);
  if (ramp) build_platform(s, ramp);
  VehicleState v;
  v.x = kX;
  v.z = kZ;
  v.yaw = yaw;
  v.speed = speed;
  v.battery_kj = 30;
  s.vehicle = v;
  return s;
}

struct RoverScene : VisualScene {
  explicit RoverScene(GameState s)
      : VisualScene(std::move(s), ecs::system<sync_vehicle>(), ecs::system<animate_vehicle>(),
                    ecs::system<animate_vehicle_agents>()) {
    app.insert_resource(VehicleAnim{});
  }
  VehicleAnim& anim() { return *world().resource<VehicleAnim>(); }
  VehicleState& rover() { return *state().vehicle; }
  ecs::Entity root() { return single("VehicleRoot"); }
  template <class Marker>
  std::vector<ecs::Entity> marked() {
    std::vector<ecs::Entity> out;
    ecs::Query<ecs::Entity, ecs::With<Marker>>(world(), 0).each([&](ecs::Entity e) { out.push_back(e); });
    return out;
  }
  std::size_t dust() { return named("RoverDust").size(); }
};

TEST(RoverGround, TheBodyLiesAlongTheGroundUnderIt) {
  // Ground 0.19 m higher ahead than behind lifts the front by atan(0.1).
  EXPECT_FLOAT_EQ(ground_angles({0, 0.19f, 0, 0, 0}).pitch, -std::atan(0.1f));
  EXPECT_FLOAT_EQ(ground_angles({0, 0, 0, 0, 0.14f}).roll, std::atan(0.1f));
  // A positive pitch dips the front; a positive roll lifts the +x side.
  EXPECT_LT((rover_rotation(0, 0.1f, 0) * glm::vec3(0, 0, 1)).y, 0.0f);
  EXPECT_GT((rover_rotation(0, 0, 0.1f) * glm::vec3(1, 0, 0)).y, 0.0f);
}

// Ramps built from block edits: on every one the body's high end is where the ground is high.
TEST(RoverPose, PitchAndRollFollowFlatGroundRampsAndSideSlopes) {
  const float ahead = std::atan(0.5f / 1.9f);          // the front sample three layers above the rear one
  const float side = std::atan((1.0f / 3.0f) / 1.4f);  // the +x sample two layers above the −x one
  constexpr float kPi = std::numbers::pi_v<float>;
  struct Case {
    const char* name;
    char ramp;
    float yaw;
    float pitch, roll;
  } cases[] = {
      {"flat", 'f', 0, 0, 0},
      {"uphill ahead", 'z', 0, -ahead, 0},
      {"downhill ahead", 'z', kPi, ahead, 0},
      {"uphill ahead, facing +x", 'x', kPi / 2, -ahead, 0},
      {"side slope rising to +x", 'x', 0, 0, side},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoverScene v(rover_state(c.yaw, c.ramp));
    v.frames(3);
    EXPECT_TRUE(v.anim().initialised);
    EXPECT_NEAR(v.anim().pitch, c.pitch, 1e-5f);
    EXPECT_NEAR(v.anim().roll, c.roll, 1e-5f);
    const ecs::Entity root = v.root();
    ASSERT_NE(root, ecs::Entity::null());
    const GameState& s = v.state();
    EXPECT_EQ(v.transform(root).translation, glm::vec3(kX, ground_height(s, kX, kZ), kZ)) << "standing still: no bob";

    // The wheels stand as much higher at one end (or side) than at the other as the ground under them.
    struct Lift {
      float wheels = 0, ground = 0;
    };
    const auto lift = [&](const std::function<bool(glm::vec3)>& pick) {
      Lift l;
      for (ecs::Entity w : v.marked<VehicleWheel>())
        if (pick(v.transform(w).translation)) {
          const glm::vec3 at = v.world_position(w);
          l.wheels += at.y / 2;  // two wheels at either end or three on a side: compare sums per pair
          l.ground += ground_height(s, at.x, at.z) / 2;
        }
      return l;
    };
    const Lift front = lift([](glm::vec3 p) { return p.z > 0.1f; });
    const Lift rear = lift([](glm::vec3 p) { return p.z < -0.1f; });
    const Lift plus = lift([](glm::vec3 p) { return p.x > 0 && p.z > 0.1f; });
    const Lift minus = lift([](glm::vec3 p) { return p.x < 0 && p.z > 0.1f; });
    const float ground_ahead = front.ground - rear.ground, body_ahead = front.wheels - rear.wheels;
    const float ground_across = plus.ground - minus.ground, body_across = plus.wheels - minus.wheels;
    EXPECT_NEAR(body_ahead, ground_ahead, 0.2f);
    EXPECT_NEAR(body_across, ground_across, 0.2f);
    if (ground_ahead > 0.1f) {
      EXPECT_GT(body_ahead, 0.1f) << "the front wheels' side is higher where the ground ahead is";
    }
    if (ground_ahead < -0.1f) {
      EXPECT_LT(body_ahead, -0.1f) << "the front dips where the ground ahead falls away";
    }
    if (ground_across > 0.1f) {
      EXPECT_GT(body_across, 0.1f) << "the +x side is higher where its ground is";
    }
  }
}

TEST(RoverPose, ASteepSlopeStartsUnclampedAndSettlesAtTheLimit) {
  VehicleAnim anim;
  VehicleState rover;
  const RoverGround steep{0, 1.0f, 0, 0.6f, 0};  // 1 m up ahead, 0.6 m up on the −x side
  const float raw_pitch = -std::atan(1.0f / 1.9f), raw_roll = -std::atan(0.6f / 1.4f);
  const float k = 1 - std::exp(-0.5f);
  advance_vehicle_anim(anim, rover, steep, 0.05f);
  EXPECT_NEAR(anim.pitch, raw_pitch + (-0.32f - raw_pitch) * k, 1e-6f);
  EXPECT_NEAR(anim.roll, raw_roll + (-0.28f - raw_roll) * k, 1e-6f);
  for (int i = 0; i < 200; ++i) advance_vehicle_anim(anim, rover, steep, 0.05f);
  EXPECT_NEAR(anim.pitch, -0.32f, 1e-6f);
  EXPECT_NEAR(anim.roll, -0.28f, 1e-6f);
  // Back on the level it eases back: a zero step still moves it by 1 − e^(−0.001).
  const float before = anim.pitch;
  advance_vehicle_anim(anim, rover, RoverGround{}, 0.0f);
  EXPECT_NEAR(anim.pitch, before * std::exp(-0.001f), 1e-7f);
}

TEST(RoverAnimation, WheelsTurnBySpeedOverRadius) {
  RoverScene v(rover_state(0.4f, 0, 5.0f));
  v.frames(60);  // one second at 5 m/s
  EXPECT_NEAR(v.anim().wheel_angle, 5.0f / 0.3f, 1e-3f);
  const glm::quat want = glm::angleAxis(v.anim().wheel_angle, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 0, 1));
  for (ecs::Entity w : v.marked<VehicleWheel>())
    EXPECT_NEAR(std::fabs(glm::dot(v.transform(w).rotation, want)), 1.0f, 1e-6f);
  // A long frame turns them by 0.05 s worth only; reversing turns them back.
  const float before = v.anim().wheel_angle;
  v.rover().speed = -3.0f;
  v.frame(0.2f);
  EXPECT_NEAR(v.anim().wheel_angle, before - 3.0f * 0.05f / 0.3f, 1e-4f);
}

TEST(RoverAnimation, DriftsWithTheRoverAndBobsOnlyAtSpeed) {
  RoverScene v(rover_state(1.1f, 0, 12.0f));
  v.frames(2);
  const float t = v.elapsed();
  const VehicleState& r = v.rover();
  const float h = ground_height(v.state(), r.x, r.z);
  // Placed in the last frame, at that frame's time: at full speed the bob is the whole 0.015 m.
  EXPECT_NEAR(v.transform(v.root()).translation.y, h + 0.015f * std::sin(9.0f * t), 1e-5f);
  EXPECT_NEAR(glm::dot(v.transform(v.root()).rotation, rover_rotation(1.1f, v.anim().pitch, v.anim().roll)), 1.0f,
              1e-6f);
}

TEST(RoverDust, CreditGrowsWithSpeedAndEachWholeUnitThrowsOnePair) {
  struct Case {
    float speed;
    std::vector<float> credit;  // after each frame of 0.05 s
    std::vector<std::size_t> puffs;
  } cases[] = {
      {0.0f, {0, 0, 0}, {0, 0, 0}},
      {2.0f, {0, 0, 0}, {0, 0, 0}},  // at exactly 2 m/s there is no dust, and no credit
      {12.0f, {0.4f, 0.8f, 0.2f, 0.6f, 0.0f}, {0, 0, 2, 2, 4}},
      {-12.0f, {0.4f, 0.8f, 0.2f}, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    RoverScene v(rover_state(0, 0, c.speed));
    for (std::size_t i = 0; i < c.credit.size(); ++i) {
      v.frame(0.05f);
      EXPECT_NEAR(v.anim().dust_timer, c.credit[i], 1e-5f) << "frame " << i;
      EXPECT_EQ(v.dust(), c.puffs[i]) << "frame " << i;
    }
  }
  // A frame longer than 0.05 s earns no more; slowing to 2 m/s forfeits what was saved.
  RoverScene v(rover_state(0, 0, 12.0f));
  v.frame(0.3f);
  EXPECT_NEAR(v.anim().dust_timer, 0.4f, 1e-6f);
  v.rover().speed = 2.0f;
  v.frame(0.05f);
  EXPECT_EQ(v.anim().dust_timer, 0.0f);
}

struct Puff {
  glm::vec3 at, velocity;
  Particle p;
};

std::vector<Puff> puffs_thrown(float speed, float x, float yaw) {
  GameState s = rover_state(yaw, 0, speed);
  s.vehicle->x = x;
  RoverScene v(std::move(s));
  v.anim().dust_timer = 0.99f;
  v.frame(0.05f);
  std::vector<Puff> out;
  for (ecs::Entity e : v.named("RoverDust")) {
    out.push_back({v.transform(e).translation, v.get<Particle>(e).velocity, v.get<Particle>(e)});
    EXPECT_EQ(v.mesh(e), v.meshes().sphere.get());
    EXPECT_EQ(v.material(e), v.mats().dust.get());
    EXPECT_EQ(v.transform(e).scale, glm::vec3(out.back().p.size));
    EXPECT_EQ(v.world().parent_of(e), ecs::Entity::null()) << "dust does not ride with the rover";
  }
  return out;
}

TEST(RoverDust, PuffsRiseBehindTheTrailingWheelsAndFlyBackwards) {
  for (float speed : {6.0f, -6.0f}) {
    SCOPED_TRACE(speed);
    const std::vector<Puff> p = puffs_thrown(speed, kX, 0);
    ASSERT_EQ(p.size(), 2u);
    const float trailing = speed > 0 ? -0.7f : 0.7f;
    EXPECT_NEAR(p[0].at.z, kZ + trailing, 1e-5f) << "the first puff at the trailing row";
    EXPECT_NEAR(p[1].at.z, kZ, 1e-5f) << "the second at the middle row";
    for (const Puff& q : p) {
      EXPECT_NEAR(std::fabs(q.at.x - kX), 0.62f, 1e-5f);
      EXPECT_NEAR(q.at.y, ground_height(rover_state(), kX, kZ) + 0.1f, 1e-5f);
      EXPECT_LT(q.velocity.z * speed, 0.0f) << "against the direction of travel";
      EXPECT_GT(q.velocity.y, 0.4f - 1e-6f);
      EXPECT_LE(q.velocity.y, 1.2f + 1e-6f);
      EXPECT_EQ(q.p.life, q.p.max_life);
      EXPECT_GE(q.p.size, 0.1f);
      EXPECT_LE(q.p.size, 0.22f + 1e-6f);
      EXPECT_EQ(q.p.gravity, -0.35f);
      EXPECT_EQ(q.p.drag, 1.6f);
      EXPECT_EQ(q.p.grow, 2.2f);
      EXPECT_EQ(q.p.spin.z, 0.0f);
    }
  }
  // Turned a quarter towards +x, the trailing row lies at −x.
  const std::vector<Puff> turned = puffs_thrown(6.0f, kX, std::numbers::pi_v<float> / 2);
  ASSERT_EQ(turned.size(), 2u);
  EXPECT_NEAR(turned[0].at.x, kX - 0.7f, 1e-5f);
  EXPECT_LT(turned[0].velocity.x, 0.0f);
}

TEST(RoverDust, ThePlaceSeedsTheLookAndNegativeXAddsNothing) {
  const auto sizes = [](const std::vector<Puff>& p) {
    std::vector<float> out;
    for (const Puff& q : p) out.push_back(q.p.size);
    return out;
  };
  EXPECT_EQ(sizes(puffs_thrown(6, -3.0f, 0)), sizes(puffs_thrown(6, -7.5f, 0)));
  EXPECT_EQ(sizes(puffs_thrown(6, 2.0f, 0)), sizes(puffs_thrown(6, 2.0f, 0)));
  EXPECT_NE(sizes(puffs_thrown(6, 2.0f, 0)), sizes(puffs_thrown(6, 5.0f, 0)));
}

TEST(RoverAnimation, WithoutARoverNothingMovesAndTheSeedingStartsOver) {
  RoverScene v(rover_state(0, 'z', 6.0f));
  v.frames(3);
  ASSERT_TRUE(v.anim().initialised);
  const float wheels = v.anim().wheel_angle;
  v.state().vehicle.reset();
  v.frame();
  EXPECT_FALSE(v.anim().initialised);
  EXPECT_EQ(v.anim().wheel_angle, wheels);
  EXPECT_EQ(v.count<VehicleRoot>(), 0u);
}

struct Agents : ::testing::Test {
  RoverScene v{rover_state()};
  ecs::Entity player = ecs::Entity::null();
  void SetUp() override {
    player = v.world().spawn();
    v.world().insert(player, PlayerRoot{}, ecs::Transform{}, ecs::Visibility::Inherited);
    v.frame();
  }
};

TEST_F(Agents, HeadlightsNeedTheSwitchAndCharge) {
  struct Case {
    bool on;
    float battery;
    bool lit;
  } cases[] = {{true, 30, true}, {true, 0, false}, {false, 30, false}, {true, 0.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.on << " " << c.battery);
    v.rover().lights_on = c.on;
    v.rover().battery_kj = c.battery;
    v.frame();
    for (ecs::Entity l : v.marked<VehicleHeadlight>()) {
      EXPECT_EQ(v.get<render::SpotLight>(l).intensity, c.lit ? kHeadlightLumens : 0.0f);
      EXPECT_EQ(v.get<ecs::Visibility>(l), c.lit ? ecs::Visibility::Visible : ecs::Visibility::Hidden);
    }
    for (ecs::Entity lens : v.marked<VehicleLens>())
      EXPECT_EQ(v.material(lens), (c.lit ? v.mats().suit_glow : v.mats().suit_dark).get());
  }
  EXPECT_EQ(kHeadlightLumens, 85000.0f);
}

TEST_F(Agents, CargoBoxesShowAsTheHoldFills) {
  struct Case {
    u32 items;
    bool box0, box1;
  } cases[] = {{0, false, false}, {1, true, false}, {30, true, false}, {31, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    v.rover().cargo = Inventory{};
    v.rover().cargo[ResourceId::iron_ore] = c.items / 2;
    v.rover().cargo[ResourceId::coal] = c.items - c.items / 2;
    v.frame();
    for (ecs::Entity b : v.marked<VehicleCargoBox>()) {
      const bool want = v.get<VehicleCargoBox>(b).index == 0 ? c.box0 : c.box1;
      EXPECT_EQ(v.get<ecs::Visibility>(b), want ? ecs::Visibility::Visible : ecs::Visibility::Hidden);
    }
  }
}

TEST_F(Agents, ThePlayerHidesWhileSeated) {
  EXPECT_EQ(v.get<ecs::Visibility>(player), ecs::Visibility::Visible);
  v.rover().occupied = true;
  v.frame();
  EXPECT_EQ(v.get<ecs::Visibility>(player), ecs::Visibility::Hidden);
  v.rover().occupied = false;
  v.frame();
  EXPECT_EQ(v.get<ecs::Visibility>(player), ecs::Visibility::Visible);
  v.rover().occupied = true;
  v.frame();
  v.state().vehicle.reset();
  v.frame();
  EXPECT_EQ(v.get<ecs::Visibility>(player), ecs::Visibility::Visible) << "no rover, nobody seated";
}

}  // namespace
}  // namespace korvan::app
