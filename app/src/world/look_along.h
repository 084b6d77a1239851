// The orientation that looks along a direction with +Y up: the camera's start and its every frame.
#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace korvan::app {

// The rotation whose forward axis (−Z) points along d, with +Y as up. A zero-length d keeps −Z forward;
// a d straight up or down, where +Y gives no right-hand side, takes +X as right.
inline glm::quat look_along(glm::vec3 d) {
  const float len = glm::length(d);
  const glm::vec3 forward = len > 0.0f ? d / len : glm::vec3(0, 0, -1);
  const glm::vec3 back = -forward;
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), back);
  const float right_len = glm::length(right);
  right = right_len > 1e-12f ? right / right_len : glm::vec3(1, 0, 0);
  const glm::vec3 up = glm::cross(back, right);
  return glm::quat_cast(glm::mat3(right, up, back));
}

}  // namespace korvan::app
