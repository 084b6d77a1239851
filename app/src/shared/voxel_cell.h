// A voxel cell on the 1/6 m grid, as (x, y, z) indices.
#pragma once

#include <cstdint>
#include <tuple>

namespace korvan::app {

using VoxelCell = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

}  // namespace korvan::app
