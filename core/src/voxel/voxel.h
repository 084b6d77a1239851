// The voxel world: terrain computed from the seed, plus the sorted list of edits.
#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

inline constexpr float kVoxelSize = 1.0f / 6.0f;  // 0.16666667
inline constexpr i32 kGridMinXZ = -384, kGridMaxXZ = 383;
inline constexpr i32 kGridMaxY = 143;

enum class BlockEditError : u8 {
  OutOfWorld = 0, OutOfReach = 1, NothingToDig = 2, CellOccupied = 3, NoSupport = 4,
  NotPlaceable = 5, NoMaterial = 6, NearObject = 7, BlocksPlayer = 8, BelowFloor = 9,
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

// One run of equal blocks in an untouched column, up to (not including) row `until`.
struct ColumnRun {
  BlockKind block;
  i32 until;
};

// The one rule of untouched terrain: the runs of the column of the grid whose surface level
// (first air row) is `level`, bottom to top: stone, dirt up to the grass in the top solid row
// (18 rows of dirt on the game's grid, 9 and 3 on the old ones), air from the level up.
constexpr std::array<ColumnRun, 4> column_runs(VoxelGrid grid, i32 level) {
  const i32 dirt_down_to = grid == VoxelGrid::metre ? 4 : grid == VoxelGrid::third ? 10 : 19;
  return {{{BlockKind::stone, level - dirt_down_to},
           {BlockKind::dirt, level - 1},
           {BlockKind::grass, level},
           {BlockKind::air, std::numeric_limits<i32>::max()}}};
}

// Both readings of the column below are inline and unrolled: meshing a chunk fills ten thousand
// columns, and a ray asks for a block in every cell it passes.

// Row y of that column. Asked from the top down, as most rows a ray asks about are air.
inline BlockKind block_in_column(VoxelGrid grid, i32 level, i32 y) {
  const std::array<ColumnRun, 4> runs = column_runs(grid, level);
#pragma GCC unroll 4
  for (std::size_t i = runs.size() - 1; i > 0; --i)
    if (y >= runs[i - 1].until) return runs[i].block;  // run i begins where the one below it ends
  return runs[0].block;
}

// Every row of the span, from row 0 up, as that column has it.
inline void fill_column(VoxelGrid grid, i32 level, std::span<BlockKind> rows) {
  const i32 end = static_cast<i32>(rows.size());
  i32 from = 0;
#pragma GCC unroll 4
  for (const ColumnRun& run : column_runs(grid, level)) {
    const i32 to = std::clamp(run.until, from, end);
    std::fill(rows.begin() + from, rows.begin() + to, run.block);
    from = to;
  }
}

// Legacy grids, only for reading old saves.
BlockKind base_block_v1(u32 seed, i32 x, i32 y, i32 z);
BlockKind base_block_v3(u32 seed, i32 x, i32 y, i32 z);
u32 surface_level_v1(u32 seed, i32 x, i32 z);
u32 surface_level_v3(u32 seed, i32 x, i32 z);

}  // namespace korvan
