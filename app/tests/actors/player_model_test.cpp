// The player model as start-up builds it: its entities, the rig, and the places of a few parts, some
// checked in the world after the engine's propagation.
#include "actors/player_model.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "actors/actor_components.h"
#include "actors/actor_resources.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "support/effects_fixture.h"
#include "support/run_system.h"

namespace korvan::app {
namespace {

// Builds the player with setup_player, runs propagation once, and offers lookups that the tests
// use to walk the finished entity tree. The tree is one root holding a lamp and the model; the
// model holds the body's meshes and five joints, and each joint holds its own meshes. Unnamed
// parts are picked by their index among an entity's mesh children, so the checks depend on spawn
// order and inserting a part shifts the indices after it. Local transforms give places relative to
// the parent, while world_point needs the propagated global ones.
struct PlayerScene {
  testing::EffectsScene fx;
  ecs::World& w = fx.world;

  PlayerScene() {
    testing::SystemRun<setup_player> setup;
    setup(w);
    testing::propagate(w);
  }
  const PlayerRig& rig() { return *w.resource<PlayerRig>(); }
  std::string name(ecs::Entity e) { return w.get<ecs::Name>(e)->value; }
  // The mesh parts under an entity, in spawn order.
  std::vector<ecs::Entity> parts_of(ecs::Entity e) {
    // Direct children only: the joints under the model carry no mesh and drop out, so an index
    // counts meshes alone.
    std::vector<ecs::Entity> out;
    for (ecs::Entity c : w.children_of(e))
      if (w.has<render::Mesh3d>(c)) out.push_back(c);
    return out;
  }
  // Counts the whole subtree but not the entity itself; a childless entity gives 0, which ends the
  // recursion.
  std::size_t meshes_under(ecs::Entity e) {
    std::size_t n = 0;
    for (ecs::Entity c : w.children_of(e)) n += (w.has<render::Mesh3d>(c) ? 1 : 0) + meshes_under(c);
    return n;
  }
  const ecs::Transform& local(ecs::Entity e) { return *w.get<ecs::Transform>(e); }
  glm::vec3 world_point(ecs::Entity e, glm::vec3 p) { return w.get<ecs::GlobalTransform>(e)->transform_point(p); }
  // A bare pointer for identity checks: equal pointers mean the part shares the common material
  // and does not hold a copy.
  const render::Material* material(ecs::Entity e) { return w.get<render::MeshMaterial3d>(e)->material.get(); }
};

TEST(PlayerModel, OneRootSixPosedEntitiesAndTheRigInOrder) {
  PlayerScene ps;
  ecs::World& w = ps.w;
  EXPECT_EQ(w.query<ecs::With<PlayerRoot>>().count(), 1u);
  EXPECT_EQ(w.query<ecs::With<PlayerPart>>().count(), 6u);
  const PlayerRig& rig = ps.rig();
  const ecs::Entity posed[] = {rig.model, rig.head, rig.arm_l, rig.arm_r, rig.leg_l, rig.leg_r};
  // In the same order as the entities above, since both arrays are read with one index.
  const char* names[] = {"PlayerModel", "Head", "ArmL", "ArmR", "LegL", "LegR"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(w.has<PlayerPart>(posed[i]));
    EXPECT_EQ(ps.name(posed[i]), names[i]);
    if (i > 0) {
      EXPECT_LT(posed[i - 1], posed[i]) << "spawned in rig order";
    }
  }
  const ecs::Entity root = w.parent_of(rig.model);
  EXPECT_TRUE(w.has<PlayerRoot>(root));
  EXPECT_EQ(ps.name(root), "PlayerRoot");
  // The marker is for the posed entities, and the root is not among the six.
  EXPECT_FALSE(w.has<PlayerPart>(root));
  const auto root_children = w.children_of(root);
  ASSERT_EQ(root_children.size(), 2u);
  EXPECT_EQ(root_children[1], rig.model) << "the lamp first, then the model";
  // Starts at 1 because the model's own parent is the root. Head and limbs hang from the model and
  // so follow its bob and lean.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(w.parent_of(posed[i]), rig.model);
}

TEST(PlayerModel, FortyTwoMeshPartsFifteenOnTheBody) {
  PlayerScene ps;
  const PlayerRig& rig = ps.rig();
  EXPECT_EQ(ps.parts_of(rig.model).size(), 15u);
  EXPECT_EQ(ps.parts_of(rig.head).size(), 7u);
  for (ecs::Entity limb : {rig.arm_l, rig.arm_r, rig.leg_l, rig.leg_r}) EXPECT_EQ(ps.parts_of(limb).size(), 5u);
  // 15 + 7 + 4 · 5 = 42, so the lamp, the model and the joints add no mesh of their own.
  EXPECT_EQ(ps.meshes_under(ps.w.parent_of(rig.model)), 42u);
  // The body's parts come before the joints.
  const auto children = ps.w.children_of(rig.model);
  // 15 meshes and 5 joints; the head as the sixteenth child shows that no joint is spawned among
  // the body's parts.
  ASSERT_EQ(children.size(), 20u);
  EXPECT_EQ(children[15], rig.head);
}

TEST(PlayerModel, TheLampAboveAndAheadOfTheHelmet) {
  PlayerScene ps;
  const ecs::Entity lamp = ps.w.children_of(ps.w.parent_of(ps.rig().model))[0];
  const render::PointLight& l = *ps.w.get<render::PointLight>(lamp);
  const render::float4 c = render::srgb(0.62f, 0.82f, 1.0f);
  EXPECT_EQ(l.color, (render::float3{c.r, c.g, c.b}));
  EXPECT_EQ(l.intensity, 80000.0f);
  EXPECT_EQ(l.range, 6.5f);
  // Relative to the root, not the model, so the lamp does not bob or lean with the figure. It is
  // 0.12 m above the helmet's top at 1.98 m, and forward is +z.
  EXPECT_EQ(ps.local(lamp).translation, glm::vec3(0, 2.1f, 0.6f));
  EXPECT_FALSE(ps.w.has<ecs::Name>(lamp));
}

TEST(PlayerModel, JointsAndNamedPartsSitWhereTheFigureNeedsThem) {
  PlayerScene ps;
  const PlayerRig& rig = ps.rig();
  const Mats& mats = ps.fx.mats();
  struct Joint {
    ecs::Entity e;
    glm::vec3 at;
  };
  // The joints start unrotated and unscaled, so the parts below them are placed in plain metres
  // from the shoulder, hip or neck.
  for (const Joint& j : {Joint{rig.model, {0, 0, 0}}, Joint{rig.head, {0, 1.73f, 0.02f}},
                         Joint{rig.arm_l, {-0.36f, 1.5f, 0}}, Joint{rig.arm_r, {0.36f, 1.5f, 0}},
                         Joint{rig.leg_l, {-0.165f, 0.93f, 0}}, Joint{rig.leg_r, {0.165f, 0.93f, 0}}}) {
    EXPECT_EQ(ps.local(j.e).translation, j.at) << ps.name(j.e);
    EXPECT_EQ(ps.local(j.e).rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(ps.local(j.e).scale, glm::vec3(1));
  }

  // The torso, the helmet ring turned a quarter about x, an ear disc a quarter about z.
  const ecs::Transform& torso = ps.local(ps.parts_of(rig.model)[3]);
  EXPECT_EQ(torso.translation, glm::vec3(0, 1.31f, 0));
  EXPECT_EQ(torso.scale, glm::vec3(0.52f, 0.58f, 0.34f));
  EXPECT_EQ(ps.material(ps.parts_of(rig.model)[3]), mats.suit_white.get());
  const auto head = ps.parts_of(rig.head);
  const ecs::Transform& ring = ps.local(head[2]);
  EXPECT_EQ(ring.translation, glm::vec3(0, 0.01f, 0.02f));
  EXPECT_EQ(ring.scale, glm::vec3(0.245f, 0.22f, 0.245f));
  const glm::vec3 ring_axis = ring.rotation * glm::vec3(0, 1, 0);  // the torus's own axis now faces forward
  EXPECT_NEAR(ring_axis.z, 1.0f, 1e-6f);
  EXPECT_EQ(ps.w.get<render::Mesh3d>(head[2])->mesh, ps.fx.meshes().torus);
  EXPECT_EQ(ps.material(head[1]), mats.visor.get());
  // A positive quarter turn about z takes the disc's y axis to −x.
  const glm::vec3 ear_axis = ps.local(head[6]).rotation * glm::vec3(0, 1, 0);
  EXPECT_NEAR(ear_axis.x, -1.0f, 1e-6f);

  // The stripes lie on the boots' outer sides; the badge at +x on both arms.
  EXPECT_EQ(ps.local(ps.parts_of(rig.leg_l)[4]).translation, glm::vec3(-0.132f, -0.79f, 0.06f));
  EXPECT_EQ(ps.local(ps.parts_of(rig.leg_r)[4]).translation, glm::vec3(0.132f, -0.79f, 0.06f));
  // The arms are not mirrored. The same +0.085 puts the badge at x = −0.275 on the left, facing
  // the body, and at 0.445 on the right, facing outwards.
  for (ecs::Entity arm : {rig.arm_l, rig.arm_r}) {
    EXPECT_EQ(ps.local(ps.parts_of(arm)[4]).translation, glm::vec3(0.085f, -0.26f, 0.05f));
    EXPECT_EQ(ps.material(ps.parts_of(arm)[4]), mats.suit_glow.get());
    EXPECT_EQ(ps.w.get<render::Mesh3d>(ps.parts_of(arm)[1])->mesh, ps.fx.meshes().capsule_small);
  }
}

// Worked out in the world: the soles' undersides 0.0275 m above the feet and the helmet's top at 1.98 m.
TEST(PlayerModel, SolesJustAboveTheFeetAndTheHelmetTopAtNearlyTwoMetres) {
  PlayerScene ps;
  const PlayerRig& rig = ps.rig();
  for (ecs::Entity leg : {rig.leg_l, rig.leg_r}) {
    const ecs::Entity sole = ps.parts_of(leg)[3];
    // The hip is at 0.93 m, so the underside lies 0.9025 m below the joint. The corner is given in
    // the mesh's own space, and the global transform brings in the sole's scale.
    EXPECT_NEAR(ps.world_point(sole, {0, -0.5f, 0}).y, 0.0275f, 1e-6f);  // the unit cube's underside
  }
  const ecs::Entity helmet = ps.parts_of(rig.head)[0];
  // The head joint at 1.73 m plus 0.25 m.
  EXPECT_NEAR(ps.world_point(helmet, {0, 1, 0}).y, 1.98f, 1e-6f);  // the unit sphere's top
  const ecs::Entity antenna_tip = ps.parts_of(rig.head)[4];
  // 0.402 m above the head joint, which leaves the antenna 0.152 m clear of the helmet.
  EXPECT_NEAR(ps.world_point(antenna_tip, {0, 1, 0}).y, 2.132f, 1e-5f);
}

}  // namespace
}  // namespace korvan::app
