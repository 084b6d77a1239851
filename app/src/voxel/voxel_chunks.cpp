#include "voxel/voxel_chunks.h"

namespace korvan::app {

void mark_voxel_dirty(VoxelDirty& dirty, i32 x, i32 z) {
  if (x < -kWorldHalfColumns || x >= kWorldHalfColumns || z < -kWorldHalfColumns || z >= kWorldHalfColumns) return;
  const i32 cx = (x + kWorldHalfColumns) / kChunkColumns, cz = (z + kWorldHalfColumns) / kChunkColumns;
  dirty.chunks.insert({cx, cz});
  const i32 lx = x + kWorldHalfColumns - kChunkColumns * cx, lz = z + kWorldHalfColumns - kChunkColumns * cz;
  if (lx == 0) dirty.chunks.insert({cx - 1, cz});
  else if (lx == kChunkColumns - 1) dirty.chunks.insert({cx + 1, cz});
  if (lz == 0) dirty.chunks.insert({cx, cz - 1});
  else if (lz == kChunkColumns - 1) dirty.chunks.insert({cx, cz + 1});
}

}  // namespace korvan::app
