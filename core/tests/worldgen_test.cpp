/*
 * Checks world generation from two sides: new_game for one fixed seed against exact start values,
 * and terrain, noise and node placement against bounds that must hold for a range of seeds. The
 * node tests lean on one list order, the fixed start deposits at indices 0 to 5, then the seeded
 * nodes, with the wild nodes as the tail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "content/content.h"
#include "engine/new_game.h"
#include "voxel/terrain.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr u32 kSeed = 20261221;
// Includes 0 and the largest u32, so both ends of the seed range are exercised.
constexpr u32 kSeeds[] = {0, 1, 7, 42, 20261221, 123456789, 4294967295u};

TEST(NewGame, SameSeedSameWorld) {
  EXPECT_EQ(new_game(kSeed), new_game(kSeed));
  // Only the nodes are compared, since the states would differ by their stored seed anyway.
  EXPECT_NE(new_game(kSeed).nodes, new_game(kSeed + 1).nodes);
}

TEST(NewGame, NodeListOrder) {
  GameState s = new_game(kSeed);
  const char* first[] = {"iron-a", "stone-a", "copper-a", "coal-a", "stone-b", "iron-b", "iron-1"};
  ASSERT_GT(s.nodes.size(), std::size(first));
  for (std::size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(s.nodes[i].id, first[i]);

  std::vector<ResourceNodeState> wild = wild_nodes(kSeed);
  ASSERT_FALSE(wild.empty());
  // Must stop the test on failure: the next line steps back wild.size() entries from the end.
  ASSERT_GE(s.nodes.size(), wild.size());
  EXPECT_TRUE(std::equal(wild.begin(), wild.end(), s.nodes.end() - static_cast<long>(wild.size())));
  // With the tail matched above, this proves the wild nodes form one unbroken block at the end.
  for (std::size_t i = 0; i + wild.size() < s.nodes.size(); ++i) EXPECT_FALSE(is_wild(s.nodes[i])) << i;
}

TEST(NewGame, StartDepositsFromTheTable) {
  auto nodes = seeded_nodes(kSeed);
  for (std::size_t i = 0; i < 6; ++i) {
    const StartDeposit& d = start_deposits()[i];
    EXPECT_EQ(nodes[i].x, d.x);
    EXPECT_EQ(nodes[i].remaining, d.amount);
    EXPECT_EQ(nodes[i].max, d.amount);
    EXPECT_EQ(nodes[i].radius, ore_def(d.kind).radius);
    // Pins the variant by list position: 7932 for the first deposit, 15851 for the second, 47527
    // for the sixth.
    EXPECT_EQ(nodes[i].variant, 7919 * i + 7932);
  }
}

TEST(NewGame, InitialState) {
  GameState s = new_game(kSeed);
  EXPECT_EQ(s.version, 7u);
  EXPECT_EQ(s.seed, kSeed);
  EXPECT_EQ(s.player.x, 0.0f);
  EXPECT_EQ(s.player.y, static_cast<float>(surface_level(kSeed, 0, 0)) * kVoxelSize);
  EXPECT_EQ(s.player.y, ground_height(s, 0.0f, 0.0f));
  EXPECT_EQ(s.player.facing, std::numbers::pi_v<float>);
  EXPECT_TRUE(s.player.grounded);
  EXPECT_EQ(s.camera, (CameraState{0.0f, 0.37f, 10.4f}));
  EXPECT_TRUE(inventory_is_empty(s.inventory));
  EXPECT_EQ(s.next_building_id, 1u);
  EXPECT_EQ(s.next_conveyor_id, 1u);
  EXPECT_EQ(s.research, default_research_state());
  EXPECT_FALSE(s.vehicle.has_value());
}

TEST(WorldGen, IsWild) {
  struct Case {
    const char* id;
    bool wild;
  };
  // The prefix is case-sensitive and includes the dash, with nothing required after it.
  const Case cases[] = {{"wild", false},   {"wild-", true}, {"wild-iron-1", true}, {"wildx", false},
                        {"iron-1", false}, {"", false},     {"Wild-iron", false}};
  for (const Case& c : cases) EXPECT_EQ(is_wild(ResourceNodeState{.id = c.id}), c.wild) << c.id;
}

TEST(Terrain, PlateauAndSeaFloorForEverySeed) {
  for (u32 seed : kSeeds) {
    EXPECT_NEAR(terrain_height(0, 0, seed), 3.4, 0.08) << seed;
    // Sixteen steps of pi/8 go once round the circle of radius 60.
    for (int k = 0; k < 16; ++k) {
      double a = k * std::numbers::pi / 8;
      double h = terrain_height(60 * std::cos(a), 60 * std::sin(a), seed);
      EXPECT_NEAR(h, -5.2, 1e-12) << seed;
      // The float version must hit the floor exactly, while the double one above may be off by
      // 1e-12.
      EXPECT_EQ(terrain_height_f32(60.0f * std::cos(float(a)), 60.0f * std::sin(float(a)), seed), -5.2f);
    }
  }
}

TEST(Terrain, NoiseStaysInUnitRange) {
  for (u32 seed : kSeeds)
    for (double x = -200; x < 200; x += 13.7) {
      // Samples run from (-200, 140) to about (197, -138), so both coordinates take negative
      // values.
      double v = value_noise(x, -x * 0.7, seed, 4);
      EXPECT_GE(v, 0.0);
      EXPECT_LE(v, 1.0);
    }
}

TEST(WorldGen, NodesLieInTheirRings) {
  for (u32 seed : kSeeds) {
    auto seeded = seeded_nodes(seed);
    // Skips the six start deposits, which come from a table.
    for (std::size_t i = 6; i < seeded.size(); ++i) {
      double d = std::hypot(double(seeded[i].x), double(seeded[i].z));
      // The 1e-5 slack absorbs rounding in the stored coordinates.
      EXPECT_GE(d, 13.2 - 1e-5) << seeded[i].id;
      EXPECT_LE(d, 37.7 + 1e-5) << seeded[i].id;
      const OreDef& ore = ore_def(seeded[i].kind);
      EXPECT_GE(seeded[i].max, ore.min_amount);
      EXPECT_LE(seeded[i].max, ore.max_amount);
    }
    for (const ResourceNodeState& n : wild_nodes(seed)) {
      double d = std::hypot(double(n.x), double(n.z));
      EXPECT_GE(d, 41.2 - 1e-5) << n.id;
      EXPECT_LE(d, 43.6 + 1e-5) << n.id;
      double table_angle = 0;
      for (const WildDeposit& w : wild_deposits())
        if (w.id == n.id) table_angle = w.angle;
      // remainder folds the difference into -pi to pi, so 3.1 against -3.1 counts as about -0.08,
      // not 6.2.
      double off = std::remainder(std::atan2(double(n.z), double(n.x)) - table_angle, 2 * std::numbers::pi);
      EXPECT_LE(std::fabs(off), 0.35 + 1e-5) << n.id;
    }
  }
}

TEST(WorldGen, SeededIdsCountWithinTheirKind) {
  auto nodes = seeded_nodes(kSeed);
  std::size_t iron = 0;
  for (std::size_t i = 6; i < nodes.size(); ++i)
    if (nodes[i].kind == OreKind::iron_ore) {
      // The number counts iron nodes only, so other kinds in between leave no gaps.
      EXPECT_EQ(nodes[i].id, "iron-" + std::to_string(++iron));
    }
  EXPECT_LE(iron, 8u);
}

}  // namespace
}  // namespace korvan
