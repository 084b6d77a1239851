// Resources of the voxel terrain that start-up inserts before the terrain's own systems exist. The terrain
// owns what they mean; start-up only gives them their first values.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "shared/voxel_cell.h"

namespace korvan::app {

// Chunks whose meshes must be rebuilt. Starts with a full rebuild so that the first frame meshes all.
struct VoxelDirty {
  std::set<std::pair<std::int32_t, std::int32_t>> chunks;  // (cx, cz)
  bool full_rebuild = true;
};

// The voxel under the camera ray, written once per frame. While `block` is 255 the ray hit nothing and
// the fields before it carry no meaning.
struct AimState {
  std::int32_t x = 0, y = 0, z = 0;
  std::array<float, 3> normal{};  // outward normal of the face the ray entered through
  float distance = 0;             // metres along the ray
  std::uint8_t block = 255;       // BlockKind code; 255 when nothing was hit
  std::array<float, 3> origin{};  // the camera's world position
  std::array<float, 3> dir{};     // the unit view direction
  bool in_reach = false;          // hit, near the player's eye, and the player not driving
};

// Where a block would go: the aimed voxel's neighbour across the face the ray entered through.
inline VoxelCell cell_in_front(const AimState& aim) {
  return {aim.x + static_cast<std::int32_t>(std::lround(aim.normal[0])),
          aim.y + static_cast<std::int32_t>(std::lround(aim.normal[1])),
          aim.z + static_cast<std::int32_t>(std::lround(aim.normal[2]))};
}

struct BlockGhost {
  std::int32_t x = 0, y = 0, z = 0;
  std::uint8_t reason = 255;  // 255: allowed
  std::uint8_t block = 0;
  bool active = false;
  bool valid = false;
};

}  // namespace korvan::app
