// Start-up of the 3D scene's shared meshes and materials (declared in shared/assets.h).
#pragma once

#include "ecs/ecs.h"
#include "shared/assets.h"

namespace korvan::app {

// Start-up, second in the chain: builds the meshes and materials with the renderer of the
// RenderContext and inserts Meshes3d, then Mats. Without a renderer (the headless shell of the tests)
// both are inserted with empty handles: entities are still spawned, nothing is drawn.
void setup_world(ecs::World& world);

}  // namespace korvan::app
