// Markers of the scene's camera and sun. The scene spawns both once at start-up; the visuals move the
// camera every frame and the aim casts its ray from it.
#pragma once

namespace korvan::app {

struct MainCamera {};
struct SunLight {};

}  // namespace korvan::app
