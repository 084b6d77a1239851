// One model per game building, kept in step frame by frame: made where the core has the building, kept
// while id, kind and place hold, replaced when they change, and rebuilt after a load.
#include "actors/building_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/building_markers.h"
#include "engine/new_game.h"
#include "support/building_states.h"
#include "support/shell_harness.h"
#include "support/visuals_app.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualsApp;

BuildingState building(const std::string& id, BuildingType kind, float x, float z, float yaw = 0) {
  return testing::building_state(id, kind, x, z, yaw);
}

// The number of entities below a root, by kind: the model tables' counts with the pivots' parts.
std::size_t model_size(BuildingType kind) {
  // Indexed by the kind's number, without the root itself. The auto-miner's 23 are 20 children and
  // 3 under its pivot, the cosmodrome's 18 are 8 and 10. A part added to a model has to be counted
  // here as well as in the builder test.
  constexpr std::size_t sizes[] = {27, 36, 30, 23, 27, 15, 18};
  return sizes[static_cast<int>(kind)];
}

// Three buildings of different kinds stand in the state before the first frame, and the sync
// system runs in every frame. Their model sizes differ (27, 36 and 18), so the entity counts in
// the tests tell which model went.
struct SyncTest : ::testing::Test {
  VisualsApp v{new_game(20261221)};
  void SetUp() override {
    v.state().buildings = {building("b1", BuildingType::generator, 3.2f, -4.6f, 0.8f),
                           building("b2", BuildingType::smelter, -6.5f, 2.5f, 2.0f),
                           building("b3", BuildingType::cosmodrome, 9.5f, 8.5f, 0)};
    v.app.add_systems(ecs::Stage::Update, "visuals", ecs::system<sync_buildings>());
  }
  ecs::Entity root(const std::string& id) {
    const std::vector<ecs::Entity> r = v.named("Building:" + id);
    // A missing or doubled root fails the test but does not stop it; the caller then gets an empty
    // entity or the first match.
    EXPECT_EQ(r.size(), 1u) << id;
    return r.empty() ? ecs::Entity{} : r[0];
  }
  std::size_t roots() { return v.count<BuildingVisual>(); }
};

TEST_F(SyncTest, FirstFrameStandsEveryBuildingOnTheGroundUnderIt) {
  v.frame();
  ASSERT_EQ(roots(), 3u);
  for (const BuildingState& b : v.state().buildings) {
    SCOPED_TRACE(b.id);
    const ecs::Entity e = root(b.id);
    const BuildingVisual& bv = *v.world().get<BuildingVisual>(e);
    // The height is worked out from the state's ground at the building's own point, then compared
    // for equality.
    const float base_y = ground_height(v.state(), b.x, b.z) - 0.07f;
    EXPECT_EQ(bv.id, b.id);
    EXPECT_EQ(bv.kind, static_cast<u8>(b.kind));
    EXPECT_EQ(bv.x, b.x);
    EXPECT_EQ(bv.z, b.z);
    EXPECT_EQ(bv.yaw, b.yaw);
    EXPECT_EQ(bv.base_y, base_y);
    // A model made in this frame has not aged yet, and its timers still hold their starting
    // values.
    EXPECT_EQ(bv.age, 0.0f);
    EXPECT_EQ(bv.smoke_timer, 0.6f);
    EXPECT_EQ(bv.spark_timer, 0.3f);
    EXPECT_EQ(bv.pulse, 0.0f);
    // b3 is the one that wraps: 1.7·9.5 + 2.3·8.5 = 35.7, and less five times 6.28 that leaves
    // 4.3. b2 gives -5.3, which the absolute value makes 5.3.
    EXPECT_FLOAT_EQ(bv.phase, std::fmod(std::fabs(1.7f * b.x + 2.3f * b.z), 6.28f));
    const ecs::Transform& t = *v.world().get<ecs::Transform>(e);
    EXPECT_EQ(t.translation, glm::vec3(b.x, base_y, b.z));
    EXPECT_FLOAT_EQ(t.rotation.y, std::sin(b.yaw / 2));
    EXPECT_FLOAT_EQ(t.rotation.w, std::cos(b.yaw / 2));
    EXPECT_EQ(t.rotation.x, 0.0f);
    EXPECT_EQ(t.rotation.z, 0.0f);
    EXPECT_EQ(t.scale, glm::vec3(1));
    // The extra 1 is the root, which the subtree includes.
    EXPECT_EQ(v.subtree(e).size(), 1 + model_size(b.kind));
    // The ground under the building really is there: the model's floor is 0.07 m into it.
    EXPECT_GT(ground_height(v.state(), b.x, b.z), 0.0f);
  }
  // The phase of b1 worked through: |1.7·3.2 + 2.3·(−4.6)| = 5.14.
  EXPECT_NEAR(v.world().get<BuildingVisual>(root("b1"))->phase, 5.14f, 1e-5f);
  // A second frame over an unchanged state must leave the number of entities as it is.
  const std::size_t after_first = v.world().entity_count();
  v.frame();
  EXPECT_EQ(v.world().entity_count(), after_first) << "nothing changes, nothing is built";
}

TEST_F(SyncTest, ChangesOfPlaceOrKindReplaceTheModelButATurnDoesNot) {
  struct Case {
    const char* what;
    std::function<void(BuildingState&)> change;
    bool replaced;
  };
  // The limit for a move lies between 0.005 m and 0.01 m on either axis. Smaller shifts keep the
  // model; a new yaw does not count as a change at all.
  const Case cases[] = {
      {"x by 0.005 m", [](BuildingState& b) { b.x += 0.005f; }, false},
      {"z by 0.005 m", [](BuildingState& b) { b.z -= 0.005f; }, false},
      {"x by 0.01 m", [](BuildingState& b) { b.x += 0.01f; }, true},
      {"z by 0.011 m", [](BuildingState& b) { b.z -= 0.011f; }, true},
      {"kind", [](BuildingState& b) { b.kind = BuildingType::lab; }, true},
      {"yaw alone", [](BuildingState& b) { b.yaw += 1.0f; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds the models on the first pass. Later passes start from the state the last lines of the
    // loop restored.
    v.frame();
    const ecs::Entity before = root("b2");
    const std::vector<ecs::Entity> old_parts = v.subtree(before);
    const ecs::Entity b1 = root("b1"), b3 = root("b3");
    BuildingState& b = v.state().buildings[1];
    // A copy, not a reference, since b is changed in place and has to be put back.
    const BuildingState original = b;
    c.change(b);
    // A single frame both removes the old model and builds the new one, so there are three roots
    // again right after it.
    v.frame();
    EXPECT_EQ(roots(), 3u);
    const ecs::Entity after = root("b2");
    EXPECT_EQ(root("b1"), b1) << "the others keep their models";
    EXPECT_EQ(root("b3"), b3);
    if (c.replaced) {
      EXPECT_NE(after, before);
      for (ecs::Entity e : old_parts) EXPECT_FALSE(v.world().alive(e)) << "the old model goes whole";
      const BuildingVisual& bv = *v.world().get<BuildingVisual>(after);
      EXPECT_EQ(bv.kind, static_cast<u8>(b.kind));
      EXPECT_EQ(bv.x, b.x);
      // Sized by the new kind: after the change to a lab the model has 15 parts instead of the
      // smelter's 36.
      EXPECT_EQ(v.subtree(after).size(), 1 + model_size(b.kind));
    } else {
      EXPECT_EQ(after, before);
      for (ecs::Entity e : old_parts) EXPECT_TRUE(v.world().alive(e));
      // The visual keeps the yaw it was made with, which shows that the turn was not taken over.
      EXPECT_EQ(v.world().get<BuildingVisual>(after)->yaw, original.yaw) << "turned as it was spawned";
    }
    b = original;
    // After a replaced case this frame replaces the model once more, so the next pass has to look
    // its entities up again.
    v.frame();  // back where it was for the next case
  }
}

TEST_F(SyncTest, ALoadRemovesEveryModelThenRebuildsThemTheNextFrame) {
  v.frame();
  // What the world holds without any model: the total less three roots and the parts of generator,
  // smelter and cosmodrome.
  const std::size_t baseline_without_models = v.world().entity_count() - 3 - 27 - 36 - 18;
  std::vector<ecs::Entity> old;
  for (const char* id : {"b1", "b2", "b3"}) {
    const auto s = v.subtree(root(id));
    old.insert(old.end(), s.begin(), s.end());
  }
  // The loaded state has other buildings under the same ids.
  v.state().buildings = {building("b1", BuildingType::storage, 1.5f, 1.5f),
                         building("b2", BuildingType::smelter, -6.5f, 2.5f, 2.0f)};
  // The raised generation is what tells the sync of a load. b2 has the same id, kind and place as
  // before, so by comparison alone its model would have stayed; the reset must remove it too.
  v.world().resource<WorldReset>()->generation += 1;
  v.frame();
  EXPECT_EQ(roots(), 0u) << "the frame that sees the load only removes";
  for (ecs::Entity e : old) EXPECT_FALSE(v.world().alive(e));
  EXPECT_EQ(v.world().entity_count(), baseline_without_models);
  v.frame();
  ASSERT_EQ(roots(), 2u);
  EXPECT_EQ(v.world().get<BuildingVisual>(root("b1"))->kind, static_cast<u8>(BuildingType::storage));
  // Two roots, 27 parts for the storage and 36 for the smelter.
  EXPECT_EQ(v.world().entity_count(), baseline_without_models + 2 + 27 + 36) << "nothing left over";
  // The rebuilt markers name the same ids, so the animation finds them without any bookkeeping.
  std::size_t b2_slots = 0;
  // The comparison adds 1 for each ingot slot of b2 and 0 for others. More than 8 would mean that
  // slots of the old model survived.
  ecs::Query<const IngotSlot>(v.world(), 0).each([&](const IngotSlot& s) { b2_slots += s.building == "b2"; });
  EXPECT_EQ(b2_slots, 8u);
}

TEST_F(SyncTest, RemovingBuildingsRemovesTheirModels) {
  v.frame();
  const std::size_t with_all = v.world().entity_count();
  v.state().buildings.erase(v.state().buildings.begin());  // b1, a generator
  v.frame();
  EXPECT_EQ(roots(), 2u);
  EXPECT_TRUE(v.named("Building:b1").empty());
  // One root and the generator's 27 parts are gone.
  EXPECT_EQ(v.world().entity_count(), with_all - 1 - 27);
  v.state().buildings.clear();
  v.frame();
  EXPECT_EQ(roots(), 0u);
  const std::size_t empty = v.world().entity_count();
  v.frame();
  EXPECT_EQ(v.world().entity_count(), empty) << "no buildings, no visuals: nothing to do";
}

TEST_F(SyncTest, ABuildingOffTheGridSitsJustBelowZero) {
  v.state().buildings = {building("b9", BuildingType::storage, 500.0f, 0.5f)};
  v.frame();
  // At x = 500 the ground height is 0, so only the 0.07 m by which models are sunk remains.
  EXPECT_EQ(v.world().get<BuildingVisual>(root("b9"))->base_y, -0.07f);
}

// Through the whole shell: placing, saving, loading.
TEST(BuildingSyncInTheShell, PlacementSpawnsOneRootAndALoadRebuildsWithoutOrphans) {
  testing::Shell sh(true);
  // Plenty of everything, so that the cost of the two generators cannot stop their placement.
  for (u32& n : sh.state().inventory.counts) n = 500;
  const auto named = [&](const std::string& name) {
    std::vector<ecs::Entity> out;
    ecs::Query<ecs::Entity, const ecs::Name>(sh.app.world(), 0).each([&](ecs::Entity e, const ecs::Name& n) {
      if (n.value == name) out.push_back(e);
    });
    return out;
  };
  const float x = sh.state().player.x + 5.0f, z = sh.state().player.z + 5.0f;
  sh.act({act::PlaceAt{static_cast<u8>(BuildingType::generator), x, z, 0, 0, 255}});
  // If the placement is refused, the first toast is printed as the reason.
  ASSERT_EQ(sh.state().buildings.size(), 1u) << (sh.toasts().empty() ? "" : sh.toasts()[0].text);
  const std::string id = sh.state().buildings[0].id;
  std::vector<ecs::Entity> roots = named("Building:" + id);
  ASSERT_EQ(roots.size(), 1u) << "the model appears in the frame of the placement";
  const ecs::Entity first = roots[0];
  std::vector<ecs::Entity> first_model = {first};
  // The list grows while it is walked, so it ends up holding the root and everything under it. It
  // is indexed because push_back may move the elements and break iterators.
  for (std::size_t i = 0; i < first_model.size(); ++i)
    for (ecs::Entity c : sh.app.world().children_of(first_model[i])) first_model.push_back(c);
  // The root and the generator's 27 parts.
  EXPECT_EQ(first_model.size(), 28u);

  // The save holds one building. The second is placed after it, so the load has something to take
  // away.
  sh.act({act::SaveBot{}});
  sh.act({act::PlaceAt{static_cast<u8>(BuildingType::generator), x - 6.0f, z, 0, 0, 255}});
  ASSERT_EQ(sh.state().buildings.size(), 2u);
  EXPECT_EQ(sh.app.world().query<const BuildingVisual>().count(), 2u);

  sh.act({act::LoadBot{}});
  ASSERT_EQ(sh.state().buildings.size(), 1u);
  // The state already has its building back while the models are all gone; they return one frame
  // later.
  EXPECT_EQ(sh.app.world().query<const BuildingVisual>().count(), 0u) << "the load's frame removes them all";
  for (ecs::Entity e : first_model) EXPECT_FALSE(sh.app.world().alive(e));
  // An empty turn, just to run the frame that rebuilds.
  sh.act({});
  roots = named("Building:" + id);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(sh.app.world().query<const BuildingVisual>().count(), 1u);
  // Each model ends in exactly one status light, so a second one could only come from a model that
  // was not fully removed.
  EXPECT_EQ(sh.app.world().query<const BuildingLight>().count(), 1u) << "no part of the old models is left";
}

}  // namespace
}  // namespace korvan::app
