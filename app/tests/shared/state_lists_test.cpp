// The state lists' picks and texts.
#include "shared/state_lists.h"

#include <gtest/gtest.h>

#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// Feeds hand-made buildings, nodes, belts and voxel cells to the list functions and compares the
// exact ids or text lines that come back, so order counts as well as content. Inputs differ by one
// detail, such as progress 0.99 beside 1.0, to show which condition decides.
BuildingState b(std::string id, BuildingType k, bool launched = false, float progress = 0) {
  BuildingState s;
  s.id = std::move(id);
  s.kind = k;
  s.launch_started = launched;
  s.progress = progress;
  return s;
}

template <class T>
std::vector<std::string> ids(const Refs<T>& refs) {
  std::vector<std::string> out;
  for (const T& v : refs) out.push_back(v.id);
  return out;
}

TEST(StateLists, Filters) {
  using BT = BuildingType;
  // b4 is launched but at 0.99 and b6 is at 1.0 but not launched, so b5 alone meets both
  // conditions for a launched cosmodrome.
  const std::vector<BuildingState> bs = {b("b1", BT::lab),
                                         b("b2", BT::storage),
                                         b("b3", BT::lab),
                                         b("b4", BT::cosmodrome, true, 0.99f),
                                         b("b5", BT::cosmodrome, true, 1.0f),
                                         b("b6", BT::cosmodrome, false, 1.0f)};
  EXPECT_EQ(ids(collect_labs(bs)), (std::vector<std::string>{"b1", "b3"}));
  EXPECT_EQ(ids(collect_storages(bs)), (std::vector<std::string>{"b2"}));
  EXPECT_EQ(ids(collect_launched_cosmodromes(bs)), (std::vector<std::string>{"b5"}));
  EXPECT_TRUE(collect_storages({}).empty());

  std::vector<ResourceNodeState> nodes(3);
  nodes[0].id = "iron-a";
  nodes[1].id = "wild-iron-1";
  // Shares its first four letters with wild-iron-1 but has no hyphen after them, so a match on
  // those letters alone would pick it too.
  nodes[2].id = "wildish";
  EXPECT_EQ(ids(collect_wild_nodes(nodes)), (std::vector<std::string>{"wild-iron-1"}));

  EXPECT_TRUE(failed_shot_names({{"a.png", true, true}, {"b.png", true, true}}).empty());
  // One false flag of either kind is enough to list a name: a.png has the second false, c.png the
  // first.
  EXPECT_EQ(failed_shot_names({{"a.png", true, false}, {"b.png", true, true}, {"c.png", false, true}}),
            (std::vector<std::string>{"a.png", "c.png"}));
}

TEST(StateLists, Texts) {
  Inventory inv;
  inv[ResourceId::coal] = 3;
  EXPECT_EQ(item_stack_texts({ResourceId::coal, ResourceId::iron_ore}, inv), (std::vector<std::string>{"Уголь ×3"}));
  // The items' full names, in the order asked for rather than the items' own order.
  inv[ResourceId::iron_ingot] = 5;
  inv[ResourceId::iron_plate] = 12;
  inv[ResourceId::circuit] = 1;
  EXPECT_EQ(
      item_stack_texts({ResourceId::circuit, ResourceId::iron_plate, ResourceId::copper_wire, ResourceId::iron_ingot,
                        ResourceId::coal},
                       inv),
      (std::vector<std::string>{"Электронная схема ×1", "Железная пластина ×12", "Железный слиток ×5", "Уголь ×3"}));

  ConveyorState full;
  full.tx = -2;
  full.tz = 5;
  full.items = {{ResourceId::iron_ore, 0.5f}, {ResourceId::coal, 0.25f}};
  EXPECT_EQ(belt_content_lines({ConveyorState{}, full}), (std::vector<std::string>{"(-2,5):iron_ore@0.50/coal@0.25"}));

  ResourceNodeState n;
  n.id = "wild-iron-1";
  n.x = 41.234f;
  n.z = -3.5f;
  n.remaining = 200;
  n.max = 240;
  // Differs from n in its id alone, so its missing line shows that the id decides.
  ResourceNodeState tame = n;
  tame.id = "iron-a";
  EXPECT_EQ(wild_node_lines({tame, n}), (std::vector<std::string>{"wild-iron-1 (41.23,-3.50) r=240 осталось 200/240"}));
}

TEST(StateLists, EffectiveEditsDropCellsLikeTheTerrain) {
  const u32 seed = 20261221;
  std::map<VoxelCell, BlockKind> cells;
  // A cell high in the sky is air already: digging it changes nothing.
  cells[{0, 140, 0}] = BlockKind::air;
  cells[{0, 140, 1}] = BlockKind::stone;
  // Picks a kind unlike the terrain's own at this cell, so the edit is a real change whatever the
  // seed generates there: air becomes dirt, anything else becomes air.
  cells[{-3, 0, 2}] = base_block(seed, -3, 0, 2) == BlockKind::air ? BlockKind::dirt : BlockKind::air;
  const auto edits = effective_voxel_edits(std::move(cells), seed);
  ASSERT_EQ(base_block(seed, 0, 140, 0), BlockKind::air);
  // Ends the test on a wrong count, since the lines below index edits[0] and edits[1].
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].x, -3);
  EXPECT_EQ(edits[1], (VoxelEdit{0, 140, 1, BlockKind::stone}));
}

}  // namespace
}  // namespace korvan::app
