// The chunk grid the terrain is drawn in: 8 × 8 chunks of 96 × 96 voxel columns, all 144 layers each.
#pragma once

#include "engine/model/ids.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

inline constexpr i32 kWorldHalfColumns = 384;  // columns run from −384 to 383 on both axes
inline constexpr i32 kChunkColumns = 96;
inline constexpr i32 kChunksPerSide = 8;  // chunk coordinates 0 to 7 on both axes
inline constexpr i32 kChunkCount = kChunksPerSide * kChunksPerSide;

// The entity that shows one terrain chunk's mesh; one per chunk, never despawned.
struct VoxelChunk {
  i32 cx = 0, cz = 0;
};

// Marks the chunk holding voxel column (x, z) for remeshing, and the edge-adjacent chunk when the column
// lies on a chunk border (that neighbour culls its faces against this column). Columns outside the
// world mark nothing; a neighbour beyond the grid's edge is marked all the same and meshes empty.
void mark_voxel_dirty(VoxelDirty& dirty, i32 x, i32 z);

}  // namespace korvan::app
