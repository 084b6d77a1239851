// The voxel world: terrain computed from the seed, plus the sorted list of edits.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

inline constexpr float kVoxelSize = 1.0f / 6.0f;  // 0.16666667
inline constexpr i32 kGridMinXZ = -384, kGridMaxXZ = 383;
inline constexpr i32 kGridMaxY = 143;

enum class BlockEditError : u8 {
  OutOfWorld = 0,
  OutOfReach = 1,
  NothingToDig = 2,
  CellOccupied = 3,
  NoSupport = 4,
  NotPlaceable = 5,
  NoMaterial = 6,
  NearObject = 7,
  BlocksPlayer = 8,
  BelowFloor = 9,
};

struct VoxelHit {
  i32 x = 0, y = 0, z = 0;
  std::array<float, 3> normal{0, 0, 0};  // face the ray entered through
  float distance = 0;
  u8 block = kAllowed;  // a BlockKind code, or 255 when nothing was hit
  bool hit() const { return block != kAllowed; }
  friend bool operator==(const VoxelHit&, const VoxelHit&) = default;
};

bool voxel_in_grid(i32 x, i32 y, i32 z);
// Level of the untouched column: the first air row (0 outside the grid).
u32 surface_level(u32 seed, i32 x, i32 z);
BlockKind base_block(u32 seed, i32 x, i32 y, i32 z);
BlockKind voxel_at(const GameState& s, i32 x, i32 y, i32 z);
// Keeps voxel_edits sorted and canonical. Only for voxels inside the grid.
void set_voxel(GameState& s, i32 x, i32 y, i32 z, BlockKind block);
// Row of the highest solid voxel of column (cx, cz); none outside the grid or for an all-air column.
std::optional<i32> top_solid_row(const GameState& s, i32 cx, i32 cz);
float ground_height(const GameState& s, float x, float z);
VoxelHit raycast_voxels(const GameState& s, std::array<float, 3> origin, std::array<float, 3> direction,
                        float max_distance);

// Error code, or 255 when allowed.
u8 check_block_edit(const GameState& s, i32 x, i32 y, i32 z);
u8 validate_block_placement(const GameState& s, BlockKind block, i32 x, i32 y, i32 z);
u8 validate_dig(const GameState& s, i32 x, i32 y, i32 z);

Outcome<BlockEditError> place_block(GameState& s, BlockKind block, i32 x, i32 y, i32 z);
Outcome<BlockEditError> dig_block(GameState& s, i32 x, i32 y, i32 z);

// None for air and grass; 1 soil for dirt; 1 stone for stone.
std::optional<Inventory> block_cost(BlockKind block);

// The voxel grids terrain edits have been saved on: 1 m (save versions 1 to 3), 1/3 m (4 and
// 5) and 1/6 m, the grid of the game.
enum class VoxelGrid : u8 { metre, third, sixth };

// The untouched column of the grid whose surface level (first air row) is `level`: grass in the
// top solid row, dirt below it (18 rows on the game's grid, 9 and 3 on the old ones), stone
// further down, air from the level up. Its block in row y:
BlockKind block_in_column(VoxelGrid grid, i32 level, i32 y);
// The same column, every row of the span from row 0 up:
void fill_column(VoxelGrid grid, i32 level, std::span<BlockKind> rows);

// Legacy grids, only for reading old saves.
BlockKind base_block_v1(u32 seed, i32 x, i32 y, i32 z);
BlockKind base_block_v3(u32 seed, i32 x, i32 y, i32 z);
u32 surface_level_v1(u32 seed, i32 x, i32 z);
u32 surface_level_v3(u32 seed, i32 x, i32 z);

}  // namespace korvan
