// Markers of the scene's camera, sun and terrain. The scene spawns the camera and the sun once at
// start-up; the visuals move the camera every frame and the aim casts its ray from it.
#pragma once

#include <cstdint>

namespace korvan::app {

struct MainCamera {};
struct SunLight {};

// The entity that shows one terrain chunk's mesh; one per chunk, never despawned.
struct VoxelChunk {
  std::int32_t cx = 0, cz = 0;
};

}  // namespace korvan::app
