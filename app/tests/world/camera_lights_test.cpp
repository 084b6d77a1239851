// The camera, the sun light and the ambient light as start-up leaves them.
#include "world/camera_lights.h"

#include <gtest/gtest.h>

#include "render/color.h"
#include "render/ecs_components.h"
#include "support/scene_world.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

using testing::SceneWorld;

// Reads back the sun light, the main camera and the ambient light that a new SceneWorld holds
// after start-up. The tests of the two entities first make sure that exactly one matches and only
// then unpack it with single(). Rotations are checked by where they point: forward turns one into
// its -Z axis, and expect_near compares vectors axis by axis.
glm::vec3 forward(const ecs::Transform& t) { return t.rotation * glm::vec3(0, 0, -1); }

// Passes when the difference is at most the tolerance, so 0 asks for equal values.
void expect_near(glm::vec3 got, glm::vec3 want, float tolerance) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "axis " << k;
}

TEST(CameraAndLights, OneSunLightWithTheFullDayValues) {
  SceneWorld s;
  auto suns = s.world()
                  .query<ecs::Entity, const render::DirectionalLight, const render::CascadeShadowConfig,
                         const ecs::Transform, const ecs::Name, ecs::With<SunLight>>();
  // Has to stop the test on failure, as the result of single() is dereferenced next.
  ASSERT_EQ(suns.count(), 1u);
  const auto [e, light, cascades, at, name] = *suns.single();
  EXPECT_EQ(name.value, "SunLight");
  EXPECT_EQ(light.color, render::srgb_to_linear(render::float3{1.0f, 0.9f, 0.78f}));
  EXPECT_EQ(light.illuminance, 7200.0f);
  EXPECT_TRUE(light.shadows_enabled);
  EXPECT_EQ(light.shadow_depth_bias, 0.025f);
  EXPECT_EQ(light.shadow_normal_bias, 1.4f);
  EXPECT_EQ(cascades.cascades, 3);
  EXPECT_FLOAT_EQ(cascades.bounds[0], 26.0f);
  // The middle bound is the geometric mean of the outer two, about 55.9, so each cascade reaches
  // about 2.15 times as far as the one before.
  EXPECT_FLOAT_EQ(cascades.bounds[1], std::sqrt(26.0f * 120.0f));
  EXPECT_FLOAT_EQ(cascades.bounds[2], 120.0f);
  EXPECT_EQ(cascades.min_distance, 8.0f);

  EXPECT_NEAR(glm::length(at.translation), 120.0f, 1e-4) << "120 m from the origin";
  expect_near(at.translation, {-62.57545f, 89.04969f, 50.541714f}, 0);
  // This is minus the translation divided by 120, for example 62.57545 / 120 = 0.52146: the light
  // looks at the origin.
  expect_near(forward(at), {0.5214621f, -0.7420808f, -0.4211810f}, 1e-6);
  EXPECT_EQ(at.scale, glm::vec3(1));
}

TEST(CameraAndLights, OneMainCameraLookingAtThePointFiveMetresUp) {
  SceneWorld s;
  auto cameras = s.world()
                     .query<const render::Camera3d, const render::DistanceFog, const ecs::Transform, const ecs::Name,
                            ecs::With<MainCamera>>();
  ASSERT_EQ(cameras.count(), 1u);
  EXPECT_EQ(s.world().query<const render::Camera3d>().count(), 1u) << "the scene's only camera";
  const auto [camera, fog, at, name] = *cameras.single();
  EXPECT_EQ(name.value, "MainCamera");
  // In radians: 52 degrees.
  EXPECT_EQ(camera.fov_y, 0.9075712f);
  EXPECT_EQ(camera.near, 0.1f);
  EXPECT_EQ(camera.far, 900.0f);
  EXPECT_EQ(at.translation, glm::vec3(0, 9, 10));
  EXPECT_EQ(at.scale, glm::vec3(1));
  // From (0, 9, 10) to the point (0, 5, 0) the direction is (0, -4, -10).
  expect_near(forward(at), glm::normalize(glm::vec3(0, -4, -10)), 1e-6);
  // Up stays up: the camera does not roll.
  EXPECT_NEAR((at.rotation * glm::vec3(1, 0, 0)).y, 0.0f, 1e-6);

  EXPECT_EQ(fog.start, 62.0f);
  EXPECT_EQ(fog.end, 215.0f);
  EXPECT_EQ(fog.directional_light_exponent, 20.0f);
  EXPECT_EQ(fog.color, render::srgb_to_linear(render::float3{0.16f, 0.33f, 0.44f}));
  EXPECT_EQ(fog.directional_light_color, render::srgb_to_linear(render::float3{1.0f, 0.68f, 0.42f}));
}

TEST(CameraAndLights, AmbientLightReplacesTheDefault) {
  SceneWorld s;
  const render::AmbientLight* ambient = s.world().resource<render::AmbientLight>();
  // The resource comes as a pointer, so a missing one must end the test before it is read.
  ASSERT_TRUE(ambient);
  EXPECT_EQ(ambient->color, render::srgb_to_linear(render::float3{0.52f, 0.66f, 0.95f}));
  EXPECT_EQ(ambient->brightness, 300.0f);
}

}  // namespace
}  // namespace korvan::app
