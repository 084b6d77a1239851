// Where the game's camera shows a world point in a captured picture: the camera's world matrix and field
// of view, noted every frame by a system of the test's app. The camera is a root entity, so its own
// transform is this frame's place, even while it shakes.
#pragma once

#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "world/main_camera.h"

namespace korvan::app::testing {

struct Lens {
  glm::mat4 camera{1.0f};
  float fov = 0;
  // In pixels; none behind the camera or off the frame.
  std::optional<glm::vec2> on_screen(glm::vec3 p, glm::vec2 size) const {
    const glm::vec3 v = glm::vec3(glm::inverse(camera) * glm::vec4(p, 1));
    if (v.z >= 0) return std::nullopt;
    const float f = 1.0f / std::tan(fov / 2);
    const glm::vec2 ndc(v.x / -v.z * f * size.y / size.x, v.y / -v.z * f);
    const glm::vec2 px((ndc.x + 1) / 2 * size.x, (1 - ndc.y) / 2 * size.y);
    if (px.x < 2 || px.y < 2 || px.x > size.x - 3 || px.y > size.y - 3) return std::nullopt;
    return px;
  }
};

// The camera the frame is drawn from, noted every frame after the game has placed it.
inline void note_lens(ecs::App& app, Lens& lens) {
  app.add_systems(
      ecs::Stage::Update, "lens",
      ecs::system("lens",
                  [&lens](ecs::Query<const ecs::Transform, const render::Camera3d, ecs::With<MainCamera>> cams) {
                    if (const auto c = cams.single()) {
                      lens.camera = std::get<0>(*c).matrix();
                      lens.fov = std::get<1>(*c).fov_y;
                    }
                  }));
}

}  // namespace korvan::app::testing
