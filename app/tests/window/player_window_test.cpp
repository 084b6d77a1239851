// The player on the start plateau as the window draws it: seen from behind by the orbit camera, with
// the aim highlight on the voxel under the crosshair. Leaves player-window.png in the test's temporary
// folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "actors/actor_components.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "shared/resources.h"
#include "support/window_capture.h"
#include "voxel/voxel.h"
#include "voxel/voxel_resources.h"
#include "world/assets.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

// Where the camera shows a world point, in pixels; none behind the camera.
std::optional<glm::vec2> on_screen(const glm::mat4& camera, float fov_y, glm::vec2 size, glm::vec3 p) {
  const glm::vec3 v = glm::vec3(glm::inverse(camera) * glm::vec4(p, 1));
  if (v.z >= 0) return std::nullopt;
  const float f = 1.0f / std::tan(fov_y / 2);
  const glm::vec2 ndc(v.x / -v.z * f * size.y / size.x, v.y / -v.z * f);
  return glm::vec2((ndc.x + 1) / 2 * size.x, (1 - ndc.y) / 2 * size.y);
}

// Pixels within `r` of `at` that pass `test`.
template <class Test>
std::size_t count_near(const render::Image& img, glm::vec2 at, int r, Test test) {
  std::size_t n = 0;
  for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
    for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) {
      if (x < 0 || y < 0 || x >= static_cast<int>(img.width) || y >= static_cast<int>(img.height)) continue;
      const uint8_t* c = img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      if (test(c[0], c[1], c[2])) ++n;
    }
  return n;
}

// Until the scene spawns its own camera and sun, the test puts stand-ins in their place, as the scene sets
// them up. The ground is the game's own terrain.
void stand_ins(ecs::Commands commands, ecs::Query<ecs::With<MainCamera>> cameras,
               ecs::Query<ecs::With<SunLight>> suns) {
  if (cameras.empty()) commands.spawn(render::Camera3d{}, MainCamera{}, ecs::Transform::from_xyz(0, 9, 10));
  if (suns.empty()) {
    const render::float4 c = render::srgb(1.0f, 0.9f, 0.78f);
    commands.spawn(
        render::DirectionalLight{{c.r, c.g, c.b}, 7200, true, 0.025f, 1.4f}, SunLight{},
        ecs::Transform{glm::vec3(-62.57545f, 89.04969f, 50.541714f), look_along({62.57545f, -89.04969f, -50.541714f})});
    const render::float4 a = render::srgb(0.52f, 0.66f, 0.95f);
    commands.insert_resource(render::AmbientLight{{a.r, a.g, a.b}, 300});
  }
}

// What the picture was drawn from: the camera, the aim and the player, noted every frame (nothing moves).
struct Seen {
  glm::mat4 camera{1.0f};
  float fov = 0;
  AimState aim;
  PlayerState player;
};

TEST(PlayerWindow, ThePlayerOnThePlateauSeenFromBehindWithTheAimHighlight) {
  Seen seen;
  const testing::WindowCapture shot = testing::capture_new_game("player-window", 1.0, [&](ecs::App& app) {
    app.add_startup(ecs::system<stand_ins>());
    app.add_systems(
        ecs::Stage::Update, "note",
        ecs::system("note",
                    [&](ecs::Res<Game> g, ecs::Res<AimState> a,
                        ecs::Query<const ecs::GlobalTransform, const render::Camera3d, ecs::With<MainCamera>> cams) {
                      if (const auto c = cams.single()) {
                        seen.camera = std::get<0>(*c).matrix;
                        seen.fov = std::get<1>(*c).fov_y;
                      }
                      seen.aim = *a;
                      seen.player = g->state.player;
                    }));
  });
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  std::printf("[ capture  ] %s\n", shot.png.c_str());
  const render::Image& captured = shot.image;
  const AimState& aim = seen.aim;
  ASSERT_NE(aim.block, 255) << "the start view aims at the plateau ahead of the player";
  ASSERT_TRUE(aim.in_reach);
  const glm::vec2 size(static_cast<float>(captured.width), static_cast<float>(captured.height));

  // The suit's white and orange between the feet and the helmet, seen from behind (backpack and all).
  const glm::vec3 feet(seen.player.x, seen.player.y, seen.player.z);
  for (float up : {0.5f, 1.3f, 1.75f}) {
    const auto at = on_screen(seen.camera, seen.fov, size, feet + glm::vec3(0, up, 0));
    ASSERT_TRUE(at);
    EXPECT_GT(count_near(captured, *at, 40, [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; }), 30u)
        << "no white suit " << up << " m above the feet";
  }
  const auto torso = on_screen(seen.camera, seen.fov, size, feet + glm::vec3(0, 1.4f, 0));
  EXPECT_GT(
      count_near(captured, *torso, 60, [](int r, int g, int b) { return r > 170 && g < 150 && b < 90 && r > g + 50; }),
      10u)
      << "no orange trim on the suit";
  // The camera looks over the right shoulder: the player stands left of the picture's centre.
  EXPECT_LT(torso->x, size.x / 2);

  // The aimed voxel lies under the crosshair, and the highlight glows there, inside the crosshair's ring.
  const glm::vec3 centre = (glm::vec3(aim.x, aim.y, aim.z) + 0.5f) / 6.0f;
  const auto mark = on_screen(seen.camera, seen.fov, size, centre);
  ASSERT_TRUE(mark);
  EXPECT_NEAR(mark->x, size.x / 2, 6);
  EXPECT_NEAR(mark->y, size.y / 2, 6);
  // Its glow is a pale cyan; the ground around it is a dark grey, and the crosshair's centre dot (the
  // middle 4 × 4 pixels) is left out.
  const auto cyan = [](int r, int g, int b) { return g > 120 && g > r + 8 && b > r + 8; };
  const glm::vec2 middle = size / 2.0f;
  EXPECT_GT(count_near(captured, middle, 8, cyan) - count_near(captured, middle, 2, cyan), 30u)
      << "no highlight on the aimed voxel";
}

}  // namespace
}  // namespace korvan::app
