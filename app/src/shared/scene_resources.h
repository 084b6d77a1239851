// Resources of the world scene that start-up inserts before the scene's own systems exist. The scene
// owns what they mean; start-up only gives them their first values.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace korvan::app {

// Chunks whose meshes must be rebuilt. Starts with a full rebuild so that the first frame meshes all.
struct VoxelDirty {
  std::set<std::pair<std::int32_t, std::int32_t>> chunks;  // (cx, cz)
  bool full_rebuild = true;
};

// The voxel under the camera ray, written once per frame.
struct AimState {
  std::int32_t x = 0, y = 0, z = 0;
  std::array<float, 3> normal{};  // of the face the ray entered through
  std::uint8_t block = 255;       // BlockKind code; 255 when nothing was hit
  std::array<float, 3> origin{};
  std::array<float, 3> direction{};
  bool in_reach = false;
};

struct BlockGhost {
  std::int32_t x = 0, y = 0, z = 0;
  std::uint8_t reason = 255;  // 255: allowed
  std::uint8_t block = 0;
  bool active = false;
  bool valid = false;
};

}  // namespace korvan::app
