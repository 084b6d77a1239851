/*
 * Answers for the untouched blocks of one voxel grid while running the costly height noise at most
 * once per column. The constructor takes bounds and level function from the grid, and base reads
 * through the cache that level fills. Lookups therefore write to the object, and threads sharing
 * one need a lock.
 */
#include "voxel/terrain_columns.h"

namespace korvan {
namespace {

// Zero cannot mark an unsampled column, since it is a real level.
constexpr u8 kUnsampled = 255;  // above every grid's highest level (143)

struct GridShape {
  i32 min_xz, max_xz, max_y;
  u32 (*level)(u32 seed, i32 x, i32 z);
};

GridShape shape(VoxelGrid grid) {
  switch (grid) {
    case VoxelGrid::metre: return {-64, 63, -1, surface_level_v1};
    case VoxelGrid::third: return {-192, 191, 71, surface_level_v3};
    case VoxelGrid::sixth: break;
  }
  return {kGridMinXZ, kGridMaxXZ, kGridMaxY, surface_level};
}

}  // namespace

TerrainColumns::TerrainColumns(u32 seed, VoxelGrid grid) : seed_(seed), grid_(grid) {
  const GridShape g = shape(grid);
  surface_ = g.level;
  min_xz_ = g.min_xz;
  max_xz_ = g.max_xz;
  max_y_ = g.max_y;
  const auto side = static_cast<std::size_t>(max_xz_ - min_xz_ + 1);
  levels_.assign(side * side, kUnsampled);
}

u32 TerrainColumns::level(i32 x, i32 z) {
  // This must precede the indexing, which assumes offsets from 0 to side - 1.
  if (x < min_xz_ || x > max_xz_ || z < min_xz_ || z > max_xz_) return 0;
  const auto side = static_cast<std::size_t>(max_xz_ - min_xz_ + 1);
  u8& cached = levels_[static_cast<std::size_t>(x - min_xz_) * side + static_cast<std::size_t>(z - min_xz_)];
  if (cached == kUnsampled) cached = static_cast<u8>(surface_(seed_, x, z));
  return cached;
}

BlockKind TerrainColumns::base(i32 x, i32 y, i32 z) {
  if (x < min_xz_ || x > max_xz_ || z < min_xz_ || z > max_xz_ || y < 0 || (max_y_ >= 0 && y > max_y_))
    return BlockKind::air;
  return block_in_column(grid_, static_cast<i32>(level(x, z)), y);
}

}  // namespace korvan
