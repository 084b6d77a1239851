// The backdrop as the game's window draws it, from the start position, at three moments of the day:
// noon (0 s), the middle of dusk (202.5 s) and night (230 s). Leaves backdrop-0.png, backdrop-202.5.png
// and backdrop-230.png in the test's temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "main/game_window.h"
#include "main/schedules.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "shared/resources.h"
#include "support/mode_in.h"
#include "window/testing/xvfb.h"
#include "world/backdrop.h"
#include "world/main_camera.h"
#include "world/sky.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

struct Shot {
  float game_time;
  render::Image image;
  glm::mat4 view_projection{1.0f};  // of the camera that drew it
};

// Where the camera sees world point p, in pixels from the top left.
glm::ivec2 pixel_of(const Shot& s, glm::vec3 p) {
  const glm::vec4 clip = s.view_projection * glm::vec4(p, 1.0f);
  EXPECT_GT(clip.w, 0.0f);
  const float x = (clip.x / clip.w * 0.5f + 0.5f) * float(s.image.width);
  const float y = (0.5f - clip.y / clip.w * 0.5f) * float(s.image.height);
  return {std::clamp(int(x), 2, int(s.image.width) - 3), std::clamp(int(y), 2, int(s.image.height) - 3)};
}

// The mean colour of the 5 × 5 pixels around where the camera sees world point p.
glm::vec3 seen_at(const Shot& s, glm::vec3 p) {
  const glm::ivec2 centre = pixel_of(s, p);
  const int cx = centre.x, cy = centre.y;
  glm::vec3 sum(0.0f);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const uint8_t* c = s.image.at(uint32_t(cx + dx), uint32_t(cy + dy));
      sum += glm::vec3(c[0], c[1], c[2]);
    }
  return sum / 25.0f;
}

float mean_brightness(const render::Image& img) {
  double sum = 0;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) sum += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
  return float(sum / (3.0 * double(img.width) * img.height));
}

TEST(BackdropWindow, SkySunAndOceanByDayAtDuskAndAtNight) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const fs::path dir = fs::temp_directory_path() / ("korvan-backdrop-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ecs::App app;
  build_app(app, testing::mode_in(dir), real_sources());
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  render::Renderer* renderer = game.renderer.get();

  std::array<Shot, 3> shots{Shot{0.0f}, Shot{202.5f}, Shot{230.0f}};
  std::size_t current = 0;
  std::uint64_t rendered_at_switch = 0;
  bool requested = false;
  // The game clock held at the shot's moment, after the core's step and before the day-night cycle.
  app.add_systems(ecs::Stage::Update, UpdateSet::Events, ecs::system("hold_clock", [&](ecs::ResMut<Game> g) {
                    if (current < shots.size()) g->state.time = shots[current].game_time;
                  }));
  app.add_systems(
      ecs::Stage::Update, "watch",
      ecs::system(
          "watch", [&](ecs::Res<ecs::Time> t, ecs::EventWriter<ecs::AppExit> exit,
                       ecs::Query<const ecs::GlobalTransform, const render::Camera3d, ecs::With<MainCamera>> cam) {
            if (t->elapsed > 180.0) exit.send(ecs::AppExit{2});
            if (current == shots.size()) {
              exit.send(ecs::AppExit{0});
              return;
            }
            if (requested) {
              if (renderer->capture_pending()) return;
              ++current;
              requested = false;
              rendered_at_switch = renderer->frames_rendered();
              return;
            }
            // A few frames drawn at this moment first, so that nothing of the last one lingers.
            if (renderer->frames_rendered() < rendered_at_switch + 3) return;
            const auto [at, camera] = *cam.single();
            const float aspect = float(renderer->width()) / float(renderer->height());
            shots[current].view_projection =
                glm::perspective(camera.fov_y, aspect, camera.near, camera.far) * glm::inverse(at.matrix);
            requested = renderer->request_capture([&, i = current](const render::Image& img) { shots[i].image = img; });
          }));
  ASSERT_EQ(app.run(), 0) << "the three captures were not taken within three minutes";

  const glm::vec3 sun = kSunDistance * kSunDirection;
  // Sample points clear of the HUD's panels: low sky between the far planet and the right-hand panels, and
  // the sea beyond the shore, straight ahead, where a gap in the hills around the plateau shows it.
  const glm::vec3 sky(90.0f, 16.0f, -255.0f);
  const glm::vec3 ocean(0.0f, 0.0f, -90.0f);
  float brightness[3];
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const Shot& s = shots[i];
    SCOPED_TRACE(s.game_time);
    ASSERT_EQ(s.image.width, 1440u);
    const fs::path png = dir / ("backdrop-" + fmt::format("{}", s.game_time) + ".png");
    EXPECT_EQ(render::write_png(png.native(), s.image), "");
    brightness[i] = mean_brightness(s.image);
    const glm::vec3 at_sun = seen_at(s, sun), at_sky = seen_at(s, sky), at_sea = seen_at(s, ocean);
    const glm::ivec2 sun_px = pixel_of(s, sun), sky_px = pixel_of(s, sky), sea_px = pixel_of(s, ocean);
    std::printf(
        "[ backdrop ] %s: mean %.1f, sun at (%d, %d) (%.0f %.0f %.0f), sky at (%d, %d) (%.0f %.0f %.0f), "
        "sea at (%d, %d) (%.0f %.0f %.0f)\n",
        png.c_str(), brightness[i], sun_px.x, sun_px.y, at_sun.r, at_sun.g, at_sun.b, sky_px.x, sky_px.y, at_sky.r,
        at_sky.g, at_sky.b, sea_px.x, sea_px.y, at_sea.r, at_sea.g, at_sea.b);
    // Drawn, even at night, not left at the clear colour (bytes 2, 4, 9).
    for (const glm::vec3& c : {at_sun, at_sky, at_sea}) EXPECT_GT(glm::length(c - glm::vec3(2, 4, 9)), 20.0f);
    EXPECT_GT(glm::length(at_sun - at_sky), 20.0f) << "the sun disc stands out from the sky";
  }
  EXPECT_GT(seen_at(shots[0], sun).r, 240.0f) << "the noon sun glares";
  EXPECT_GT(brightness[0], brightness[1]);
  EXPECT_GT(brightness[1], brightness[2]);
}

}  // namespace
}  // namespace korvan::app
