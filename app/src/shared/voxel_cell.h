// One voxel cell by its integer coordinates, ordered as the core keeps its edits. The aim and the block
// ghost name their cells with it, and so do the state lists' edit filter and the self-play driver.
#pragma once

#include <compare>
#include <cstdint>

namespace korvan::app {

struct VoxelCell {
  std::int32_t x = 0, y = 0, z = 0;
  friend bool operator==(const VoxelCell&, const VoxelCell&) = default;
  friend auto operator<=>(const VoxelCell&, const VoxelCell&) = default;  // (x, y, z) order, as the edits keep
};

}  // namespace korvan::app
