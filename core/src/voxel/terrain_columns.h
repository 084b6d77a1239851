// The untouched terrain of one voxel grid with each column's surface level sampled once. For
// work over many voxels, such as checking or upgrading the terrain edits of a save, where the
// noise behind a level costs far more than everything else.
#pragma once

#include <vector>

#include "voxel/voxel.h"

namespace korvan {

class TerrainColumns {
 public:
  TerrainColumns(u32 seed, VoxelGrid grid);

  // The grid's untouched block, equal to base_block_v1, base_block_v3 or base_block.
  BlockKind base(i32 x, i32 y, i32 z);
  // The column's surface level, equal to surface_level_v1, surface_level_v3 or surface_level.
  u32 level(i32 x, i32 z);

 private:
  u32 seed_;
  VoxelGrid grid_;
  u32 (*surface_)(u32 seed, i32 x, i32 z);
  i32 min_xz_, max_xz_, max_y_;  // max_y_ < 0: no upper bound (above the surface is air)
  std::vector<u8> levels_;       // by column, kUnsampled until first asked
};

}  // namespace korvan
