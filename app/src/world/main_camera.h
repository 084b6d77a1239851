// The marker of the scene's one 3D camera. The world spawns it at start-up and sets its fog, the
// third-person camera moves it every frame, and the voxel aim casts its ray from it.
#pragma once

namespace korvan::app {

struct MainCamera {};

}  // namespace korvan::app
