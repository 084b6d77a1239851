// What moves on the belts: the scrolling chevrons, and the item cubes placed along each tile by their
// progress, coloured by their resource, matched to the belts by list index, riding on their segment.
#include "factory/belt_items.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "actors/turns.h"
#include "engine/new_game.h"
#include "factory/conveyor_sync.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using R = ResourceId;
using testing::VisualScene;

// Runs the belt systems over small hand-written belt lists and reads back the cubes and chevrons
// they keep. Tests change the state, run a frame and compare entities with positions worked out by
// hand. A cube stands for an index in a belt's list and not for a particular item, so removing an
// item changes what the remaining cubes show. Cubes take their height from the segment, which
// stays where it was built until a load, so the ground's height and the belt's can part.
ConveyorState belt(std::string id, i32 tx, i32 tz, Dir dir, std::vector<BeltItem> items = {}) {
  return ConveyorState{std::move(id), tx, tz, dir, std::move(items)};
}

// The fixed seed gives the same terrain on each run. The belts go straight into the state, so no
// placement rule or cost applies to them.
GameState with(std::vector<ConveyorState> belts) {
  GameState s = new_game(20261221);
  s.conveyors = std::move(belts);
  return s;
}

// Both conveyor systems, as the game runs them.
struct Belts : VisualScene {
  explicit Belts(std::vector<ConveyorState> belts)
      : VisualScene(with(std::move(belts)), ecs::system<sync_conveyors>(), ecs::system<update_belt_visuals>()) {
    // A zero-length frame lays segments and cubes without advancing time, so tests begin with both
    // in place at elapsed 0.
    frame(0.0f);
  }
  // The name holds the belt's id and the list index, so this finds whichever cube shows that place
  // in the list.
  ecs::Entity item(std::string_view conveyor, int index) {
    return single(fmt::format("BeltItem:{}#{}", conveyor, index));
  }
  float segment_y(std::string_view id) { return transform(single(fmt::format("Conveyor:{}", id))).translation.y; }
  // Measured afresh at the tile centre on each call, so after digging it differs from the
  // segment's height, which dates from when it was built.
  float ground(const ConveyorState& c) {
    return ground_height(state(), static_cast<float>(c.tx) + 0.5f, static_cast<float>(c.tz) + 0.5f);
  }
};

// Progress 0 is the entry edge of the plate, 0.43 m behind the tile centre; 1 the exit, 0.43 m ahead.
TEST(BeltItems, SitAlongTheirTileByProgress) {
  struct Case {
    Dir dir;
    float progress;
    float x, z;  // from the tile's corner (tx, tz)
  };
  // Along the belt the offset is 0.5 + (progress − 0.5) × 0.86, or its mirror image when the belt
  // runs to −x or −z. North runs to −z, so progress 0 gives 0.5 + 0.43 = 0.93 and progress 1 gives
  // 0.07.
  const Case cases[] = {
      {Dir::north, 0.0f, 0.5f, 0.93f}, {Dir::north, 0.5f, 0.5f, 0.5f}, {Dir::north, 1.0f, 0.5f, 0.07f},
      {Dir::east, 0.0f, 0.07f, 0.5f},  {Dir::east, 0.5f, 0.5f, 0.5f},  {Dir::east, 1.0f, 0.93f, 0.5f},
      {Dir::south, 0.0f, 0.5f, 0.07f}, {Dir::south, 0.5f, 0.5f, 0.5f}, {Dir::south, 1.0f, 0.5f, 0.93f},
      {Dir::west, 0.0f, 0.93f, 0.5f},  {Dir::west, 0.5f, 0.5f, 0.5f},  {Dir::west, 1.0f, 0.07f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dir " << static_cast<int>(c.dir) << " progress " << c.progress);
    // A negative tile shows that offsets count from the lower corner: an east belt at progress 0
    // puts the cube at x = −3 + 0.07 = −2.93.
    Belts d({belt("c7", -3, 5, c.dir, {{R::coal, c.progress}})});
    d.frame();
    const ecs::Transform& t = d.transform(d.item("c7", 0));
    EXPECT_NEAR(t.translation.x, -3.0f + c.x, 1e-5f);
    EXPECT_NEAR(t.translation.z, 5.0f + c.z, 1e-5f);
    // 0.195 is the segment's 0.035 above the ground plus the 0.16 a cube rides above its segment.
    EXPECT_NEAR(t.translation.y, d.ground(d.state().conveyors[0]) + 0.195f, 1e-5f);
  }
}

TEST(BeltItems, FourItemsOnAnEastBelt) {
  const i32 tx = 4, tz = -7;
  Belts d({belt("c1", tx, tz, Dir::east,
                {{R::iron_ore, 1.0f}, {R::copper_ore, 0.75f}, {R::coal, 0.5f}, {R::stone, 0.25f}})});
  // Half a second gives the cubes a turn to compare: 0.5 × 0.15 = 0.075 rad for the first. The
  // absolute dot product below is needed because q and −q are the same rotation.
  d.frame(0.5f);
  // For example, progress 0.75 gives 0.5 + 0.25 × 0.86 = 0.715.
  const float xs[] = {0.93f, 0.715f, 0.5f, 0.285f};
  const float h = d.ground(d.state().conveyors[0]);
  const Mats& m = d.mats();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ecs::Entity e = d.item("c1", i);
    ASSERT_FALSE(e.is_null());
    const ecs::Transform& t = d.transform(e);
    EXPECT_NEAR(t.translation.x, tx + xs[i], 1e-5f);
    EXPECT_NEAR(t.translation.z, tz + 0.5f, 1e-6f);
    EXPECT_NEAR(t.translation.y, h + 0.195f, 1e-5f);
    EXPECT_EQ(t.scale, glm::vec3(0.22f));
    // All turn at 0.15 rad/s, each later item of a belt 0.35 rad further.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation, turn_y(d.elapsed() * 0.15f + 0.35f * i))), 1.0f, 1e-6f);
    // Indexing by i works because the belt lists its resources in the order of their codes, 0 to
    // 3.
    EXPECT_EQ(d.material(e), m.items[i].get()) << "the resource's own material";
    EXPECT_EQ(d.mesh(e), d.meshes().cube.get());
    EXPECT_EQ(d.get<BeltItemVisual>(e).index, static_cast<std::uint64_t>(i));
    EXPECT_TRUE(d.shown(e));
  }
}

TEST(BeltItems, ChevronsScrollInStep) {
  Belts d({belt("c1", 0, -5, Dir::north), belt("c2", 1, -5, Dir::west)});
  d.frame(0.0f);  // t = 0: the four chevrons a quarter period apart, index 2 at the middle
  // Keyed by belt and index, so the order in which the query visits the chevrons does not matter.
  std::map<std::pair<std::string, std::uint64_t>, float> x;
  d.world().query<const BeltChevron, const ecs::Transform>().each([&](const BeltChevron& c, const ecs::Transform& t) {
    x[{c.conveyor, c.index}] = t.translation.x;
  });
  ASSERT_EQ(x.size(), 8u);
  // Spaced 0.18 apart over a 0.72 m period from −0.36. The values are in the segment's own frame,
  // so the north and the west belt share them.
  const float at_start[] = {-0.36f, -0.18f, 0.0f, 0.18f};
  for (const char* id : {"c1", "c2"})
    for (std::uint64_t i = 0; i < 4; ++i) EXPECT_NEAR((x[{id, i}]), at_start[i], 1e-6f) << id << " " << i;
  // At 0.72 m/s index 0 moves 0.54 m in 0.75 s, from −0.36 to 0.18, without reaching the end.
  d.frame(0.75f);
  d.world().query<const BeltChevron, const ecs::Transform>().each([&](const BeltChevron& c, const ecs::Transform& t) {
    if (c.index == 0) {
      EXPECT_NEAR(t.translation.x, 0.18f, 1e-6f) << c.conveyor;
    }
    EXPECT_EQ(t.translation.y, 0.075f);
  });
  // Index 1 starts a quarter period in, and 0.25 + 1.75 = 2 whole periods, which is the start
  // again.
  EXPECT_NEAR(chevron_x(1.75f, 1), -0.36f, 1e-5f) << "past the end it jumps back to the start";
}

TEST(BeltItems, AnItemLeavingDropsTheLastCubeAndTheRestMoveUp) {
  Belts d({belt("c1", 2, 2, Dir::south, {{R::iron_ore, 0.9f}, {R::coal, 0.6f}, {R::stone, 0.3f}})});
  d.frame();
  // Taken before the removal, to tell a cube that was kept from one spawned anew under the same
  // name.
  const ecs::Entity first = d.item("c1", 0), last = d.item("c1", 2);
  auto& items = d.state().conveyors[0].items;
  items.erase(items.begin());
  d.frame();
  EXPECT_EQ(d.count<BeltItemVisual>(), 2u) << "in the same frame";
  // The cube of the highest index goes, although it was the first item that left.
  EXPECT_FALSE(d.world().alive(last));
  EXPECT_EQ(d.item("c1", 0), first) << "index 0 now shows the coal";
  EXPECT_EQ(d.material(first), d.mats().items[static_cast<int>(R::coal)].get());
  // The cube takes over the coal's progress as well: 0.1 past the middle is 0.086 m further south,
  // which is +z.
  EXPECT_NEAR(d.transform(first).translation.z, 2.5f + (0.6f - 0.5f) * 0.86f, 1e-5f);
}

TEST(BeltItems, AnEmptyStateTakesEveryCubeAndLeavesTheChevrons) {
  // Only the item system runs: the segments stay although their tiles are gone.
  GameState s =
      with({belt("c1", 0, -5, Dir::north, {{R::coal, 0.5f}}), belt("c2", 1, -5, Dir::east, {{R::stone, 0.1f}})});
  VisualScene d(s, ecs::system<update_belt_visuals>());
  // The segment system does not run here, so the segments are spawned by hand. The flush below
  // applies these commands, so that the next frame finds them.
  ecs::Commands commands = d.commands();
  for (const ConveyorState& c : s.conveyors)
    commands.spawn(ConveyorVisual{c.id, c.tx, c.tz, c.dir}, ecs::Transform{}).with_children([&](ecs::ChildSpawner& p) {
      spawn_conveyor_segment(p, d.meshes(), d.mats(), c);
    });
  d.flush();
  d.frame(0.3f);
  EXPECT_EQ(d.count<BeltItemVisual>(), 2u);
  std::vector<glm::vec3> before;
  d.world().query<const BeltChevron, const ecs::Transform>().each(
      [&](const BeltChevron&, const ecs::Transform& t) { before.push_back(t.translation); });
  d.state().conveyors.clear();
  d.frame(0.2f);
  EXPECT_EQ(d.count<BeltItemVisual>(), 0u);
  std::vector<glm::vec3> after;
  d.world().query<const BeltChevron, const ecs::Transform>().each(
      [&](const BeltChevron&, const ecs::Transform& t) { after.push_back(t.translation); });
  // With no belts in the state the scroll stands still too; 0.2 s would otherwise have shifted
  // each chevron by 0.144 m or wrapped it round.
  EXPECT_EQ(after, before);
}

TEST(BeltItems, TakeTheirResourcesMaterial) {
  Belts d({belt("c1", 0, 6, Dir::east, {{R::circuit, 0.2f}, {static_cast<ResourceId>(42), 0.7f}})});
  d.frame();
  const Mats& m = d.mats();
  EXPECT_EQ(d.material(d.item("c1", 0)), m.items[static_cast<int>(R::circuit)].get());
  EXPECT_EQ(d.material(d.item("c1", 1)), m.spark_stone.get()) << "a code outside the item table";
  // Changed in place, with the same id and index, so the existing cube has to be recoloured and
  // not only coloured when spawned.
  d.state().conveyors[0].items[0].resource = R::gear;
  d.frame();
  EXPECT_EQ(d.material(d.item("c1", 0)), m.items[static_cast<int>(R::gear)].get());
}

// Items ride on their belt: digging the ground away under it leaves them where the belt still stands.
TEST(BeltItems, DiggingUnderABeltLeavesItsItemsOnIt) {
  Belts d({belt("c1", 3, -2, Dir::south, {{R::iron_ore, 0.5f}})});
  const ecs::Entity item = d.item("c1", 0);
  ASSERT_FALSE(item.is_null());
  // Taken from the segment, not from the ground, as the reference for all the checks that follow.
  const float on_belt = d.segment_y("c1") + 0.16f;
  EXPECT_NEAR(d.transform(item).translation.y, on_belt, 1e-6f) << "the frame it was laid, before its segment stood";
  d.frame();
  EXPECT_NEAR(d.transform(item).translation.y, on_belt, 1e-6f);

  // Six voxels make a metre: tile 3 begins at voxel 18, and +3 reaches its middle, 21 / 6 = 3.5 m.
  const i32 cx = 3 * 6 + 3, cz = -2 * 6 + 3;  // the voxel column under the tile centre
  const i32 top = *top_solid_row(d.state(), cx, cz);
  for (i32 y = top; y > top - 4; --y) set_voxel(d.state(), cx, y, cz, BlockKind::air);
  // Makes sure the dig really lowered the ground by over half a metre; otherwise the checks below
  // would pass without proving anything.
  ASSERT_LT(ground_height(d.state(), 3.5f, -1.5f) + 0.195f, on_belt - 0.5f);
  d.frames(3);
  EXPECT_NEAR(d.transform(item).translation.y, on_belt, 1e-6f);
  EXPECT_NEAR(d.segment_y("c1") + 0.16f, on_belt, 1e-6f);
}

// After a load the belts are rebuilt on the loaded ground, and their items follow them there.
TEST(BeltItems, AfterALoadItemsRideTheRebuiltBelt) {
  Belts d({belt("c1", 3, -2, Dir::south, {{R::iron_ore, 0.5f}})});
  const i32 cx = 3 * 6 + 3, cz = -2 * 6 + 3;
  const i32 top = *top_solid_row(d.state(), cx, cz);
  for (i32 y = top; y > top - 4; --y) set_voxel(d.state(), cx, y, cz, BlockKind::air);
  // A changed generation is how the belt system learns of a load; digging alone would leave the
  // segment at its old height.
  d.world().resource<WorldReset>()->generation = 1;
  // Two frames are needed: the first takes the old segments away, the second builds them on the
  // present ground.
  d.frames(2);
  const float ground = d.ground(d.state().conveyors[0]);
  EXPECT_NEAR(d.segment_y("c1"), ground + 0.035f, 1e-6f);
  EXPECT_NEAR(d.transform(d.item("c1", 0)).translation.y, ground + 0.195f, 1e-6f);
}

}  // namespace
}  // namespace korvan::app
