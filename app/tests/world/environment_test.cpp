// The ocean's bob and glow and the motes' orbits at given moments of the frame clock.
#include "world/environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/scene_world.h"

namespace korvan::app {
namespace {

using testing::SceneWorld;

// Sets the frame clock and runs animate_environment once; the tests then compare ocean height,
// water glow and mote positions with the formulas they should follow. The results depend on the
// elapsed time alone and do not build up from pass to pass, so the clock may jump forwards or back
// within one scene.
void animate_at(SceneWorld& s, double elapsed) {
  s.world().resource<ecs::Time>()->elapsed = elapsed;
  s.run(ecs::system<animate_environment>());
}

float ocean_height(SceneWorld& s, std::size_t i = 0) {
  return s.get<ecs::Transform>(s.named("Ocean")[i]).translation.y;
}

TEST(Environment, AtTheStartTheOceanIsLevelAndEveryMoteAtItsStartAngle) {
  SceneWorld s;
  s.get<ecs::Transform>(s.named("Ocean")[0]).translation.y = 1.0f;  // moved, to see it put back
  animate_at(s, 0);
  EXPECT_EQ(ocean_height(s), 0.0f);
  const render::float3 glow = s.mats().water->desc().emissive;
  EXPECT_FLOAT_EQ(glow.r, 0.004f);
  EXPECT_FLOAT_EQ(glow.g, 0.028f);
  // Blue follows a cosine, so at time 0 it is at its peak, 0.045 + 0.008 = 0.053, while red and
  // green follow sines and are at their middle values.
  EXPECT_FLOAT_EQ(glow.b, 0.053f);
  std::size_t motes = 0;
  s.world().query<const ecs::Transform, const Mote>().each([&](const ecs::Transform& t, const Mote& m) {
    ++motes;
    EXPECT_FLOAT_EQ(t.translation.x, m.radius * std::cos(m.angle));
    // The phase counts from the start, so at time 0 a mote is generally already off its base
    // height.
    EXPECT_FLOAT_EQ(t.translation.y, m.base_y + m.amplitude * std::sin(m.phase));
    EXPECT_FLOAT_EQ(t.translation.z, m.radius * std::sin(m.angle));
  });
  EXPECT_EQ(motes, 56u);
}

TEST(Environment, OceanBobsWithinFourCentimetresAndItsGlowDrifts) {
  SceneWorld s;
  const float quarter = std::numbers::pi_v<float> / (2 * 0.55f);  // a quarter of the 11.42 s period
  animate_at(s, quarter);
  // 0.55 * quarter is pi / 2, where the sine is 1: the full 0.035 up. Three quarters give -1 and
  // the same depth down.
  EXPECT_FLOAT_EQ(ocean_height(s), 0.035f);
  animate_at(s, 3 * quarter);
  EXPECT_FLOAT_EQ(ocean_height(s), -0.035f);
  for (double t = 0; t < 60; t += 0.37) {
    animate_at(s, t);
    EXPECT_LE(std::abs(ocean_height(s)), 0.035f);
  }
  const render::float3 glow = s.mats().water->desc().emissive;
  // 162 steps of 0.37; the next would be 60.31 and past the limit. The glow read above is still
  // the one from that pass.
  const float t = 59.94f;  // the last moment of the loop above
  EXPECT_FLOAT_EQ(glow.r, 0.004f + 0.002f * std::sin(0.8f * t));
  EXPECT_FLOAT_EQ(glow.b, 0.045f + 0.008f * std::cos(0.7f * t));
}

TEST(Environment, MotesCircleTheOriginAndAStillOneOnlyBobs) {
  SceneWorld s;
  const ecs::Entity e = s.named("Mote")[0];
  // A reference into the world, so the writes further down change the mote that the system
  // animates.
  Mote& m = s.get<Mote>(e);
  for (double t : {1.0, 40.0, 600.0}) {
    animate_at(s, t);
    const glm::vec3 p = s.get<ecs::Transform>(e).translation;
    EXPECT_NEAR(std::hypot(p.x, p.z), m.radius, 1e-4) << "on its orbit about x = z = 0";
    // Brings the angle into the range from -pi to pi, which is what atan2 returns.
    const float angle = std::remainder(m.angle + m.speed * float(t), 2 * std::numbers::pi_v<float>);
    EXPECT_NEAR(std::atan2(p.z, p.x), angle, 1e-4);
  }
  // With speed and angle 0 the mote stays exactly at x = 2, z = 0, which leaves the bobbing on y
  // to be checked by itself.
  m.speed = 0;
  m.radius = 2;
  m.angle = 0;
  for (double t : {0.0, 5.0, 9.0}) {
    animate_at(s, t);
    const glm::vec3 p = s.get<ecs::Transform>(e).translation;
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_FLOAT_EQ(p.y, m.base_y + m.amplitude * std::sin(m.phase + 0.7f * float(t)));
  }
  const glm::vec3 scale = s.get<ecs::Transform>(e).scale;
  EXPECT_GE(scale.x, 0.028f) << "the size is never touched";
}

TEST(Environment, WithoutAnOceanTheGlowStillDriftsAndTwoOceansStayPut) {
  SceneWorld s;
  const ecs::Entity ocean = s.named("Ocean")[0];
  const ecs::Entity second = s.world().spawn(ecs::Transform::from_xyz(0, 0.5f, 0), WaterPlane{}, ecs::Name{"Ocean"});
  animate_at(s, 2.0);
  // A lone ocean would be at 0.035 * sin(1.1), about 0.031, at this moment; with two, neither is
  // moved.
  EXPECT_EQ(ocean_height(s, 0), 0.0f);
  EXPECT_EQ(ocean_height(s, 1), 0.5f);

  s.world().despawn(ocean);
  s.world().despawn(second);
  animate_at(s, 2.0);
  // The glow belongs to the shared water material and not to an entity, so it goes on without any
  // ocean: 0.6 * 2 s gives the 1.2.
  EXPECT_FLOAT_EQ(s.mats().water->desc().emissive.g, 0.028f + 0.006f * std::sin(1.2f));
}

}  // namespace
}  // namespace korvan::app
