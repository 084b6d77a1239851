// The scene's one camera, the sun's directional light and the ambient light, all in their full-day
// state; the day-night cycle and the third-person camera take them over from the first frame.
#pragma once

#include <glm/glm.hpp>

#include "ecs/ecs.h"

namespace korvan::app {

// The one directional light that stands for the sun.
struct SunLight {};

// Where the sun light stands: 120 m from the origin, looking at it. Its direction is fixed and is not
// the visible sun's.
inline const glm::vec3 kSunLightPosition{-62.57545f, 89.04969f, 50.541714f};
inline const glm::vec3 kCameraStart{0.0f, 9.0f, 10.0f};
inline const glm::vec3 kCameraStartLook{0.0f, -4.0f, -10.0f};  // at (0, 5, 0)

// Start-up, third in the chain: spawns "SunLight", then "MainCamera", then sets the ambient light.
void setup_camera_and_lights(ecs::Commands commands);

}  // namespace korvan::app
