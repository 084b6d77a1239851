// Deposit models: their parts by kind, the transforms their seed and turn give, the hop a pick starts,
// the shrinking as the ore runs out, and how models follow the state's nodes and a load.
#include "actors/deposits.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "actors/turns.h"
#include "engine/new_game.h"
#include "support/shell_harness.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

// The expected vectors are written to six decimals, so the tolerance has to cover their rounding
// as well as single-precision error.
constexpr float kTol = 2e-5f;

void expect_vec(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.z, want.z, kTol) << what;
}

// A new game's deposits with their models spawned (one frame) and shown (a second).
struct Deposits : VisualScene {
  // The game seed is fixed because the node ids, variants, phases and radii that the tests expect
  // come from the game it generates.
  Deposits() : Deposits(new_game(20261221)) {}
  explicit Deposits(GameState s)
      : VisualScene(std::move(s), ecs::system<sync_ore_visuals>(), ecs::system<update_ore_visuals>()) {
    frames(2);
  }
  // The reference points into the state's vector, so it must not be kept over an erase or a
  // push_back. An unknown id fails the test but still returns the first node, which needs a
  // non-empty list.
  ResourceNodeState& node(std::string_view id) {
    for (ResourceNodeState& n : state().nodes)
      if (n.id == id) return n;
    ADD_FAILURE() << "no node " << id;
    return state().nodes.front();
  }
  ecs::Entity root(std::string_view id) { return single(fmt::format("Ore:{}", id)); }
  // Both steps are dereferenced unchecked: the model must already be spawned and still alive.
  OreVisual& visual(std::string_view id) { return *world().get<OreVisual>(root(id)); }
  std::size_t crystals_shown(std::string_view id) {
    std::size_t n = 0;
    for (ecs::Entity c : children(root(id)))
      if (world().get<OreCrystal>(c) && shown(c)) ++n;
    return n;
  }
};

// Variant 0 must still give a usable, non-zero seed, so the seed cannot be a bare multiple of the
// variant.
TEST(DepositModel, VariantZeroSeed) { EXPECT_EQ(ore_seed(0), 5336937u); }

TEST(DepositModel, EveryKindHasItsPartsAndCrystalMaterial) {
  Deposits d;
  const Mats& m = d.mats();
  const Meshes3d& me = d.meshes();
  struct Case {
    const char* id;
    const render::MaterialHandle& crystal;
  };
  const Case cases[] = {{"iron-a", m.crystal_iron_ore},
                        {"copper-a", m.crystal_copper_ore},
                        {"coal-a", m.crystal_coal},
                        {"stone-a", m.crystal_stone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ecs::Entity root = d.root(c.id);
    ASSERT_FALSE(root.is_null());
    EXPECT_EQ(d.mesh(root), me.ico_sphere.get());
    EXPECT_EQ(d.material(root), m.rock.get());
    const std::vector<ecs::Entity> parts = d.children(root);
    ASSERT_EQ(parts.size(), 13u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Children are told apart by position: 0 to 4 are rocks, 5 to 10 crystals, 11 the ring and
      // 12 the marker. The other tests index parts by the same order, so a change in spawn order
      // breaks them too.
      const bool rock = i < 5, crystal = i >= 5 && i < 11, ring = i == 11;
      EXPECT_EQ(d.mesh(parts[i]), rock ? me.ico_sphere.get() : ring ? me.torus.get() : me.ico_sphere_coarse.get()) << i;
      // The ring and the marker share the crystal's material, and the marker also shares its
      // coarse mesh. Only the OreCrystal component separates a crystal from the marker.
      EXPECT_EQ(d.material(parts[i]), rock ? m.rock.get() : c.crystal.get()) << i;
      const OreCrystal* oc = d.world().get<OreCrystal>(parts[i]);
      ASSERT_EQ(oc != nullptr, crystal) << i;
      if (oc) {
        // The index counts crystals, not children, so child 5 is crystal 0 and child 10 is crystal
        // 5 of 6.
        EXPECT_EQ(std::make_pair(oc->index, oc->total), std::make_pair(std::uint64_t(i - 5), std::uint64_t(6)));
      }
    }
    EXPECT_TRUE(d.world().get<OreMarker>(parts[12]));
  }
  EXPECT_EQ(d.count<OreVisual>(), d.state().nodes.size()) << "one model per node, far ones included";
  EXPECT_FALSE(d.root("wild-coal-1").is_null());
}

// Values of the pile generator worked out independently in single precision.
TEST(DepositModel, TransformsFollowTheSeedAndTheTurn) {
  Deposits d;
  struct Case {
    const char* id;
    u32 variant;
    float phase, radius;
    glm::vec3 rock0_at, rock0_scale, crystal0_at, crystal0_scale, crystal5_at;
  };
  const Case cases[] = {
      {"iron-a",
       7932,
       0.0f,
       1.05f,
       {0.510058f, 0.125009f, -0.032868f},
       {0.429303f, 0.277798f, 0.492139f},
       {0.646959f, 0.354753f, -0.160446f},
       {0.147037f, 0.619798f, 0.147037f},
       {0.352428f, 0.513768f, -0.519038f}},
      {"stone-a",
       15851,
       1.37f,
       1.08f,
       {0.064163f, 0.175148f, 0.693819f},
       {0.450097f, 0.389219f, 0.418886f},
       {0.568546f, 0.457449f, 0.648233f},
       {0.170287f, 0.697280f, 0.170287f},
       {0.768338f, 0.449469f, -0.001792f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ResourceNodeState& n = d.node(c.id);
    // The generated inputs are asserted first. If the new game ever gives this node another
    // variant, phase or radius, the test stops here instead of reporting a dozen wrong transforms.
    ASSERT_EQ(n.variant, c.variant);
    ASSERT_FLOAT_EQ(n.phase, c.phase);
    ASSERT_FLOAT_EQ(n.radius, c.radius);
    const ecs::Entity root = d.root(c.id);
    const OreVisual& v = d.visual(c.id);
    // The pile's root is sunk 0.07 below the ground under the node's centre. The hop is later
    // measured from this height.
    EXPECT_FLOAT_EQ(v.base_y, ground_height(d.state(), n.x, n.z) - 0.07f);
    expect_vec(d.transform(root).translation, {n.x, v.base_y, n.z}, "root");
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(d.transform(root).rotation, turn_y(c.phase))), 1.0f, 1e-6f) << "turned by phase";
    const std::vector<ecs::Entity> parts = d.children(root);
    // Part transforms are relative to the root, so neither the node's position nor its turn by
    // phase enters these numbers.
    expect_vec(d.transform(parts[0]).translation, c.rock0_at, "rock 0");
    expect_vec(d.transform(parts[0]).scale, c.rock0_scale, "rock 0 scale");
    expect_vec(d.transform(parts[5]).translation, c.crystal0_at, "crystal 0");
    expect_vec(d.transform(parts[5]).scale, c.crystal0_scale, "crystal 0 scale");
    expect_vec(d.transform(parts[10]).translation, c.crystal5_at, "crystal 5");
    // The ring's width follows the radius while its height stays fixed: for iron-a 1.08 · 1.05 =
    // 1.134 across x and z, and 0.14 in y.
    expect_vec(d.transform(parts[11]).scale, {1.08f * c.radius, 0.14f, 1.08f * c.radius}, "ring");
    expect_vec(d.transform(parts[11]).translation, {0, 0.06f, 0}, "ring");
    expect_vec(d.transform(parts[12]).scale, {0.13f, 0.3f, 0.13f}, "marker");
  }
  // Rock 0 of iron-a: Rx(2.638641)·Ry(0.956644)·Rz(1.187283).
  const glm::quat q = d.transform(d.children(d.root("iron-a"))[0]).rotation;
  EXPECT_NEAR(std::abs(glm::dot(q, euler_xyz(2.638641f, 0.956644f, 1.187283f))), 1.0f, 1e-5f);
}

// Each Deposits builds its own world from the same game seed, and the comparison is exact, so any
// randomness from outside the node's data would show.
TEST(DepositModel, TheSameNodeLooksTheSameInEveryRun) {
  Deposits a, b;
  for (const char* id : {"iron-b", "wild-stone-1"}) {
    const auto pa = a.children(a.root(id)), pb = b.children(b.root(id));
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
      EXPECT_EQ(a.transform(pa[i]).translation, b.transform(pb[i]).translation) << id << " part " << i;
      EXPECT_EQ(a.transform(pa[i]).rotation, b.transform(pb[i]).rotation) << id << " part " << i;
    }
  }
}

TEST(DepositModel, ZeroRadiusLeavesOnlyTheMarkerSized) {
  GameState s = new_game(20261221);
  s.nodes.resize(1);
  // The radius is changed before the scene is built, because the parts take their sizes when the
  // model is spawned.
  s.nodes[0].radius = 0.0f;
  Deposits d(std::move(s));
  const auto parts = d.children(d.root(d.state().nodes[0].id));
  // Children 0 to 10 scale with the radius on all axes and vanish at 0. The ring keeps its height
  // and the marker its full size.
  for (std::size_t i = 0; i < 11; ++i) expect_vec(d.transform(parts[i]).scale, {0, 0, 0}, "rocks and crystals");
  expect_vec(d.transform(parts[11]).scale, {0, 0.14f, 0}, "ring");
  expect_vec(d.transform(parts[12]).scale, {0.13f, 0.3f, 0.13f}, "marker");
}

TEST(DepositVisuals, SpawnedHiddenThenShown) {
  // The plain scene is used here because the Deposits fixture already runs both frames in its
  // constructor and would hide the first one.
  VisualScene d(new_game(20261221), ecs::system<sync_ore_visuals>(), ecs::system<update_ore_visuals>());
  d.frame();
  const ecs::Entity root = d.single("Ore:iron-a");
  ASSERT_FALSE(root.is_null());
  EXPECT_FALSE(d.shown(root));
  EXPECT_EQ(d.transform(root).scale, glm::vec3(1.0f));
  d.frame();
  EXPECT_TRUE(d.shown(root));
}

// Ore taken at hit_timer 0: 0.46 s up and down, 0.24 m at the top where a full pile squashes to 0.9.
TEST(DepositVisuals, HopAfterAPick) {
  Deposits d;
  const float base = d.visual("iron-a").base_y;
  d.visual("iron-a").hit_timer = 0.0f;
  struct Step {
    int frames;  // of 0.023 s, counted from the pick
    float lift, scale;
  };
  // The lift fits 0.24 · sin(π · t / 0.46). Five frames are 0.115 s, a quarter of the hop, giving
  // 0.24 · sin 45° = 0.1697; ten are the top; 22 are 0.506 s, past the end, so the pile is back at
  // rest. The squash is in proportion to the lift.
  const Step steps[] = {{5, 0.169706f, 1 - 0.1f * 0.169706f / 0.24f},
                        {10, 0.24f, 0.9f},
                        {15, 0.169706f, 1 - 0.1f * 0.169706f / 0.24f},
                        {22, 0.0f, 1.0f}};
  int done = 0;
  for (const Step& s : steps) {
    // Step counts are totals since the pick, so only the difference from the previous step is run.
    d.frames(s.frames - done, 0.023f);
    done = s.frames;
    const ecs::Transform& t = d.transform(d.root("iron-a"));
    EXPECT_NEAR(t.translation.y - base, s.lift, 1e-4f) << "after " << s.frames << " frames";
    EXPECT_NEAR(t.scale.x, s.scale, 1e-4f) << "after " << s.frames << " frames";
  }
  // A long frame counts as 0.05 s, and the timer stops at 2 s.
  d.frame(1.0f);
  EXPECT_NEAR(d.visual("iron-a").hit_timer, 22 * 0.023f + 0.05f, 1e-5f);
  // Sixty frames of 0.05 s would add 3 s, well past the limit, so the timer must read exactly 2.
  d.frames(60, 0.05f);
  EXPECT_FLOAT_EQ(d.visual("iron-a").hit_timer, 2.0f);
}

TEST(DepositVisuals, ShrinksAndLosesCrystalsAsTheOreRunsOut) {
  struct Case {
    u32 remaining, max;
    std::size_t crystals;
    float scale;
    bool shown;
  };
  // Scale is 0.58 + 0.42 · √fill, so half the ore gives about 0.877. Crystals follow the fill but
  // never drop to none while ore remains: 1 of 12 would be half a crystal and still shows one.
  // With no ore left the pile is hidden at a scale of 0.02.
  const Case cases[] = {
      {6, 6, 6, 1.0f, true},
      {9, 6, 6, 1.0f, true},  // more than full counts as full
      {3, 6, 3, 0.58f + 0.42f * std::sqrt(0.5f), true},
      {1, 6, 1, 0.58f + 0.42f * std::sqrt(1.0f / 6), true},
      {1, 12, 1, 0.58f + 0.42f * std::sqrt(1.0f / 12), true},
      {2, 0, 1, 0.58f, true},  // no max: empty fill
      {0, 6, 0, 0.02f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.remaining << "/" << c.max);
    // Every case starts from a fresh scene, so no scale or visibility carries over from the one
    // before.
    Deposits d;
    d.node("coal-a").remaining = c.remaining;
    d.node("coal-a").max = c.max;
    d.frame();
    const ecs::Entity root = d.root("coal-a");
    EXPECT_NEAR(d.transform(root).scale.x, c.scale, 1e-6f);
    EXPECT_EQ(d.shown(root), c.shown);
    EXPECT_EQ(d.crystals_shown("coal-a"), c.crystals);
    EXPECT_EQ(d.shown(d.children(root)[12]), c.shown) << "the marker goes with the pile";
  }
}

TEST(DepositVisuals, MarkerBobsAndTurns) {
  Deposits d;
  const ecs::Entity marker = d.children(d.root("stone-a"))[12];
  // No frame runs after this, so the elapsed time is the one the last update used.
  const float t = d.elapsed(), phase = d.node("stone-a").phase;
  // The height swings between 2.02 and 2.28, once in about 3.7 s, and a full turn takes about 5.7
  // s. The node's phase shifts both, so deposits with different phases are out of step.
  expect_vec(d.transform(marker).translation, {0, 2.15f + 0.13f * std::sin(1.7f * t + phase), 0}, "marker");
  EXPECT_NEAR(std::abs(glm::dot(d.transform(marker).rotation, turn_y(phase + 1.1f * t))), 1.0f, 1e-6f);
}

TEST(DepositVisuals, ModelsFollowTheNodesById) {
  Deposits d;
  const ecs::Entity old_root = d.root("iron-b");
  const std::size_t entities = d.world().entity_count();
  // A node that goes takes its whole model with it; a node that moves keeps its model where it was.
  std::erase_if(d.state().nodes, [](const ResourceNodeState& n) { return n.id == "iron-b"; });
  d.node("coal-a").x += 5.0f;
  d.frame();
  EXPECT_TRUE(d.root("iron-b").is_null());
  EXPECT_FALSE(d.world().alive(old_root));
  // One model is 14 entities, the root and its 13 parts. A smaller drop would mean that parts
  // outlive their root.
  EXPECT_EQ(d.world().entity_count(), entities - 14);
  // The visual keeps the x it was spawned with. The node has moved by 5, so subtracting 5 gives
  // the old place.
  EXPECT_FLOAT_EQ(d.visual("coal-a").x, d.node("coal-a").x - 5.0f);
  // A new id gets a model.
  ResourceNodeState extra = d.node("stone-a");
  // This is a copy, so the new id leaves stone-a alone, and push_back may move the vector's
  // storage without harming it.
  extra.id = "stone-z";
  d.state().nodes.push_back(extra);
  d.frame();
  EXPECT_FALSE(d.root("stone-z").is_null());
}

TEST(DepositVisuals, ALoadRebuildsEveryModel) {
  Deposits d;
  const ecs::Entity before = d.root("iron-a");
  // A changed generation is what marks a load for the sync. The node ids stay the same, so
  // matching by id alone would keep the old models.
  d.world().resource<WorldReset>()->generation = 1;
  d.frame();
  EXPECT_EQ(d.count<OreVisual>(), 0u) << "none in the load frame";
  d.frame();
  const ecs::Entity after = d.root("iron-a");
  ASSERT_FALSE(after.is_null());
  // The new model has the same name but is another entity, so a handle kept from before the load
  // must not be reused.
  EXPECT_NE(after, before);
  EXPECT_FALSE(d.shown(after)) << "spawned hidden";
  d.frame();
  EXPECT_TRUE(d.shown(after));
  EXPECT_EQ(d.count<OreVisual>(), d.state().nodes.size());
}

// The game's own feedback starts the hop when ore is picked by hand.
TEST(DepositVisuals, APickInTheGameStartsTheHop) {
  testing::Shell shell;
  shell.app.update(testing::kFrame);  // the models are shown
  ecs::World& w = shell.app.world();
  ecs::Entity root = ecs::Entity::null();
  w.query<ecs::Entity, const OreVisual>().each([&](ecs::Entity e, const OreVisual& v) {
    if (v.id == "iron-a") root = e;
  });
  ASSERT_FALSE(root.is_null());
  const float base = w.get<OreVisual>(root)->base_y;
  // The event is queued directly, with no click or player involved, so this covers the way from
  // the event to the hop.
  shell.res<EngineEvents>().events.push_back(ev::Gathered{ResourceId::iron_ore, false, 1, "iron-a"});
  for (int i = 0; i < 14; ++i) shell.app.update(testing::kFrame);
  // The lift passes 0.2 only between about 0.145 and 0.315 s of the 0.46 s hop, so the 14 frames
  // have to end near the top.
  EXPECT_GT(w.get<ecs::Transform>(root)->translation.y, base + 0.2f);
}

}  // namespace
}  // namespace korvan::app
