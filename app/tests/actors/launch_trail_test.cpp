// The launch trail: flame and smoke under the climbing rocket, one emission per 0.075 s of frame time
// for the 2.4 s of the climb, and nothing otherwise.
#include "actors/launch_trail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "actors/particles.h"
#include "engine/new_game.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

constexpr float kPadX = 6.5f, kPadZ = -2.5f;

// Only fx_launch_trail runs in this scene. Without update_particles nothing moves or expires, so
// particles stay at their spawn point and the counts add up over the whole test.
struct Trail : ::testing::Test {
  VisualScene v{new_game(20261221), ecs::system<fx_launch_trail>()};
  void SetUp() override {
    BuildingState pad;
    pad.id = "b4";
    pad.kind = BuildingType::cosmodrome;
    pad.x = kPadX;
    pad.z = kPadZ;
    pad.launch_started = true;
    pad.progress = 1;
    // All the generated buildings are replaced, leaving this one as the only possible match for a
    // launch id.
    v.state().buildings = {pad};
    v.app.insert_resource(LaunchFx{"b4", 0});
  }
  LaunchFx& launch() { return *v.world().resource<LaunchFx>(); }
  // One frame of `dt` at the launch's timer, which then moves on as the shell moves it.
  void frame(float dt) {
    // The system sees the timer as it was before this frame. Tests that need a fixed height in the
    // climb call v.frame directly, which leaves the timer alone.
    v.frame(dt);
    if (launch().building) launch().timer += dt;
  }
  struct Counts {
    std::size_t flame = 0, smoke = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
  };
  Counts particles() {
    Counts c;
    ecs::Query<const Particle, const render::MeshMaterial3d>(v.world(), 0)
        .each([&](const Particle&, const render::MeshMaterial3d& m) {
          c.flame += m.material == v.mats().flame;
          c.smoke += m.material == v.mats().smoke;
        });
    return c;
  }
  std::size_t emissions() {
    const Counts c = particles();
    // Cross-multiplied to stay in whole numbers: six emissions are 18 flames and 12 puffs, and
    // both sides are 36.
    EXPECT_EQ(c.flame * 2, c.smoke * 3) << "three flames and two puffs of smoke each time";
    return c.smoke / 2;
  }
};

TEST(RocketBase, ClimbsSevenAndAHalfMetresEasingOut) {
  EXPECT_FLOAT_EQ(rocket_base_height(2.0f, 0.0f), 2.17f);
  // Halfway through the 2.4 s the cubic ease-out has covered 1 - 0.5³ = 0.875 of the climb, 6.5625
  // m. The base starts 0.17 above the ground, and times outside the climb are held to its ends.
  EXPECT_FLOAT_EQ(rocket_base_height(2.0f, 1.2f), 2.17f + 7.5f * 0.875f);
  EXPECT_FLOAT_EQ(rocket_base_height(2.0f, 2.4f), 9.67f);
  EXPECT_FLOAT_EQ(rocket_base_height(2.0f, 9.0f), 9.67f);
  EXPECT_FLOAT_EQ(rocket_base_height(2.0f, -1.0f), 2.17f);
}

TEST_F(Trail, OneEmissionForEveryIntervalOfFrameTime) {
  // 0.04 s frames: the credit passes 0.075 on every second frame.
  const std::size_t expected[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    frame(0.04f);
    EXPECT_EQ(emissions(), expected[i]) << "frame " << i;
  }
}

TEST_F(Trail, TheExhaustLeavesTheRocketsBaseAndFallsAway) {
  const float ground = ground_height(v.state(), kPadX, kPadZ);
  launch().timer = 1.2f;
  // One frame gives 0.05 s of credit, too little for an emission. The second makes 0.1 s and
  // releases exactly one, with the timer still at 1.2.
  v.frame(0.05f);
  v.frame(0.05f);
  ASSERT_EQ(emissions(), 1u);
  const float base = rocket_base_height(ground, 1.2f);
  ecs::Query<ecs::Entity, const Particle, const render::MeshMaterial3d, const ecs::Transform>(v.world(), 0)
      .each([&](ecs::Entity e, const Particle& p, const render::MeshMaterial3d& m, const ecs::Transform& t) {
        const bool flame = m.material == v.mats().flame;
        SCOPED_TRACE(flame ? "flame" : "smoke");
        // The burst's own lift of 0.08 m above the point it is given.
        EXPECT_NEAR(t.translation.y, base - (flame ? 0.1f : 0.2f) + 0.08f, 1e-5f);
        EXPECT_NEAR(t.translation.x, kPadX, 1e-6f);
        EXPECT_NEAR(t.translation.z, kPadZ, 1e-6f);
        EXPECT_LT(p.velocity.y, 0.0f) << "thrown downwards";
        EXPECT_EQ(p.gravity, flame ? 0.6f : 0.3f);
        EXPECT_EQ(p.drag, flame ? 1.0f : 1.3f);
        EXPECT_EQ(p.grow, flame ? 1.4f : 1.5f);
        EXPECT_EQ(v.mesh(e), v.meshes().sphere.get());
      });
}

TEST_F(Trail, ALongFrameCountsAsOneTwentiethOfASecond) {
  // Uncapped, 0.2 s would cover two intervals at once; the cap keeps a stall from releasing a
  // whole batch.
  frame(0.2f);
  EXPECT_EQ(emissions(), 0u) << "0.05 s of credit";
  frame(0.2f);
  EXPECT_EQ(emissions(), 1u);
}

TEST_F(Trail, NothingBeforeOrAfterTheClimbOrForAMissingCosmodrome) {
  struct Case {
    const char* name;
    LaunchFx launch;
  } cases[] = {
      {"no launch", {std::nullopt, 0}},
      {"climb over", {"b4", 2.4f}},
      {"long after", {"b4", 40}},
      {"no such cosmodrome", {"b9", 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    launch() = c.launch;
    // Half a second would be enough for six emissions if any of these cases let credit through.
    for (int i = 0; i < 10; ++i) v.frame(0.05f);
    EXPECT_EQ(emissions(), 0u);
  }
  // The credit was held at 0 meanwhile: a new launch waits out its first interval.
  launch() = {"b4", 0};
  // Credit saved up during the idle cases would make this frame emit already.
  frame(0.05f);
  EXPECT_EQ(emissions(), 0u);
  frame(0.05f);
  EXPECT_EQ(emissions(), 1u);
}

TEST_F(Trail, EmissionsDifferFromFrameToFrame) {
  std::vector<float> sizes;
  for (int i = 0; i < 12; ++i) frame(0.04f);
  ecs::Query<const Particle, const render::MeshMaterial3d>(v.world(), 0)
      .each([&](const Particle& p, const render::MeshMaterial3d& m) {
        if (m.material == v.mats().flame) sizes.push_back(p.size);
      });
  // Twelve frames of 0.04 s make six emissions of three flames each.
  ASSERT_EQ(sizes.size(), 18u);
  std::sort(sizes.begin(), sizes.end());
  // std::unique finds only neighbouring duplicates, hence the sort. Had two emissions used the
  // same seed, their sizes would repeat.
  EXPECT_EQ(std::unique(sizes.begin(), sizes.end()), sizes.end());
}

}  // namespace
}  // namespace korvan::app
