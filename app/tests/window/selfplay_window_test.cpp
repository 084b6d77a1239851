// The game window in self-play under a private Xvfb: the watchdog thread parks it off-screen at
// (-4000, 80), and a capture taken while it is parked still has the frame's pixels (they are read back
// before the swap, not from the screen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bot/winwatch.h"
#include "bot/x11_watched_window.h"
#include "render/ecs_components.h"
#include "render/color.h"
#include "render/screenshot.h"
#include "shell/game_window.h"
#include "shell/schedules.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

std::string thread_names() {
  std::string names;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "comm");
    std::string n;
    std::getline(in, n);
    names += n + "\n";
  }
  return names;
}

TEST(SelfPlayWindow, ParkedOffScreenAndStillCapturedWhole) {
  korvan::testing::Xvfb x(1600, 1000);
  ASSERT_TRUE(x.ok()) << x.error();
  const fs::path dir = fs::temp_directory_path() / ("korvan-selfplay-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Mode mode;
  mode.bot = true;
  mode.scenario = BotScenario::Transport;  // a scenario whose script does not move anything here
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.save_path = dir / "savegame.json";
  mode.shot_dir = dir / "shots";

  ecs::App app;
  build_app(app, mode, real_sources());
  // A bright clear colour: what the capture must show wherever the window is.
  app.insert_resource(render::ClearColor{render::float4{0.8f, 0.1f, 0.05f, 1.0f}});
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  render::Renderer* renderer = game.renderer.get();
  const std::uintptr_t id = game.window->native_handle().window;

  std::unique_ptr<X11Connection> probe = X11Connection::open();
  ASSERT_TRUE(probe);
  X11WatchedWindow window(*probe, id);
  bool parked = false, requested = false;
  render::Image captured;
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::EventWriter<ecs::AppExit> exit) {
                    if (!parked) {
                      const auto r = window.rect();
                      parked = r && r->left == kParkX && r->top == kParkY;
                    } else if (!requested) {
                      requested = renderer->request_capture([&](const render::Image& img) { captured = img; });
                    } else if (!renderer->capture_pending()) {
                      exit.send(ecs::AppExit{0});
                    }
                    if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
                  }));
  EXPECT_EQ(app.run(), 0) << "not parked and captured within a minute";
  EXPECT_EQ(WATCH_WINDOW.load(), id);
  EXPECT_NE(thread_names().find("korvan-winwatch\n"), std::string::npos) << thread_names();
  EXPECT_EQ(window.style(), (WatchStyle{true, true, false}));

  ASSERT_EQ(captured.width, 1440u);
  ASSERT_EQ(captured.height, 900u);
  std::size_t red = 0, samples = 0;
  for (uint32_t y = 0; y < captured.height; y += 9)
    for (uint32_t px = 0; px < captured.width; px += 9, ++samples) {
      const uint8_t* c = captured.at(px, y);
      if (c[0] > 180 && c[1] < 120 && c[2] < 100) ++red;
    }
  EXPECT_EQ(red, samples) << "every sampled pixel shows the clear colour";
  EXPECT_EQ(render::write_png((dir / "parked.png").native(), captured), "");
  std::printf("[ capture  ] %s\n", (dir / "parked.png").c_str());
}

}  // namespace
}  // namespace korvan::app
