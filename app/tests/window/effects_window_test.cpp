// The effects as the window draws them: a completed cycle's burst seen by a camera placed over the
// player, captured a quarter of a second of play after it. Leaves effects.png in the test's temporary
// folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "main/game_window.h"
#include "main/schedules.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "shared/resources.h"
#include "support/play_clock.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

TEST(EffectsWindow, ABurstIsDrawnInItsMaterials) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const fs::path dir = fs::temp_directory_path() / ("korvan-effects-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Mode mode;
  mode.bot = true;  // no autosave into the player's folder
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";

  ecs::App app;
  build_app(app, mode, real_sources());
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  testing::run_on_play_clock(app, game);  // the picture shows the frame that asks for it
  render::Renderer* renderer = game.renderer.get();

  const fs::path shot = dir / "effects.png";
  double burst_at = -1;
  render::Image captured;
  std::string png_error = "not captured";
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Commands commands, ecs::Res<ecs::Time> t, ecs::Res<Game> g,
                                           ecs::ResMut<EngineEvents> events, ecs::EventWriter<ecs::AppExit> exit) {
                    const PlayerState& p = g->state.player;
                    if (burst_at < 0 && renderer->frames_rendered() > 0) {
                      // A camera 7 m behind and above the player, looking at its feet.
                      const glm::vec3 target(p.x, p.y + 1.0f, p.z), eye(p.x, p.y + 4.0f, p.z + 7.0f);
                      const glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0, 1, 0));
                      ecs::Transform cam{eye, glm::quat_cast(glm::inverse(view))};
                      commands.spawn(render::Camera3d{}, cam);
                      events->events.push_back(ev::Stage1Completed{});
                      burst_at = t->elapsed;
                    }
                    if (burst_at >= 0 && t->elapsed > burst_at + 0.25) {
                      const bool requested = renderer->request_capture([&](const render::Image& img) {
                        captured = img;
                        png_error = render::write_png(shot.native(), img);
                      });
                      exit.send(ecs::AppExit{requested ? 0 : 2});
                    }
                    if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
                  }));
  EXPECT_EQ(app.run(), 0) << "the picture was not drawn";
  ASSERT_TRUE(png_error.empty()) << png_error;

  // The unlit spark and lamp colours are far brighter than the dark clear colour.
  std::size_t bright = 0;
  for (uint32_t y = 0; y < captured.height; y += 2)
    for (uint32_t px = 0; px < captured.width; px += 2) {
      const uint8_t* c = captured.at(px, y);
      if (c[0] + c[1] + c[2] > 240) ++bright;
    }
  EXPECT_GT(bright, 50u) << "no burst in sight";
  std::printf("[ capture  ] %s, %zu bright samples\n", shot.c_str(), bright);
}

}  // namespace
}  // namespace korvan::app
