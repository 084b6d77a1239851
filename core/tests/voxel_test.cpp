#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <span>

#include "engine/new_game.h"
#include "voxel/terrain_columns.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr u32 kSeed = 20261221;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A new game with the player standing at the origin, on an untouched plateau.
class Voxel : public ::testing::Test {
 protected:
  GameState s = new_game(kSeed);
  i32 level = static_cast<i32>(surface_level(kSeed, 0, 0));  // first air row at the origin
  u8 dig(i32 x, i32 y, i32 z) { return validate_dig(s, x, y, z); }
  u8 place(BlockKind b, i32 x, i32 y, i32 z) { return validate_block_placement(s, b, x, y, z); }
};

constexpr u8 err(BlockEditError e) { return code(e); }

TEST_F(Voxel, ColumnLayers) {
  EXPECT_EQ(base_block(kSeed, 0, level, 0), BlockKind::air);
  EXPECT_EQ(base_block(kSeed, 0, level - 1, 0), BlockKind::grass);
  for (i32 y = level - 19; y <= level - 2; ++y) EXPECT_EQ(base_block(kSeed, 0, y, 0), BlockKind::dirt) << y;
  EXPECT_EQ(base_block(kSeed, 0, level - 20, 0), BlockKind::stone);
  EXPECT_EQ(base_block(kSeed, 0, -1, 0), BlockKind::air);
  EXPECT_EQ(base_block(kSeed, 384, 0, 0), BlockKind::air);
  EXPECT_EQ(surface_level(kSeed, -385, 0), 0u);
  // Deep sea floor: below zero height the level clamps to 0, so the column is all air.
  EXPECT_EQ(surface_level(kSeed, 383, 383), 0u);
}

TEST_F(Voxel, EditsStayCanonical) {
  // Grass dug and dirt put back: an edit of dirt remains, since the untouched block was grass.
  set_voxel(s, 0, level - 1, 0, BlockKind::air);
  set_voxel(s, 0, level - 1, 0, BlockKind::dirt);
  ASSERT_EQ(s.voxel_edits.size(), 1u);
  EXPECT_EQ(s.voxel_edits[0], (VoxelEdit{0, level - 1, 0, BlockKind::dirt}));
  // Dirt dug and put back leaves no edit at all.
  set_voxel(s, 0, level - 2, 0, BlockKind::air);
  EXPECT_EQ(s.voxel_edits.size(), 2u);
  set_voxel(s, 0, level - 2, 0, BlockKind::dirt);
  EXPECT_EQ(s.voxel_edits.size(), 1u);
  EXPECT_EQ(voxel_at(s, 0, level - 2, 0), BlockKind::dirt);

  // Inserted in (x, y, z) order whatever the order of the calls.
  set_voxel(s, 1, 30, 0, BlockKind::stone);
  set_voxel(s, -1, 30, 5, BlockKind::stone);
  set_voxel(s, 0, 30, -1, BlockKind::stone);
  set_voxel(s, 0, 30, -2, BlockKind::stone);
  for (std::size_t i = 1; i < s.voxel_edits.size(); ++i) {
    const VoxelEdit &a = s.voxel_edits[i - 1], &b = s.voxel_edits[i];
    EXPECT_TRUE(std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z));
  }
  EXPECT_EQ(voxel_at(s, 0, 30, -2), BlockKind::stone);
}

TEST_F(Voxel, EveryRefusalCode) {
  s.inventory[ResourceId::soil] = 1;
  EXPECT_EQ(dig(0, 0, 0), err(BlockEditError::BelowFloor));
  EXPECT_EQ(dig(0, -5, 0), err(BlockEditError::BelowFloor));
  EXPECT_EQ(dig(0, 1, 0), kAllowed);  // row 1 is within reach straight below
  EXPECT_EQ(dig(0, 144, 0), err(BlockEditError::OutOfWorld));
  EXPECT_EQ(dig(384, 10, 0), err(BlockEditError::OutOfWorld));
  EXPECT_EQ(dig(0, level - 1, 60), err(BlockEditError::OutOfReach));
  EXPECT_EQ(dig(0, level + 2, 0), err(BlockEditError::NothingToDig));
  EXPECT_EQ(place(BlockKind::dirt, 0, level - 1, 6), err(BlockEditError::CellOccupied));
  EXPECT_EQ(place(BlockKind::grass, 0, level, 6), err(BlockEditError::NotPlaceable));
  EXPECT_EQ(place(BlockKind::air, 0, level, 6), err(BlockEditError::NotPlaceable));
  EXPECT_EQ(place(BlockKind::dirt, 0, level + 4, 6), err(BlockEditError::NoSupport));
  EXPECT_EQ(place(BlockKind::stone, 0, level, 6), err(BlockEditError::NoMaterial));
  EXPECT_EQ(place(BlockKind::dirt, 0, level, 0), err(BlockEditError::BlocksPlayer));
  EXPECT_EQ(place(BlockKind::dirt, 0, level, 6), kAllowed);

  // Near objects: a building, a deposit with ore left, the rover.
  s.buildings.push_back(BuildingState{.id = "b1", .kind = BuildingType::generator, .x = 0.0f, .z = 2.0f});
  EXPECT_EQ(dig(0, level - 1, 6), err(BlockEditError::NearObject));  // 1.08 m from a generator (2.1 clearance)
  s.buildings.clear();
  const ResourceNodeState& iron = s.nodes[0];  // iron-a at (-3.9, -4.4), radius 1.05
  i32 nx = static_cast<i32>(std::floor(iron.x * 6)), nz = static_cast<i32>(std::floor(iron.z * 6));
  s.player.x = iron.x;
  s.player.z = iron.z + 2.0f;
  EXPECT_EQ(dig(nx, 30, nz), err(BlockEditError::NearObject));
  s.nodes[0].remaining = 0;  // exhausted deposits no longer count
  EXPECT_NE(dig(nx, 30, nz), err(BlockEditError::NearObject));
  s.player.x = s.player.z = 0.0f;
  s.vehicle = VehicleState{.x = 0.0f, .z = 2.0f};
  EXPECT_EQ(dig(0, level - 1, 6), err(BlockEditError::NearObject));
}

TEST_F(Voxel, BodyBoxEdge) {
  s.inventory[ResourceId::soil] = 1;
  // The voxel's near face at x = 3/6 = 0.5 m is beyond the 0.42 m half-width.
  EXPECT_EQ(place(BlockKind::dirt, 3, level, 0), kAllowed);
  EXPECT_EQ(place(BlockKind::dirt, 2, level, 0), err(BlockEditError::BlocksPlayer));
  EXPECT_EQ(place(BlockKind::dirt, -4, level, 0), kAllowed);  // far face at -0.5 m
}

TEST_F(Voxel, DigAndPlaceEvents) {
  auto grass = dig_block(s, 0, level - 1, 6);
  ASSERT_TRUE(grass.ok());
  ASSERT_EQ(grass.events.size(), 1u);
  EXPECT_EQ(std::get<ev::BlockDug>(grass.events[0]),
            (ev::BlockDug{ResourceId::soil, BlockKind::grass, 0, level - 1, 6, 1}));
  EXPECT_EQ(s.inventory[ResourceId::soil], 1u);
  EXPECT_EQ(s.stats.gathered[ResourceId::soil], 1u);

  ASSERT_EQ(voxel_at(s, 0, 0, 0), BlockKind::stone);  // the bottom row of the plateau column
  set_voxel(s, 0, 1, 0, BlockKind::stone);
  auto stone = dig_block(s, 0, 1, 0);
  ASSERT_TRUE(stone.ok());
  EXPECT_EQ(std::get<ev::BlockDug>(stone.events[0]), (ev::BlockDug{std::nullopt, BlockKind::stone, 0, 1, 0, 0}));
  EXPECT_EQ(s.inventory[ResourceId::stone], 0u);  // stone from the terrain gives nothing

  auto put = place_block(s, BlockKind::dirt, 0, level - 1, 6);
  ASSERT_TRUE(put.ok());
  EXPECT_EQ(std::get<ev::BlockPlaced>(put.events[0]), (ev::BlockPlaced{BlockKind::dirt, 0, level - 1, 6}));
  EXPECT_EQ(s.inventory[ResourceId::soil], 0u);

  GameState before = s;
  auto refused = place_block(s, BlockKind::dirt, 0, level, 6);
  EXPECT_EQ(refused.error, BlockEditError::NoMaterial);
  EXPECT_TRUE(refused.events.empty());
  EXPECT_EQ(s, before);
  EXPECT_EQ(dig_block(s, 0, level + 3, 0).error, BlockEditError::NothingToDig);
}

TEST_F(Voxel, GroundHeight) {
  EXPECT_EQ(ground_height(s, 0.05f, 0.05f), static_cast<float>(level) * kVoxelSize);
  EXPECT_EQ(ground_height(s, kNaN, 0.0f), 0.0f);
  EXPECT_EQ(ground_height(s, 0.0f, kInf), 0.0f);
  EXPECT_EQ(ground_height(s, 64.0f, 0.0f), 0.0f);  // x index 384: outside the grid
  EXPECT_EQ(ground_height(s, 1e30f, 0.0f), 0.0f);
  set_voxel(s, 0, 60, 0, BlockKind::stone);
  EXPECT_EQ(ground_height(s, 0.05f, 0.05f), 61.0f * kVoxelSize);
  for (i32 y = 1; y <= kGridMaxY; ++y) set_voxel(s, 0, y, 0, BlockKind::air);
  EXPECT_EQ(ground_height(s, 0.05f, 0.05f), kVoxelSize);  // row 0 cannot be dug
}

// The column as the rule states it: the top non-air voxel from row 143 down.
float column_walk_height(const GameState& s, float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return 0.0f;
  const float fx = std::floor(x / kVoxelSize), fz = std::floor(z / kVoxelSize);
  if (std::fabs(fx) > 1e6f || std::fabs(fz) > 1e6f) return 0.0f;
  const i32 cx = static_cast<i32>(fx), cz = static_cast<i32>(fz);
  for (i32 y = kGridMaxY; y >= 0; --y)
    if (voxel_at(s, cx, y, cz) != BlockKind::air) return static_cast<float>(y + 1) * kVoxelSize;
  return 0.0f;
}

TEST_F(Voxel, GroundHeightAgreesWithTheColumnWalk) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<i32> col(-6, 6), row(0, kGridMaxY);
  std::uniform_int_distribution<int> block(0, 3);
  for (int i = 0; i < 3000; ++i) set_voxel(s, col(rng), row(rng), col(rng), static_cast<BlockKind>(block(rng)));
  // Dig one column bare to the bottom and another down to row 1.
  for (i32 y = 0; y <= kGridMaxY; ++y) {
    set_voxel(s, 2, y, 2, BlockKind::air);
    if (y > 0) set_voxel(s, -3, y, 1, BlockKind::air);
  }
  std::uniform_real_distribution<float> pos(-1.2f, 1.2f);
  for (int i = 0; i < 2000; ++i) {
    const float x = pos(rng), z = pos(rng);
    ASSERT_EQ(ground_height(s, x, z), column_walk_height(s, x, z)) << x << ", " << z;
  }
  EXPECT_EQ(ground_height(s, 2.5f * kVoxelSize, 2.5f * kVoxelSize), 0.0f);
  EXPECT_EQ(ground_height(s, -2.5f * kVoxelSize, 1.5f * kVoxelSize), kVoxelSize);
}

TEST_F(Voxel, RayFromAboveEntersTheTopFace) {
  VoxelHit hit = raycast_voxels(s, {0.01f, 30.0f, 0.01f}, {0.0f, -1.0f, 0.0f}, 100.0f);
  ASSERT_TRUE(hit.hit());
  EXPECT_EQ((std::array<i32, 3>{hit.x, hit.y, hit.z}), (std::array<i32, 3>{0, level - 1, 0}));
  EXPECT_EQ(hit.normal, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(hit.block, code(BlockKind::grass));
  EXPECT_NEAR(hit.distance, 30.0 - level / 6.0, 1e-4);
}

TEST_F(Voxel, RayStopsOnTheFirstSolidVoxel) {
  // Two stones in a row in front of the eye: the nearer one is hit, through its +z face.
  const float eye_y = s.player.y + 1.2f;
  const i32 ey = static_cast<i32>(std::floor(eye_y * 6));
  set_voxel(s, 0, ey, -12, BlockKind::stone);
  set_voxel(s, 0, ey, -18, BlockKind::stone);
  VoxelHit hit = raycast_voxels(s, {0.05f, eye_y, 0.05f}, {0.0f, 0.0f, -1.0f}, 6.5f);
  ASSERT_TRUE(hit.hit());
  EXPECT_EQ(hit.z, -12);
  EXPECT_EQ(hit.normal, (std::array<float, 3>{0, 0, 1}));
  EXPECT_NEAR(hit.distance, 0.05 + 11.0 / 6.0, 1e-5);
  // Beyond the maximum distance nothing is hit.
  EXPECT_FALSE(raycast_voxels(s, {0.05f, eye_y, 0.05f}, {0.0f, 0.0f, -1.0f}, 1.5f).hit());
  // Sideways entry reports the x face.
  set_voxel(s, 6, ey, 0, BlockKind::stone);
  VoxelHit side = raycast_voxels(s, {0.05f, eye_y, 0.05f}, {1.0f, 0.0f, 0.0f}, 6.5f);
  ASSERT_TRUE(side.hit());
  EXPECT_EQ(side.normal, (std::array<float, 3>{-1, 0, 0}));
}

TEST_F(Voxel, RayStartingInsideSolid) {
  VoxelHit hit = raycast_voxels(s, {0.05f, 1.0f, 0.05f}, {0.2f, -1.0f, 0.1f}, 5.0f);
  ASSERT_TRUE(hit.hit());
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.normal, (std::array<float, 3>{0, 1, 0}));  // dominant axis y, pointing down
}

TEST_F(Voxel, RayNothingCases) {
  const std::array<float, 3> eye{0.0f, 5.0f, 0.0f}, down{0.0f, -1.0f, 0.0f};
  EXPECT_FALSE(raycast_voxels(s, eye, {0, 0, 0}, 6.5f).hit());
  EXPECT_FALSE(raycast_voxels(s, eye, down, 0.0f).hit());
  EXPECT_FALSE(raycast_voxels(s, eye, down, -1.0f).hit());
  EXPECT_FALSE(raycast_voxels(s, eye, down, kInf).hit());
  EXPECT_FALSE(raycast_voxels(s, {kNaN, 5, 0}, down, 6.5f).hit());
  EXPECT_FALSE(raycast_voxels(s, eye, {0, kInf, 0}, 6.5f).hit());
  EXPECT_FALSE(raycast_voxels(s, eye, {0, 1e-20f, 0}, 6.5f).hit());
  EXPECT_FALSE(raycast_voxels(s, {1e30f, 5, 0}, down, 6.5f).hit());
  EXPECT_FALSE(raycast_voxels(s, eye, {0, 1, 0}, 100.0f).hit());  // straight up into the open sky
  EXPECT_EQ(raycast_voxels(s, eye, {0, 0, 0}, 6.5f).block, kAllowed);
}

TEST(BlockCost, ByKind) {
  EXPECT_FALSE(block_cost(BlockKind::air));
  EXPECT_FALSE(block_cost(BlockKind::grass));
  EXPECT_EQ(block_cost(BlockKind::dirt), inventory_of({{ResourceId::soil, 1}}));
  EXPECT_EQ(block_cost(BlockKind::stone), inventory_of({{ResourceId::stone, 1}}));
}

TEST(LegacyGrids, LayersAndBounds) {
  const u32 seed = kSeed;
  // Version 1: 1 m voxels, 3 dirt layers.
  i32 l1 = 0;
  while (base_block_v1(seed, 0, l1, 0) != BlockKind::air) ++l1;
  ASSERT_GE(l1, 1);
  EXPECT_EQ(base_block_v1(seed, 0, l1 - 1, 0), BlockKind::grass);
  EXPECT_EQ(base_block_v1(seed, 64, 0, 0), BlockKind::air);
  // Version 3: 1/3 m voxels, 9 dirt layers.
  i32 l3 = static_cast<i32>(surface_level_v3(seed, 0, 0));
  EXPECT_EQ(base_block_v3(seed, 0, l3 - 1, 0), BlockKind::grass);
  EXPECT_EQ(base_block_v3(seed, 0, l3 - 10, 0), BlockKind::dirt);
  EXPECT_EQ(base_block_v3(seed, 0, l3 - 11, 0), l3 >= 11 ? BlockKind::stone : BlockKind::air);
  EXPECT_EQ(base_block_v3(seed, 192, 0, 0), BlockKind::air);
  EXPECT_EQ(base_block_v3(seed, 0, 72, 0), BlockKind::air);
}

// A column filled at once, run by run: stone, the grid's dirt rows (18 on the game's grid), grass in the top
// solid row, air above; row for row as block_in_column reads it.
TEST(ColumnFill, EachGridRunByRun) {
  struct Case {
    VoxelGrid grid;
    i32 level, stone_rows, dirt_rows;
  };
  const Case cases[] = {
      {VoxelGrid::sixth, 30, 11, 18}, {VoxelGrid::sixth, 143, 124, 18}, {VoxelGrid::sixth, 20, 1, 18},
      {VoxelGrid::sixth, 19, 0, 18},  {VoxelGrid::sixth, 5, 0, 4},      {VoxelGrid::sixth, 1, 0, 0},
      {VoxelGrid::sixth, 0, 0, 0},    {VoxelGrid::third, 30, 20, 9},    {VoxelGrid::metre, 10, 6, 3},
      {VoxelGrid::metre, 2, 0, 1},
  };
  for (const Case& c : cases) {
    std::array<BlockKind, kGridMaxY + 1> rows;
    rows.fill(BlockKind::stone);
    fill_column(c.grid, c.level, rows);
    for (i32 y = 0; y <= kGridMaxY; ++y) {
      const BlockKind want = y < c.stone_rows                 ? BlockKind::stone
                             : y < c.stone_rows + c.dirt_rows ? BlockKind::dirt
                             : y < c.level                    ? BlockKind::grass
                                                              : BlockKind::air;
      ASSERT_EQ(rows[static_cast<std::size_t>(y)], want) << c.level << " row " << y;
      ASSERT_EQ(block_in_column(c.grid, c.level, y), want) << c.level << " row " << y;
    }
  }
  // A span shorter than the column is filled to its end and no further.
  constexpr BlockKind kKept = static_cast<BlockKind>(200);
  std::array<BlockKind, 6> rows;
  rows.fill(kKept);
  fill_column(VoxelGrid::sixth, 30, std::span(rows).first(4));
  EXPECT_EQ(rows, (std::array{BlockKind::stone, BlockKind::stone, BlockKind::stone, BlockKind::stone, kKept, kKept}));
}

// The sampled-once terrain of each grid is the grid's terrain, voxel for voxel, up to and
// past every edge of the grid.
TEST(TerrainColumns, EachGridAsItsBaseBlock) {
  struct Grid {
    VoxelGrid grid;
    i32 edge, top;
    BlockKind (*base)(u32, i32, i32, i32);
    u32 (*level)(u32, i32, i32);
  };
  const Grid grids[] = {{VoxelGrid::metre, 64, 24, base_block_v1, surface_level_v1},
                        {VoxelGrid::third, 192, 72, base_block_v3, surface_level_v3},
                        {VoxelGrid::sixth, 384, 144, base_block, surface_level}};
  for (const u32 seed : {kSeed, 0u}) {
    for (const Grid& g : grids) {
      TerrainColumns columns(seed, g.grid);
      for (i32 x = -g.edge - 2; x <= g.edge + 1; x += 13)
        for (i32 z : {-g.edge - 1, -g.edge, -3, 0, 5, g.edge - 1, g.edge}) {
          ASSERT_EQ(columns.level(x, z), g.level(seed, x, z)) << x << "," << z;
          for (i32 y = -1; y <= g.top + 1; ++y)
            ASSERT_EQ(columns.base(x, y, z), g.base(seed, x, y, z)) << x << "," << y << "," << z;
        }
    }
  }
}

}  // namespace
}  // namespace korvan
