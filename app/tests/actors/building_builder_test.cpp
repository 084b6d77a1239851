// The seven building models as the builder leaves them below a root: how many parts, which of them the
// animation finds by marker and id, where a few of them stand, and the status light that ends each.
#include "actors/building_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "actors/building_markers.h"
#include "engine/new_game.h"
#include "render/color.h"
#include "support/visuals_app.h"

namespace korvan::app {
namespace {

using testing::VisualsApp;

// Every test gets a fresh app with the same seed. SetUp runs the startup systems before the first
// spawn, which takes its meshes and materials from that app.
struct BuilderTest : ::testing::Test {
  VisualsApp v{new_game(20261221)};
  void SetUp() override { v.app.run_startup(); }

  // Only id and kind are set, so the model is built from an otherwise default state. The root
  // carries just a transform and a visibility; the builder adds everything below it. The flush
  // must come before the return, because the commands are only queued until then and the callers
  // read the children at once.
  ecs::Entity spawn(BuildingType kind, const std::string& id = "b7") {
    BuildingState b;
    b.id = id;
    b.kind = kind;
    ecs::Commands c = v.commands();
    const ecs::Entity root =
        c.spawn(ecs::Transform{}, ecs::Visibility::Inherited)
            .with_children([&](ecs::ChildSpawner& s) { spawn_building_model(s, b, v.meshes(), v.mats()); })
            .id();
    v.flush();
    return root;
  }
  // The marker an entity carries, as text: "" when none.
  std::string marker(ecs::Entity e) {
    // The first marker found decides the text. EachKindHasItsPartsMarkersAndLightLast groups by
    // the first word and MarkedPartsCarryTheBuildingsIdAndTheirValues compares the full strings,
    // so a change of wording here has to be carried into both tables.
    ecs::World& w = v.world();
    if (const auto* m = w.get<MachinePart>(e)) return fmt::format("part {} {}", m->building, static_cast<int>(m->kind));
    if (const auto* m = w.get<MachineSlot>(e))
      return fmt::format("machine slot {} {} {}", m->building, m->index, m->output ? "out" : "in");
    if (const auto* m = w.get<IngotSlot>(e)) return fmt::format("ingot slot {} {}", m->building, m->index);
    if (const auto* m = w.get<StorageSlot>(e)) return fmt::format("storage slot {} {}", m->building, m->index);
    if (const auto* m = w.get<BuildingLight>(e)) return fmt::format("light {} {}", m->building, m->kind);
    return "";
  }
  // A part by its place: the index among the root's children, then among the pivot's.
  ecs::Entity part(ecs::Entity root, std::size_t i, int j = -1) {
    // The lookup uses at(), so an index past the end throws instead of reading a wrong entity. A
    // negative j returns the root's child itself.
    ecs::Entity e = v.children(root).at(i);
    return j < 0 ? e : v.children(e).at(static_cast<std::size_t>(j));
  }
};

TEST_F(BuilderTest, EachKindHasItsPartsMarkersAndLightLast) {
  struct Case {
    BuildingType kind;
    // children counts the root's direct children with the light included; below_pivot counts the
    // parts one level deeper. The auto-miner's 20 and 3 make the 23 that building_sync_test.cpp
    // expects for a whole model, and the cosmodrome's 8 and 10 make 18.
    std::size_t children, below_pivot;
    std::map<std::string, int> markers;  // marker kind → how many
  };
  // The marker keys are the first words of the strings from marker(), so "machine" covers input
  // and output slots alike: the assembler's 8 are four of each.
  const Case cases[] = {
      {BuildingType::generator, 27, 0, {{"light", 1}}},
      {BuildingType::smelter, 36, 0, {{"ingot", 8}, {"light", 1}}},
      {BuildingType::assembler, 30, 0, {{"part", 2}, {"machine", 8}, {"light", 1}}},
      {BuildingType::auto_miner, 20, 3, {{"part", 2}, {"machine", 4}, {"light", 1}}},
      {BuildingType::storage, 27, 0, {{"storage", 8}, {"light", 1}}},
      {BuildingType::lab, 15, 0, {{"part", 2}, {"light", 1}}},
      {BuildingType::cosmodrome, 8, 10, {{"part", 1}, {"light", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const ecs::Entity root = spawn(c.kind);
    const std::vector<ecs::Entity> kids = v.children(root);
    // This has to stop the test on a mismatch, since kids.back() further down needs at least one
    // child.
    ASSERT_EQ(kids.size(), c.children);
    std::size_t pivots = 0, below = 0;
    for (ecs::Entity k : kids) {
      // A pivot is recognised by what it lacks: it has neither a mesh nor a light and exists only
      // to move the parts under it.
      if (!v.world().has<render::Mesh3d>(k) && !v.world().has<render::PointLight>(k)) {
        ++pivots;
        below += v.children(k).size();
      } else {
        EXPECT_TRUE(v.children(k).empty()) << "only pivots have parts of their own";
      }
    }
    // A model has one pivot or none, so a count below the pivot of 0 also means that no pivot may
    // exist.
    EXPECT_EQ(pivots, c.below_pivot ? 1u : 0u);
    EXPECT_EQ(below, c.below_pivot);
    std::map<std::string, int> markers;
    // The subtree starts with the root, which has no marker and so adds nothing to the counts.
    for (ecs::Entity e : v.subtree(root)) {
      const std::string m = marker(e);
      // Cutting at the first space turns "machine slot b7 0 in" into "machine" and "light b7 2"
      // into "light".
      if (!m.empty()) ++markers[m.substr(0, m.find(' '))];
    }
    // Comparing whole maps also catches a marker group the table does not list, not just a wrong
    // count.
    EXPECT_EQ(markers, c.markers);
    const ecs::Entity light = kids.back();
    EXPECT_TRUE(v.world().has<render::PointLight>(light)) << "the status light comes last";
    EXPECT_EQ(marker(light), fmt::format("light b7 {}", static_cast<int>(c.kind)));
    v.world().despawn(root);
  }
}

TEST_F(BuilderTest, StatusLightsStartDarkInTheirKindsColour) {
  struct Case {
    BuildingType kind;
    // The colour is written in sRGB, while the light component holds linear values; the loop
    // converts it before comparing.
    glm::vec3 at, srgb;
    float range;
  };
  const Case cases[] = {
      {BuildingType::generator, {0, 1.25f, 0.35f}, {1, 0.58f, 0.24f}, 11},
      {BuildingType::smelter, {0, 0.95f, 1.25f}, {1, 0.52f, 0.2f}, 9},
      {BuildingType::assembler, {0, 0.95f, 0.95f}, {0.55f, 0.85f, 1}, 7},
      {BuildingType::auto_miner, {0, 1.9f, -0.2f}, {1, 0.62f, 0.22f}, 7},
      {BuildingType::storage, {0, 0.95f, 1.05f}, {0.82f, 0.9f, 1}, 6.5f},
      {BuildingType::lab, {0, 1.05f, 0.5f}, {0.55f, 0.85f, 1}, 7},
      {BuildingType::cosmodrome, {0, 1.6f, 0.6f}, {1, 0.66f, 0.36f}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The models are left in the world here. That does no harm, as each light is reached through
    // its own new root and it is the last child.
    const ecs::Entity light = v.children(spawn(c.kind)).back();
    const auto& l = *v.world().get<render::PointLight>(light);
    // The expected colour is converted with the renderer's own function, which is why the channels
    // below can be compared for exact equality.
    const render::float3 linear = render::srgb_to_linear(render::float3{c.srgb.r, c.srgb.g, c.srgb.b});
    EXPECT_EQ(l.intensity, 0.0f);
    EXPECT_EQ(l.range, c.range);
    EXPECT_EQ(l.color.r, linear.r);
    EXPECT_EQ(l.color.g, linear.g);
    EXPECT_EQ(l.color.b, linear.b);
    const auto& t = *v.world().get<ecs::Transform>(light);
    EXPECT_EQ(t.translation, c.at);
    // glm's constructor takes w first, so this is the identity: the light is not turned.
    EXPECT_EQ(t.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.scale, glm::vec3(1));
    EXPECT_EQ(*v.world().get<ecs::Visibility>(light), ecs::Visibility::Inherited);
  }
}

// A few parts of each model where they stand: loop-made rows to the table's four decimals, written
// rows and turns exactly.
TEST_F(BuilderTest, PartsStandWhereTheTablesPutThem) {
  constexpr float kHalfPi = 1.5707964f;
  struct Case {
    const char* what;
    BuildingType kind;
    // child is the index below the root. grandchild is the index below that child for parts under
    // a pivot, and -1 when the child itself is meant.
    std::size_t child;
    int grandchild;
    glm::vec3 at;
    // The turn is written as axis and angle. With an angle of 0 the axis has no effect, so Y
    // merely fills the column.
    glm::vec3 axis;
    float angle;
    glm::vec3 scale;
  };
  const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  // The rows pick first, middle and last members of loops, where a wrong step shows most. The
  // generator's cage posts stand 0.84 from the axis, a sixth of a turn apart from 0.26 rad: post 1
  // is at 0.84·cos 0.26 = 0.8118 and 0.84·sin 0.26 = 0.2159. The smelter's ingot slots step by
  // 0.165 in x, so slot 3 is at 0.4125 + 3·0.165 = 0.9075, and slot 7 has the same x one row
  // further on. Cosmodrome fin 2 is at 0.78 + 1.5708 = 2.3508 rad and is turned by the negative of
  // that angle.
  const Case cases[] = {
      {"generator base plinth", BuildingType::generator, 0, -1, {0, 0.11f, 0}, Y, 0, {1.34f, 0.22f, 1.34f}},
      {"generator cage post 1", BuildingType::generator, 7, -1, {0.8118f, 1, 0.2159f}, Y, 0, {0.07f, 1.24f, 0.07f}},
      {"generator cage post 3", BuildingType::generator, 9, -1, {-0.5929f, 1, 0.5950f}, Y, 0, {0.07f, 1.24f, 0.07f}},
      {"generator cage post 6", BuildingType::generator, 12, -1, {0.5929f, 1, -0.5950f}, Y, 0, {0.07f, 1.24f, 0.07f}},
      {"generator hopper vent 1",
       BuildingType::generator,
       22,
       -1,
       {-1.255f, 0.27f, 0.33f},
       Y,
       0.22f,
       {0.035f, 0.075f, 0.36f}},
      {"generator feed pipe",
       BuildingType::generator,
       25,
       -1,
       {-0.62f, 0.58f, 0.2f},
       Z,
       1.05f,
       {0.065f, 0.46f, 0.065f}},
      {"smelter ingot slot 0",
       BuildingType::smelter,
       13,
       -1,
       {0.4125f, 0.42f, 0.85f},
       Y,
       -0.18f,
       {0.13f, 0.065f, 0.24f}},
      {"smelter ingot slot 3", BuildingType::smelter, 16, -1, {0.9075f, 0.42f, 0.85f}, Y, 0, {0.13f, 0.065f, 0.24f}},
      {"smelter ingot slot 7",
       BuildingType::smelter,
       20,
       -1,
       {0.9075f, 0.505f, 1.03f},
       Y,
       0.24f,
       {0.13f, 0.065f, 0.24f}},
      {"smelter tank pipe", BuildingType::smelter, 29, -1, {-0.98f, 1.18f, 0.02f}, X, 1.57f, {0.06f, 0.46f, 0.06f}},
      {"assembler gear", BuildingType::assembler, 17, -1, {0.5f, 0.62f, 0.605f}, X, kHalfPi, {0.34f, 0.6f, 0.34f}},
      {"assembler input slot 0", BuildingType::assembler, 21, -1, {-0.505f, 0.2f, 0.68f}, Y, 0, {0.14f, 0.14f, 0.14f}},
      {"assembler output slot 3", BuildingType::assembler, 28, -1, {0.505f, 0.2f, 0.84f}, Y, 0, {0.14f, 0.14f, 0.14f}},
      {"auto-miner drill head pivot", BuildingType::auto_miner, 11, -1, {0, 1, 0.24f}, Y, 0, {1, 1, 1}},
      {"auto-miner drill bit", BuildingType::auto_miner, 11, 2, {0, -0.38f, 0}, Y, 0.6f, {0.34f, 0.52f, 0.34f}},
      {"auto-miner output slot 3",
       BuildingType::auto_miner,
       17,
       -1,
       {0.18f, 0.62f, 0.53f},
       Y,
       0,
       {0.15f, 0.15f, 0.15f}},
      {"auto-miner beam", BuildingType::auto_miner, 18, -1, {0, 1.2f, 0.24f}, Y, 0, {0.035f, 0.1f, 0.035f}},
      {"storage slot 4", BuildingType::storage, 17, -1, {-0.285f, 0.7f, 0.575f}, Y, 0, {0.16f, 0.16f, 0.16f}},
      {"storage hand wheel", BuildingType::storage, 25, -1, {-0.68f, 0.62f, 0.12f}, Z, kHalfPi, {0.3f, 0.5f, 0.3f}},
      {"lab dish ring", BuildingType::lab, 3, -1, {0, 1.05f, 0}, X, 0.35f, {0.62f, 0.16f, 0.62f}},
      {"lab leg knob 4", BuildingType::lab, 11, -1, {0.42f, 0.62f, -0.36f}, Y, 0, {0.09f, 0.09f, 0.09f}},
      {"cosmodrome rocket pivot", BuildingType::cosmodrome, 6, -1, {0, 0.24f, 0}, Y, 0, {1, 1, 1}},
      {"cosmodrome fin 1", BuildingType::cosmodrome, 6, 5, {0.2986f, 0.42f, 0.2954f}, Y, -0.78f, {0.1f, 0.62f, 0.34f}},
      {"cosmodrome fin 2",
       BuildingType::cosmodrome,
       6,
       6,
       {-0.2954f, 0.42f, 0.2986f},
       Y,
       -2.3508f,
       {0.1f, 0.62f, 0.34f}},
      {"cosmodrome fin 4",
       BuildingType::cosmodrome,
       6,
       8,
       {0.2954f, 0.42f, -0.2986f},
       Y,
       -5.4924f,
       {0.1f, 0.62f, 0.34f}},
      {"cosmodrome engine nozzle", BuildingType::cosmodrome, 6, 9, {0, 0, 0}, Y, 0, {0.36f, 0.2f, 0.36f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ecs::Entity root = spawn(c.kind);
    // The translation is local to the parent, so parts under a pivot are listed relative to the
    // pivot and not to the root. The reference is used up before the despawn below.
    const auto& t = *v.world().get<ecs::Transform>(part(root, c.child, c.grandchild));
    for (int i = 0; i < 3; ++i) {
      // Half a unit of the fourth decimal, which is the rounding of the table's values.
      EXPECT_NEAR(t.translation[i], c.at[i], 5e-5f);
      EXPECT_FLOAT_EQ(t.scale[i], c.scale[i]);
    }
    const glm::quat want = glm::angleAxis(c.angle, c.axis);
    // A quaternion and its negative are the same turn, so the sign of the dot product is dropped.
    // Fin 4's -5.4924 rad gives a negative w and would otherwise fail against the same turn
    // written the short way round. The dot is the cosine of half the angle between the two turns,
    // so 1e-6 lets them differ by about 0.003 rad.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation, want)), 1.0f, 1e-6f);
    v.world().despawn(root);
  }
}

// What the animation looks for: every marked part by building id, with its marker's values and the
// hidden start of the displays.
TEST_F(BuilderTest, MarkedPartsCarryTheBuildingsIdAndTheirValues) {
  struct Case {
    BuildingType kind;
    // The pairs must be listed by rising child index, because the loop below collects them in that
    // order and the two vectors are compared as they stand.
    std::vector<std::pair<std::size_t, std::string>> marked;  // child index → marker
  };
  // The number after a light's id is the building kind, from 0 for the generator to 6 for the
  // cosmodrome. The auto-miner's output slots count from 100, unlike the assembler's, which start
  // at 0 for inputs and again at 0 for outputs.
  const Case cases[] = {
      {BuildingType::assembler,
       {{15, "part b7 1"},
        {17, "part b7 2"},
        {21, "machine slot b7 0 in"},
        {22, "machine slot b7 1 in"},
        {23, "machine slot b7 2 in"},
        {24, "machine slot b7 3 in"},
        {25, "machine slot b7 0 out"},
        {26, "machine slot b7 1 out"},
        {27, "machine slot b7 2 out"},
        {28, "machine slot b7 3 out"},
        {29, "light b7 2"}}},
      {BuildingType::auto_miner,
       {{11, "part b7 0"},
        {14, "machine slot b7 100 out"},
        {15, "machine slot b7 101 out"},
        {16, "machine slot b7 102 out"},
        {17, "machine slot b7 103 out"},
        {18, "part b7 3"},
        {19, "light b7 3"}}},
      {BuildingType::smelter,
       {{13, "ingot slot b7 0"},
        {14, "ingot slot b7 1"},
        {15, "ingot slot b7 2"},
        {16, "ingot slot b7 3"},
        {17, "ingot slot b7 4"},
        {18, "ingot slot b7 5"},
        {19, "ingot slot b7 6"},
        {20, "ingot slot b7 7"},
        {35, "light b7 1"}}},
      {BuildingType::storage,
       {{13, "storage slot b7 0"},
        {14, "storage slot b7 1"},
        {15, "storage slot b7 2"},
        {16, "storage slot b7 3"},
        {17, "storage slot b7 4"},
        {18, "storage slot b7 5"},
        {19, "storage slot b7 6"},
        {20, "storage slot b7 7"},
        {26, "light b7 4"}}},
      {BuildingType::lab, {{2, "part b7 10"}, {3, "part b7 11"}, {14, "light b7 5"}}},
      {BuildingType::cosmodrome, {{6, "part b7 12"}, {7, "light b7 6"}}},
      {BuildingType::generator, {{26, "light b7 0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const ecs::Entity root = spawn(c.kind);
    const std::vector<ecs::Entity> kids = v.children(root);
    // Only direct children are searched. The cosmodrome's pivot is looked into at the end of the
    // test; the auto-miner's pivot parts are covered by the marker totals in
    // EachKindHasItsPartsMarkersAndLightLast, where its two "part" markers are the ones listed
    // here.
    std::vector<std::pair<std::size_t, std::string>> found;
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (std::string m = marker(kids[i]); !m.empty()) found.emplace_back(i, m);
    EXPECT_EQ(found, c.marked);
    // The displays and the beam start hidden; everything else follows its parent.
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const std::string m = marker(kids[i]);
      // The word "slot" occurs in the texts of all three slot markers. The beam is the one hidden
      // part without it, so it is named in full; "light b7 3" does not match and stays Inherited.
      const bool hidden = m.find("slot") != std::string::npos || m == "part b7 3";
      EXPECT_EQ(*v.world().get<ecs::Visibility>(kids[i]), hidden ? ecs::Visibility::Hidden : ecs::Visibility::Inherited)
          << i;
    }
    v.world().despawn(root);
  }
  const ecs::Entity cosmodrome = spawn(BuildingType::cosmodrome);
  EXPECT_EQ(v.world().get<ecs::Name>(part(cosmodrome, 6))->value, "RocketRoot");
  for (ecs::Entity e : v.children(part(cosmodrome, 6))) EXPECT_EQ(marker(e), "") << "the rocket moves by its pivot";
}

TEST_F(BuilderTest, DisplaysStartInTheirItemsMaterial) {
  const Mats& m = v.mats();
  // The item materials are indexed by the resource's enum value.
  const auto& stone = m.items[static_cast<int>(ResourceId::stone)];
  const auto& plate = m.items[static_cast<int>(ResourceId::iron_plate)];
  const auto& ingot = m.items[static_cast<int>(ResourceId::iron_ingot)];
  struct Case {
    BuildingType kind;
    // A run of neighbouring children, first to first + count - 1. The runs match the marker table
    // above: the assembler's 21 to 24 are its inputs and start as stone, 25 to 28 are its outputs
    // and start as iron plate.
    std::size_t first, count;
    const render::MaterialHandle* material;
  };
  const Case cases[] = {
      {BuildingType::smelter, 13, 8, &m.ingot_iron}, {BuildingType::assembler, 21, 4, &stone},
      {BuildingType::assembler, 25, 4, &plate},      {BuildingType::auto_miner, 14, 4, &stone},
      {BuildingType::storage, 13, 8, &ingot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const ecs::Entity root = spawn(c.kind);
    for (std::size_t i = c.first; i < c.first + c.count; ++i) {
      const ecs::Entity slot = part(root, i);
      // Handles are compared, not colours: the slot must hold the shared material itself, and an
      // equal copy would fail.
      EXPECT_EQ(v.world().get<render::MeshMaterial3d>(slot)->material, *c.material);
      EXPECT_EQ(v.world().get<render::Mesh3d>(slot)->mesh, v.meshes().cube);
    }
    v.world().despawn(root);
  }
}

// Models of one kind share every asset, and the markers keep the two buildings apart.
TEST_F(BuilderTest, TwoBuildingsOfAKindShareMeshesAndMaterials) {
  for (BuildingType kind : kAllBuildingTypes) {
    SCOPED_TRACE(static_cast<int>(kind));
    const ecs::Entity a = spawn(kind, "b1"), b = spawn(kind, "b2");
    const std::vector<ecs::Entity> pa = v.subtree(a), pb = v.subtree(b);
    // The two subtrees are walked side by side by index below, so unequal sizes have to end the
    // test here.
    ASSERT_EQ(pa.size(), pb.size());
    // Index 0 is the root, which has no mesh.
    for (std::size_t i = 1; i < pa.size(); ++i) {
      const auto* ma = v.world().get<render::Mesh3d>(pa[i]);
      const auto* mb = v.world().get<render::Mesh3d>(pb[i]);
      ASSERT_EQ(ma != nullptr, mb != nullptr);
      // Pivots and lights have no mesh, so the asset and marker checks below run on the visible
      // parts only.
      if (!ma) continue;
      // Without this, two empty handles would pass as equal.
      EXPECT_TRUE(ma->mesh) << "a real shared mesh";
      EXPECT_EQ(ma->mesh, mb->mesh);
      const auto& mat_a = v.world().get<render::MeshMaterial3d>(pa[i])->material;
      EXPECT_TRUE(mat_a);
      EXPECT_EQ(mat_a, v.world().get<render::MeshMaterial3d>(pb[i])->material);
      std::string ka = marker(pa[i]), kb = marker(pb[i]);
      if (!ka.empty()) {
        EXPECT_NE(ka.find(" b1"), std::string::npos);
        // Swapping the id must give the other building's marker exactly: "storage slot b1 4"
        // becomes "storage slot b2 4". The leading space keeps the match on the id.
        EXPECT_EQ(ka.replace(ka.find(" b1"), 3, " b2"), kb);
      }
    }
    v.world().despawn(a);
    v.world().despawn(b);
  }
}

}  // namespace
}  // namespace korvan::app
