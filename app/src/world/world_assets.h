// Start-up of the 3D world: the shared meshes and materials (declared in world/assets.h) and the
// backdrop built from them.
#pragma once

#include "ecs/ecs.h"
#include "world/assets.h"

namespace korvan::app {

// Start-up, second in the chain, after Game exists: builds the meshes and materials with the renderer
// of the RenderContext, spawns the sky, the bodies in it, the ocean and the motes, and inserts Meshes3d,
// then Mats. Without a renderer (the headless shell of the tests) every handle stays empty: the
// entities are still spawned, nothing is drawn.
void setup_world(ecs::World& world);

}  // namespace korvan::app
