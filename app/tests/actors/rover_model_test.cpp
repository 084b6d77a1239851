// The rover model as the sync builds it: its entities and their order, the markers the rover systems
// find its parts by, a few exact places, and the two headlights' cone and aim.
#include "actors/rover_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "actors/rover_sync.h"
#include "engine/new_game.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "support/visual_scene.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

// The rover is in the state before the first frame, so a single frame is enough to build its
// model. It stands away from the origin, which the tests allow for by comparing places relative to
// the root.
GameState with_rover() {
  GameState s = new_game(20261221);
  VehicleState v;
  v.x = 2.0f;
  v.z = 3.0f;
  s.vehicle = v;
  return s;
}

// Each test starts from the model as it is after one frame. The tests address parts by child
// order: 17 and 18 are the lenses, 19 to 24 the wheels, 25 and 26 the cargo boxes, 27 and 28 the
// headlights. A part inserted earlier in the build shifts all the indices after it.
struct RoverModel : ::testing::Test {
  VisualScene v{with_rover(), ecs::system<sync_vehicle>()};
  ecs::Entity root = ecs::Entity::null();
  std::vector<ecs::Entity> parts;
  void SetUp() override {
    v.frame();
    root = v.single("VehicleRoot");
    ASSERT_NE(root, ecs::Entity::null());
    parts = v.children(root);
    // A fatal failure in SetUp keeps the test body from running, so the tests may index parts up
    // to 28 without checking again.
    ASSERT_EQ(parts.size(), 29u);
  }
  template <class T>
  bool has(ecs::Entity e) {
    return v.world().has<T>(e);
  }
};

TEST_F(RoverModel, FortyTwoEntitiesOnlyTheWheelsHaveChildren) {
  // 1 root + 29 parts + 6 wheels with 2 children each = 42.
  EXPECT_EQ(v.tree_size(root), 42u);
  EXPECT_TRUE(has<VehicleRoot>(root));
  EXPECT_FALSE(has<render::Mesh3d>(root));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const bool wheel = i >= 19 && i < 25;
    EXPECT_EQ(v.children(parts[i]).size(), wheel ? 2u : 0u);
    EXPECT_EQ(has<VehicleWheel>(parts[i]), wheel);
    EXPECT_EQ(has<VehicleLens>(parts[i]), i == 17 || i == 18);
    EXPECT_EQ(has<VehicleCargoBox>(parts[i]), i == 25 || i == 26);
    EXPECT_EQ(has<VehicleHeadlight>(parts[i]), i >= 27);
    EXPECT_EQ(has<render::Mesh3d>(parts[i]), i < 27) << "every part but the lights is a mesh";
    EXPECT_FALSE(has<ecs::Name>(parts[i]));
  }
  // These counts cover the whole world, not just the tree under the root, so a second model or a
  // stray wheel outside it would fail here.
  EXPECT_EQ(v.count<VehicleRoot>(), 1u);
  EXPECT_EQ(v.count<VehicleWheel>(), 6u);
}

TEST_F(RoverModel, PartsStandWhereTheSheetPutsThem) {
  const Mats& m = v.mats();
  const Meshes3d& mesh = v.meshes();
  struct Row {
    std::size_t index;
    const render::MeshHandle& mesh;
    const render::MaterialHandle& material;
    glm::vec3 at, scale;
  };
  const Row rows[] = {
      {0, mesh.cube, m.dark_metal, {0, 0.52f, 0}, {1.3f, 0.26f, 2.05f}},
      {4, mesh.cube, m.visor, {0, 1.03f, 0.54f}, {0.7f, 0.24f, 0.06f}},
      {12, mesh.cylinder, m.suit_metal, {0, 1.42f, -0.56f}, {0.036f, 0.85f, 0.036f}},
      {13, mesh.sphere, m.spark_ingot, {0, 1.87f, -0.56f}, {0.1f, 0.1f, 0.1f}},
      {16, mesh.cube, m.suit_orange, {0.5f, 0.66f, -1.02f}, {0.16f, 0.08f, 0.04f}},
      {18, mesh.cube, m.suit_glow, {0.4f, 0.78f, 1.03f}, {0.16f, 0.1f, 0.04f}},
      {26, mesh.cube, m.accent_orange, {0.28f, 1.06f, -0.8f}, {0.34f, 0.26f, 0.42f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    const ecs::Entity e = parts[r.index];
    EXPECT_EQ(v.mesh(e), r.mesh.get());
    EXPECT_EQ(v.material(e), r.material.get());
    // The places are local to the root and must match to the last bit; a value that reaches the
    // transform by different arithmetic can fail here.
    EXPECT_EQ(v.transform(e).translation, r.at);
    EXPECT_EQ(v.transform(e).rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(v.transform(e).scale, r.scale);
  }
  EXPECT_EQ(v.get<VehicleCargoBox>(parts[25]).index, 0u);
  EXPECT_EQ(v.get<VehicleCargoBox>(parts[26]).index, 1u);
}

TEST_F(RoverModel, WheelsFrontRowFirstEachWithHubAndSpinMarker) {
  const glm::vec3 places[] = {{-0.7f, 0.3f, 0.7f}, {0.7f, 0.3f, 0.7f},   {-0.7f, 0.3f, 0},
                              {0.7f, 0.3f, 0},     {-0.7f, 0.3f, -0.7f}, {0.7f, 0.3f, -0.7f}};
  // A quarter turn about z, with w first: cos 45° and sin 45° are both 0.70710677. It lays the
  // cylinder's long axis, local y, along the rover's x, which is the axle.
  const glm::quat quarter_z(0.70710677f, 0, 0, 0.70710677f);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const ecs::Entity wheel = parts[19 + i];
    const VehicleWheel& w = v.get<VehicleWheel>(wheel);
    // The side is the wheel's signed x offset, -0.7 or 0.7, and not a bare sign.
    EXPECT_EQ(w.side, places[i].x);
    EXPECT_EQ(w.front, i < 2);
    const ecs::Transform& t = v.transform(wheel);
    EXPECT_EQ(t.translation, places[i]);
    // The dot product of two unit quaternions is 1 when they are equal. The sign counts here: the
    // negated quaternion would give -1, though it is the same rotation.
    EXPECT_NEAR(glm::dot(t.rotation, quarter_z), 1.0f, 1e-7f);
    EXPECT_EQ(t.scale, glm::vec3(0.6f, 0.24f, 0.6f));
    EXPECT_EQ(v.material(wheel), v.mats().suit_dark.get());
    const std::vector<ecs::Entity> inner = v.children(wheel);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(v.mesh(inner[0]), v.meshes().cylinder.get());
    EXPECT_EQ(v.material(inner[0]), v.mats().suit_metal.get());
    // Child scales multiply with the wheel's own, so along the axle the hub is 1.06 times the
    // tyre's width and shows a little on both sides.
    EXPECT_EQ(v.transform(inner[0]).scale, glm::vec3(0.24f, 1.06f, 0.24f));
    EXPECT_EQ(v.mesh(inner[1]), v.meshes().cube.get());
    // The marker sits off the axle, 0.24 × 0.6 = 0.144 m out after the wheel's scale. That makes
    // the spin visible, since a plain round wheel looks the same at every angle.
    EXPECT_EQ(v.transform(inner[1]).translation, glm::vec3(0.24f, 0, 0));
    EXPECT_EQ(v.transform(inner[1]).scale, glm::vec3(0.1f, 0.34f, 0.34f));
  }
  // Turned on its side the unit cylinder makes a tyre 1.2 m across that reaches 0.3 m below the root.
  const glm::vec3 rim = v.get<ecs::GlobalTransform>(parts[19]).transform_point({-1, 0, 0});
  // The quarter turn takes local -x to straight down, so the rim is at 0.3 - 0.6 = -0.3.
  // Subtracting the root's height keeps the ground under the rover out of the result.
  EXPECT_NEAR(rim.y - v.world_position(root).y, -0.3f, 1e-5f);
}

TEST_F(RoverModel, CargoBoxesAndLightsStartHiddenAndDarkTheLensesLit) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const bool hidden = i >= 25;
    EXPECT_EQ(v.get<ecs::Visibility>(parts[i]), hidden ? ecs::Visibility::Hidden : ecs::Visibility::Inherited);
  }
  for (std::size_t i : {17u, 18u}) EXPECT_EQ(v.material(parts[i]), v.mats().suit_glow.get());
  // The expected colour goes through the same sRGB conversion, so the channels can be compared
  // exactly.
  const render::float3 warm = render::srgb_to_linear(render::float3{1.0f, 0.93f, 0.74f});
  for (std::size_t i : {27u, 28u}) {
    const render::SpotLight& l = v.get<render::SpotLight>(parts[i]);
    EXPECT_EQ(l.intensity, 0.0f);
    EXPECT_EQ(l.range, 28.0f);
    EXPECT_EQ(l.inner_angle, 0.26f);
    EXPECT_EQ(l.outer_angle, 0.42f);
    EXPECT_EQ(l.color.r, warm.r);
    EXPECT_EQ(l.color.g, warm.g);
    EXPECT_EQ(l.color.b, warm.b);
  }
}

TEST_F(RoverModel, HeadlightsShineAheadDippedAndSplayedOutwards) {
  for (std::size_t i : {27u, 28u}) {
    const float x = i == 27 ? -0.4f : 0.4f;
    SCOPED_TRACE(x);
    const ecs::Transform& t = v.transform(parts[i]);
    EXPECT_EQ(t.translation, glm::vec3(x, 0.82f, 1.02f));
    // The beam runs along the light's local -Z while the rover's front is +Z, so an unrotated
    // light would shine backwards.
    const glm::vec3 forward = t.rotation * glm::vec3(0, 0, -1);
    // This is the aim point minus the lamp's place: 1.375x - x = 0.375x, 0.3 - 0.82 = -0.52 and 14
    // - 1.02 = 12.98. The sign of x mirrors the two lamps.
    const glm::vec3 want = glm::normalize(glm::vec3(0.375f * x, -0.52f, 12.98f));
    EXPECT_NEAR(forward.x, want.x, 1e-6f);
    EXPECT_NEAR(forward.y, want.y, 1e-6f);
    EXPECT_NEAR(forward.z, want.z, 1e-6f);
    // The beam's axis passes through (±0.55, 0.3, 14) in the rover's frame, about 2.3° down and 0.66° out.
    const glm::vec3 hit = t.translation + forward * ((14.0f - t.translation.z) / forward.z);
    EXPECT_NEAR(hit.x, 1.375f * x, 1e-4f);
    EXPECT_NEAR(hit.y, 0.3f, 1e-4f);
    EXPECT_NEAR(std::asin(-forward.y), 0.04003f, 1e-4f);
    EXPECT_NEAR(std::atan2(std::fabs(forward.x), forward.z), 0.01155f, 1e-4f);
    // The light's own up stays in the vertical plane of its beam: +Y is the up hint.
    const glm::vec3 right = t.rotation * glm::vec3(1, 0, 0);
    // A level right vector means the light has no roll about its beam.
    EXPECT_NEAR(right.y, 0.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace korvan::app
