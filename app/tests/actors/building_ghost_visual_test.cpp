// The building placement ghost: seven hidden models made at start-up, the one in hand shown on the
// ground where the shell's GhostInfo puts it, and the shared ghost material coloured by the verdict.
#include "actors/building_ghost_visual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/building_markers.h"
#include "engine/new_game.h"
#include "render/color.h"
#include "support/visuals_app.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualsApp;

// Indexed by the building kind's number, so the order has to follow BuildingType: 0 is the
// generator, 6 the cosmodrome.
constexpr const char* kNames[] = {"GhostGenerator", "GhostSmelter", "GhostAssembler", "GhostAutoMiner",
                                  "GhostStorage",   "GhostLab",     "GhostCosmodrome"};

// Both ghost systems are registered before the startup run, so that setup_ghost takes part in it
// and the seven models exist when a test begins. update_ghost_visual then runs in each frame a
// test asks for.
struct GhostTest : ::testing::Test {
  VisualsApp v{new_game(20261221)};
  void SetUp() override {
    v.app.add_startup(ecs::system<setup_ghost>());
    v.app.add_systems(ecs::Stage::Update, "visuals", ecs::system<update_ghost_visual>());
    v.app.run_startup();
  }
  GhostInfo& info() { return *v.world().resource<GhostInfo>(); }
  // Looks the root up by name; at(0) throws if no entity has it.
  ecs::Entity ghost(u8 kind) { return v.named(kNames[kind]).at(0); }
  ecs::Visibility visibility(u8 kind) { return *v.world().get<ecs::Visibility>(ghost(kind)); }
  const ecs::Transform& transform(u8 kind) { return *v.world().get<ecs::Transform>(ghost(kind)); }
  // Only writes the resource. Nothing moves or changes colour until the next frame runs the update
  // system.
  void hold(u8 kind, float x, float z, float yaw, bool valid) {
    info().kind = kind;
    info().x = x;
    info().z = z;
    info().yaw = yaw;
    info().valid = valid;
  }
  // The ghost material's base colour, back in sRGB.
  glm::vec4 color() {
    const render::float4 c = v.mats().building_ghost->desc().base_color;
    // The standard sRGB encoding, linear near black and a power curve above. It lets the tests
    // state colours as sRGB values. Alpha is not encoded and passes through unchanged.
    auto enc = [](float l) { return l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f; };
    return {enc(c.r), enc(c.g), enc(c.b), c.a};
  }
};

TEST_F(GhostTest, SevenHiddenModelsWithTheirPartsAllInTheGhostMaterial) {
  // Each count includes the three parts of the locator mast, so the generator's 12 are 9 of its
  // own and 3 for the mast.
  const std::size_t parts[] = {12, 10, 10, 9, 7, 7, 10};
  std::vector<GhostVisual> roots;
  ecs::Query<const GhostVisual>(v.world(), 0).each([&](const GhostVisual& g) { roots.push_back(g); });
  // The loop indexes roots by kind, so a different number must stop the test here.
  ASSERT_EQ(roots.size(), 7u);
  for (u8 kind = 0; kind < 7; ++kind) {
    SCOPED_TRACE(kNames[kind]);
    EXPECT_EQ(roots[kind].kind, kind) << "spawned in kind order";
    const ecs::Entity root = ghost(kind);
    EXPECT_EQ(v.world().get<GhostVisual>(root)->kind, kind);
    EXPECT_EQ(visibility(kind), ecs::Visibility::Hidden);
    EXPECT_EQ(transform(kind).translation, glm::vec3(0));
    EXPECT_FALSE(v.world().has<render::Mesh3d>(root));
    const std::vector<ecs::Entity> kids = v.children(root);
    ASSERT_EQ(kids.size(), parts[kind]);
    for (ecs::Entity k : kids) {
      EXPECT_TRUE(v.world().get<render::Mesh3d>(k)->mesh);
      EXPECT_EQ(v.world().get<render::MeshMaterial3d>(k)->material, v.mats().building_ghost);
      // The parts inherit, so switching the root's visibility alone shows or hides the whole
      // ghost.
      EXPECT_EQ(*v.world().get<ecs::Visibility>(k), ecs::Visibility::Inherited);
      EXPECT_FALSE(v.world().has<MachinePart>(k) || v.world().has<BuildingLight>(k)) << "ghosts carry no markers";
      EXPECT_TRUE(v.children(k).empty());
    }
    // Every ghost ends with the locator mast: pole, gem, ring.
    const auto& gem = *v.world().get<ecs::Transform>(kids[kids.size() - 2]);
    // The gem is the last part but one: kids[10] of the generator's 12.
    EXPECT_EQ(gem.translation, glm::vec3(0, 4.15f, 0));
    EXPECT_EQ(v.world().get<render::Mesh3d>(kids[kids.size() - 2])->mesh, v.meshes().ico_sphere_coarse);
  }
}

TEST_F(GhostTest, CosmodromeFinsStandRoundTheRocket) {
  const std::vector<ecs::Entity> kids = v.children(ghost(6));
  // The fins are children 3 to 6. Fin 0 stands at 0.78 rad on a circle of 0.42: 0.42·cos 0.78 =
  // 0.29858 and 0.42·sin 0.78 = 0.29538.
  const auto& fin0 = *v.world().get<ecs::Transform>(kids[3]);
  EXPECT_NEAR(fin0.translation.x, 0.2985837f, 1e-6f);
  // The ghost has no pivot, so the height is the sum of what the real model splits in two: 0.24
  // for the rocket's pivot and 0.42 for the fin above it.
  EXPECT_EQ(fin0.translation.y, 0.66f);
  EXPECT_NEAR(fin0.translation.z, 0.2953773f, 1e-6f);
  EXPECT_NEAR(fin0.rotation.x, 0.0f, 1e-7f);
  // A turn of -0.78 about Y, stored by its half angle: sin(-0.39) = -0.38019 here and cos 0.39 =
  // 0.92491 for w.
  EXPECT_NEAR(fin0.rotation.y, -0.3801884f, 1e-6f);
  EXPECT_NEAR(fin0.rotation.z, 0.0f, 1e-7f);
  EXPECT_NEAR(fin0.rotation.w, 0.92490906f, 1e-6f);
  // The others a quarter turn apart, on the same circle, each facing away from the axis.
  for (int i = 1; i < 4; ++i) {
    const auto& fin = *v.world().get<ecs::Transform>(kids[3 + i]);
    const float a = 0.78f + static_cast<float>(i) * 1.5707964f;
    EXPECT_NEAR(std::hypot(fin.translation.x, fin.translation.z), 0.42f, 1e-6f);
    // The fin's own X axis after its turn. It must point along (cos a, sin a), which is the
    // direction from the axis to the fin.
    const glm::vec3 out = fin.rotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(out.x, std::cos(a), 1e-5f);
    EXPECT_NEAR(out.z, std::sin(a), 1e-5f);
  }
}

TEST_F(GhostTest, AtTimeZeroAValidGhostHoversOnTheGroundGreen) {
  // The expected height is taken at the same x and z the ghost is given, so the test does not
  // depend on the terrain's shape.
  const float x = 6.5f, z = -3.5f, ground = ground_height(v.state(), x, z);
  hold(3, x, z, 0.9f, true);
  v.frame(0);
  for (u8 kind = 0; kind < 7; ++kind)
    EXPECT_EQ(visibility(kind), kind == 3 ? ecs::Visibility::Visible : ecs::Visibility::Hidden) << kNames[kind];
  const ecs::Transform& t = transform(3);
  EXPECT_FLOAT_EQ(t.translation.x, x);
  EXPECT_FLOAT_EQ(t.translation.y, ground + 0.1f);
  EXPECT_FLOAT_EQ(t.translation.z, z);
  EXPECT_FLOAT_EQ(t.scale.x, 1.08f);
  // The scale must be the same on all three axes.
  EXPECT_EQ(t.scale, glm::vec3(t.scale.x));
  // The quaternion holds half the yaw of 0.9.
  EXPECT_FLOAT_EQ(t.rotation.y, std::sin(0.45f));
  EXPECT_FLOAT_EQ(t.rotation.w, std::cos(0.45f));
  // The mast gem: 0.1 + 4.15 × 1.08 = 4.582 m above the ground at the ghost's point.
  const std::vector<ecs::Entity> kids = v.children(ghost(3));
  // The world position, after the parent's hover and scale have been applied to the gem's local
  // 4.15.
  const glm::vec3 gem = v.world().get<ecs::GlobalTransform>(kids[kids.size() - 2])->translation();
  EXPECT_NEAR(gem.y - ground, 4.582f, 1e-5f);
  const glm::vec4 c = color();
  EXPECT_NEAR(c.r, 0.28f, 1e-5f);
  EXPECT_NEAR(c.g, 1.0f, 1e-5f);
  EXPECT_NEAR(c.b, 0.72f, 1e-5f);
  // The middle of the valid band, 0.38 to 0.54: at time zero the pulse adds nothing. The refused
  // ghost's 0.52 below is likewise the middle of 0.44 to 0.60.
  EXPECT_FLOAT_EQ(c.a, 0.46f);
}

TEST_F(GhostTest, NoBuildingInHandHidesAllAndTheMaterialTurnsRed) {
  hold(1, 2.5f, 2.5f, 0, true);
  v.frame(0);
  // Shown first, so that the hiding below is a real change.
  ASSERT_EQ(visibility(1), ecs::Visibility::Visible);
  const glm::vec3 where = transform(1).translation;
  // Kind 255 matches none of the seven ghosts. The new point differs from the old one on purpose,
  // so that a ghost moved while hidden would be noticed.
  hold(255, 9.0f, 9.0f, 0, false);
  v.frame(0);
  for (u8 kind = 0; kind < 7; ++kind) EXPECT_EQ(visibility(kind), ecs::Visibility::Hidden) << kNames[kind];
  EXPECT_EQ(transform(1).translation, where) << "a hidden ghost keeps its last place";
  const glm::vec4 c = color();
  EXPECT_NEAR(c.r, 1.0f, 1e-5f);
  EXPECT_NEAR(c.g, 0.22f, 1e-5f);
  EXPECT_NEAR(c.b, 0.16f, 1e-5f);
  EXPECT_FLOAT_EQ(c.a, 0.52f);
  // Unlit, the ghost shows its base colour alone: its glow cannot tint the red (the window tests see it red).
  EXPECT_TRUE(v.mats().building_ghost->desc().unlit);
}

TEST_F(GhostTest, ChangingTheKindInHandSwapsModelsInOneFrame) {
  hold(0, 1.0f, 1.0f, 0, true);
  v.frame(0);
  // The second building is held at a refused place: the verdict changes the colour, while the
  // model is shown all the same.
  hold(2, 4.5f, -2.5f, 1.2f, false);
  v.frame(0);
  EXPECT_EQ(visibility(0), ecs::Visibility::Hidden);
  EXPECT_EQ(visibility(2), ecs::Visibility::Visible);
  EXPECT_FLOAT_EQ(transform(2).translation.x, 4.5f);
  EXPECT_FLOAT_EQ(transform(2).translation.z, -2.5f);
  EXPECT_FLOAT_EQ(transform(2).scale.x, 1.08f);
}

TEST_F(GhostTest, TheGhostFollowsTheGroundAtItsOwnPoint) {
  // Two unsnapped points a few centimetres apart whose ground heights differ.
  float x0 = 0, x1 = 0;
  const float z = 3.3f;
  // Walks along x in 5 cm steps and keeps the first neighbouring pair whose heights differ.
  for (float x = -40.0f; x < 40.0f; x += 0.05f)
    if (ground_height(v.state(), x, z) != ground_height(v.state(), x + 0.05f, z)) {
      x0 = x;
      x1 = x + 0.05f;
      break;
    }
  // Both stay 0 when the walk finds no such pair, and then the check below would prove nothing.
  ASSERT_NE(x0, x1) << "no slope found";
  for (float x : {x0, x1}) {
    hold(0, x, z, 0, true);
    v.frame(0);
    // A ghost that rounded its point before reading the ground could give both points one height,
    // and one of the two would fail.
    EXPECT_FLOAT_EQ(transform(0).translation.y, ground_height(v.state(), x, z) + 0.1f) << x;
  }
}

TEST(GhostColor, OpacityPulsesWithinItsBand) {
  // Over a few seconds the alpha sweeps 0.38 … 0.54 when valid and 0.44 … 0.60 when not.
  float lo[2] = {1, 1}, hi[2] = {0, 0};
  for (float t = 0; t < 3.0f; t += 0.01f)
    for (int valid = 0; valid < 2; ++valid) {
      const float a = ghost_color(valid == 1, t).a;
      lo[valid] = std::min(lo[valid], a);
      hi[valid] = std::max(hi[valid], a);
    }
  // The samples are 0.01 s apart and may miss the exact peak, hence the wider tolerance.
  EXPECT_NEAR(lo[1], 0.38f, 1e-3f);
  EXPECT_NEAR(hi[1], 0.54f, 1e-3f);
  EXPECT_NEAR(lo[0], 0.44f, 1e-3f);
  EXPECT_NEAR(hi[0], 0.60f, 1e-3f);
}

}  // namespace
}  // namespace korvan::app
