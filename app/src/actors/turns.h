// The few rotations the models are described in: a turn about one axis, and the X·Y·Z orientations that
// random looks draw three angles for.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace korvan::app {

inline glm::quat turn_x(float angle) { return glm::angleAxis(angle, glm::vec3(1, 0, 0)); }
inline glm::quat turn_y(float angle) { return glm::angleAxis(angle, glm::vec3(0, 1, 0)); }
inline glm::quat turn_z(float angle) { return glm::angleAxis(angle, glm::vec3(0, 0, 1)); }

// Rx(a)·Ry(b)·Rz(c), normalised.
inline glm::quat euler_xyz(float a, float b, float c) { return glm::normalize(turn_x(a) * turn_y(b) * turn_z(c)); }

}  // namespace korvan::app
