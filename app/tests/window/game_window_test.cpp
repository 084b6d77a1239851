// The game in its real window under a private Xvfb: the window's settings, a few seconds of frames, a
// capture of what the game drew, and the start-up and frame times printed for the record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "main/game_window.h"
#include "main/schedules.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "shared/resources.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(GameWindow, OpensAndDrawsTheGame) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const auto started = Clock::now();

  const fs::path dir = fs::temp_directory_path() / ("korvan-game-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Mode mode;
  mode.save_path = dir / "savegame.json";
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";

  ecs::App app;
  build_app(app, mode, real_sources());
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  EXPECT_EQ(game.window->title(), "PROJECT KORVAN — Тувелин");
  EXPECT_EQ(game.window->width(), 1440);
  EXPECT_EQ(game.window->height(), 900);
  int mw = 0, mh = 0;
  game.window->min_size(&mw, &mh);
  EXPECT_EQ(mw, 1360);
  EXPECT_EQ(mh, 780);
  EXPECT_EQ(game.window->present_mode(), window::PresentMode::AutoVsync);
  EXPECT_EQ(game.renderer->msaa(), 4);

  // A watcher at the end of the frame: notes the first drawn frame, asks for a capture after three
  // seconds of game time and ends the run once it is written.
  const fs::path shot = dir / "shots" / "game-window.png";
  double first_frame_s = -1;
  std::uint64_t frames_at_shot = 0;
  double game_time_at_shot = 0;
  bool requested = false;
  render::Image captured;
  std::string png_error = "not captured";
  render::Renderer* renderer = game.renderer.get();
  app.add_systems(
      ecs::Stage::Update, "watch",
      ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::Res<Game> g, ecs::EventWriter<ecs::AppExit> exit) {
        if (first_frame_s < 0 && renderer->frames_rendered() > 0)
          first_frame_s = std::chrono::duration<double>(Clock::now() - started).count();
        if (!requested && t->elapsed > 3.0 && renderer->frames_rendered() > 0) {
          requested = renderer->request_capture([&](const render::Image& img) {
            captured = img;
            png_error = render::write_png(shot.native(), img);
          });
          frames_at_shot = renderer->frames_rendered();
          game_time_at_shot = g->state.time;
        }
        if (requested && !renderer->capture_pending()) exit.send(ecs::AppExit{0});
        if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
      }));
  EXPECT_EQ(app.run(), 0) << "the capture was not written within a minute";

  ASSERT_TRUE(png_error.empty()) << png_error;
  ASSERT_TRUE(fs::exists(shot));
  ASSERT_EQ(captured.width, 1440u);
  ASSERT_EQ(captured.height, 900u);
  // The backdrop surrounds the camera, so the corners and a point above the centre (clear of the HUD's
  // panels and its crosshair) all show the scene: none is left at the dark blue clear colour.
  const uint8_t* centre = captured.at(720, 300);
  for (const auto& [px, py] : {std::pair{720u, 300u}, {0u, 0u}, {1439u, 0u}, {0u, 899u}, {1439u, 899u}}) {
    const uint8_t* p = captured.at(px, py);
    EXPECT_GT(p[0] + p[1] + p[2], 40) << px << "," << py << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
  EXPECT_GT(game_time_at_shot, 0.0) << "the game advanced while the window drew";
  std::printf(
      "[ figures  ] first rendered frame %.0f ms after start; %.2f ms per frame (the start-up scene, "
      "%llu frames drawn, %llu skipped)\n",
      first_frame_s * 1000.0, renderer->stats().frame_ms(),
      static_cast<unsigned long long>(renderer->frames_rendered()),
      static_cast<unsigned long long>(renderer->frames_skipped()));
  std::printf("[ capture  ] %s, above the centre %d %d %d\n", shot.c_str(), centre[0], centre[1], centre[2]);
  (void)frames_at_shot;
}

}  // namespace
}  // namespace korvan::app
