#pragma once
// How many objects Filament's engine holds, counted in its own component stores, for tests and benchmarks
// that check what the scene keeps alive there. Each store is dense, so a component made for a probe entity
// takes the instance one past the count; the probe is destroyed again.
#include <cstddef>

namespace filament {
class Engine;
}

namespace korvan::render {

struct FilamentCounts {
  size_t renderables = 0;  // renderable components, the scene's and any other's (the HUD's)
  size_t primitives = 0;   // their primitives: each holds a render primitive of the backend
  size_t transforms = 0;   // transform components
  size_t lights = 0;       // light components
};

FilamentCounts count_filament_objects(filament::Engine& engine);

}  // namespace korvan::render
