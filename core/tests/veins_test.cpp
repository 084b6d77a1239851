#include <gtest/gtest.h>

#include "automation/veins.h"

namespace korvan {
namespace {

ResourceNodeState node(std::string id, float x, float z, u32 remaining = 4) {
  return ResourceNodeState{.id = std::move(id), .x = x, .z = z, .remaining = remaining, .max = 4, .radius = 1.0f};
}

BuildingState building(std::string id, BuildingType kind, float x, float z) {
  return BuildingState{.id = std::move(id), .kind = kind, .x = x, .z = z};
}

TEST(Veins, NearestCandidateWithinReach) {
  const std::vector<ResourceNodeState> nodes = {node("a", 7.0f, 0.0f), node("b", 0.0f, 6.0f), node("c", 7.01f, 0.0f)};
  EXPECT_EQ(nearest_free_vein(nodes, {}, 0.0f, 0.0f), 1u);
  EXPECT_EQ(nearest_free_vein(nodes, {false, true}, 0.0f, 0.0f), 0u);                  // exactly 7 m is in reach
  EXPECT_EQ(nearest_free_vein(nodes, {true, true, false}, 0.0f, 0.0f), std::nullopt);  // 7.01 m is not
}

TEST(Veins, WhatIsNeverACandidate) {
  struct Case {
    ResourceNodeState n;
    bool taken;
  };
  const Case cases[] = {
      {node("iron-1", 1.0f, 0.0f, 0), false},  // exhausted
      {node("iron-1", 1.0f, 0.0f), true},      // taken
      {node("wild-iron-1", 1.0f, 0.0f), false},
      {node("wild-", 1.0f, 0.0f), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nearest_free_vein(std::vector{c.n}, {c.taken}, 0.0f, 0.0f), std::nullopt) << c.n.id;
  // "wild" is shorter than the prefix and is an ordinary deposit.
  EXPECT_EQ(nearest_free_vein(std::vector{node("wild", 1.0f, 0.0f)}, {}, 0.0f, 0.0f), 0u);
}

TEST(Veins, EqualDistanceGoesToTheSmallerId) {
  // (3, 4) and (4, -3) are both exactly 5 m from the origin.
  struct Case {
    const char* first;
    const char* second;
    std::size_t winner;
  };
  const Case cases[] = {
      {"iron-b", "iron-a", 1},
      {"iron-a", "iron-b", 0},
      {"iron-1", "iron", 1},     // a prefix is smaller
      {"iron-10", "iron-9", 0},  // byte order, not number order
  };
  for (const Case& c : cases) {
    const std::vector<ResourceNodeState> nodes = {node(c.first, 3.0f, 4.0f), node(c.second, 4.0f, -3.0f)};
    EXPECT_EQ(nearest_free_vein(nodes, {}, 0.0f, 0.0f), c.winner) << c.first << " " << c.second;
  }
  // A nearer node wins over a smaller id.
  const std::vector<ResourceNodeState> nodes = {node("b", 3.0f, 4.0f), node("a", 5.01f, 0.0f)};
  EXPECT_EQ(nearest_free_vein(nodes, {}, 0.0f, 0.0f), 0u);
}

TEST(Veins, EarlierMinerWinsAContestedVein) {
  GameState s;
  s.nodes = {node("iron-a", 0.0f, 0.0f), node("iron-b", 0.0f, 6.0f)};
  s.buildings = {
      building("b1", BuildingType::auto_miner, 3.0f, 0.0f), building("b2", BuildingType::generator, 0.0f, -3.0f),
      building("b3", BuildingType::auto_miner, -3.0f, 0.0f), building("b4", BuildingType::auto_miner, -3.0f, -0.5f)};
  const std::vector<VeinIndex> veins = assign_miner_veins(s);
  ASSERT_EQ(veins.size(), 4u);
  EXPECT_EQ(veins[0], 0u);            // both b1 and b3 are 3 m from iron-a
  EXPECT_EQ(veins[1], std::nullopt);  // not a miner
  EXPECT_EQ(veins[2], 1u);            // the next free vein, 6.7 m away
  EXPECT_EQ(veins[3], std::nullopt);  // nothing left within 7 m

  EXPECT_EQ(assigned_vein(s, "b3"), &s.nodes[1]);
  EXPECT_EQ(assigned_vein(s, "b4"), nullptr);
  EXPECT_EQ(assigned_vein(s, "b2"), nullptr);  // a generator has no vein
  EXPECT_EQ(assigned_vein(s, "b9"), nullptr);

  // A new miner beside them finds nothing free; once iron-a runs out, b1 moves on.
  EXPECT_EQ(free_vein_near(s, 0.0f, 3.0f), std::nullopt);
  s.buildings.erase(s.buildings.begin() + 2);
  EXPECT_EQ(free_vein_near(s, 0.0f, 3.0f), 1u);
  s.nodes[0].remaining = 0;
  EXPECT_EQ(assign_miner_veins(s)[0], 1u);
}

}  // namespace
}  // namespace korvan
