// The game window in self-play under a private Xvfb: the watchdog thread parks it off-screen at
// (-4000, 80), and a capture taken while it is parked has the frame's pixels all the same (they are read
// back before the swap, not from the screen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <cstdlib>
#include "winwatch/winwatch.h"
#include "winwatch/x11_watched_window.h"

#include "main/game_window.h"
#include "main/schedules.h"
#include "render/screenshot.h"
#include "support/play_clock.h"
#include "support/window_capture.h"
#include "window/testing/xvfb.h"
#include "winwatch/primary_window.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

// Linux lists one folder per thread of the process under /proc/self/task, and its comm file holds
// the thread's name, cut to 15 characters. Each name ends with a newline here, so a search that
// includes the newline rejects longer names with the same beginning.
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

Mode selfplay_mode(const fs::path& dir) {
  Mode mode;
  mode.bot = true;
  mode.scenario = BotScenario::Transport;  // parked below: only the bookkeeping and the watchdog run
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.save_path = dir / "savegame.json";
  mode.shot_dir = dir / "shots";
  return mode;
}

fs::path test_dir(const char* name) {
  // The process id keeps simultaneous runs apart. Leftovers under the same name are deleted, so
  // the caller gets a path with nothing at it yet.
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

TEST(SelfPlayWindow, TheWatchdogThreadParksTheWindowAndRestylesIt) {
  korvan::testing::Xvfb x(1600, 1000);
  ASSERT_TRUE(x.ok()) << x.error();
  ecs::App app;
  build_app(app, selfplay_mode(test_dir("korvan-selfplay-park")), real_sources());
  testing::park_bot(app);
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  const std::uintptr_t id = game.window->native_handle().window;
  std::unique_ptr<X11Connection> probe = X11Connection::open();
  ASSERT_TRUE(probe);
  X11WatchedWindow window(*probe, id);
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::EventWriter<ecs::AppExit> exit) {
                    const auto r = window.rect();
                    // The test just reads the position; the move has to come from the watchdog. An
                    // empty rect counts as not parked yet, and after 60 seconds exit code 2 turns
                    // endless waiting into a failure.
                    if (r && r->left == kParkX && r->top == kParkY) exit.send(ecs::AppExit{0});
                    if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
                  }));
  EXPECT_EQ(app.run(), 0) << "not parked within a minute";
  EXPECT_EQ(WATCH_WINDOW.load(), id);
  // Looked up after run has returned but while game is still alive, so the thread has to outlast
  // the main loop. The name is exactly 15 characters long and therefore not cut.
  EXPECT_NE(thread_names().find("korvan-winwatch\n"), std::string::npos) << thread_names();
  // The reverse of what an untouched window reports, which is {false, false, true}.
  EXPECT_EQ(window.style(), (WatchStyle{true, true, false}));
}

// The same frame content captured on the screen and parked off it: the parked picture is as whole.
TEST(SelfPlayWindow, ACaptureWhileParkedMatchesOneOnTheScreen) {
  korvan::testing::Xvfb x(1600, 1000);
  ASSERT_TRUE(x.ok()) << x.error();
  const fs::path dir = test_dir("korvan-selfplay-capture");
  ecs::App app;
  build_app(app, selfplay_mode(dir), real_sources());
  testing::park_bot(app);
  app.insert_resource(BotWatch{[] { return false; }});  // this test parks the window itself
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  testing::run_on_play_clock(app, game);  // both pictures of the same moment's scene, however slow the frames
  render::Renderer* renderer = game.renderer.get();
  std::unique_ptr<X11Connection> probe = X11Connection::open();
  ASSERT_TRUE(probe);
  X11WatchedWindow window(*probe, game.window->native_handle().window);

  render::Image on_screen, parked;
  std::uint64_t parked_at = 0;
  // The watch system moves one step per update: 0 waits for a fourth frame and requests the
  // on-screen picture, 1 moves the window, 2 waits for frames drawn after the move and requests
  // the parked picture, 3 ends the run. The callbacks fill the images later than the requests, so
  // the move and the exit each wait for a following update.
  int step = 0;
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::EventWriter<ecs::AppExit> exit) {
                    if (step == 0 && renderer->frames_rendered() > 3) {
                      const auto r = window.rect();
                      ASSERT_TRUE(r);
                      EXPECT_GT(r->right, 0) << "starts on the screen";
                      renderer->request_capture([&](const render::Image& img) { on_screen = img; });
                      step = 1;
                    } else if (step == 1) {
                      window.move_to(kParkX, kParkY);
                      // The count at the move is the base for the wait: with 7 frames rendered
                      // here, step 2 goes on at 9, so the capture is not requested on a frame from
                      // before the move.
                      parked_at = renderer->frames_rendered();
                      step = 2;
                    } else if (step == 2 && renderer->frames_rendered() > parked_at + 1) {
                      const auto r = window.rect();
                      ASSERT_TRUE(r);
                      // With the left edge at -4000, a window 1440 wide ends at -2560, wholly off
                      // the screen.
                      EXPECT_EQ(r->left, kParkX);
                      renderer->request_capture([&](const render::Image& img) { parked = img; });
                      step = 3;
                    } else if (step == 3) {
                      exit.send(ecs::AppExit{0});
                    }
                    if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
                  }));
  EXPECT_EQ(app.run(), 0) << "not captured within a minute";
  ASSERT_EQ(parked.width, 1440u);
  ASSERT_EQ(parked.height, 900u);
  // The loop below reads both buffers with one index, so unequal sizes must stop the test here.
  ASSERT_EQ(on_screen.rgba.size(), parked.rgba.size());
  double difference = 0, brightness = 0;
  for (std::size_t i = 0; i < parked.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) {
      difference += std::abs(int(parked.rgba[i + c]) - int(on_screen.rgba[i + c]));
      brightness += parked.rgba[i + c];
    }
  // Three colour channels per pixel, alpha left out as in the loop: 1440 * 900 * 3 = 3,888,000
  // values.
  const double n = double(parked.rgba.size() / 4 * 3);
  EXPECT_LT(difference / n, 4.0) << "a few animated pixels may differ, not the picture";
  // Two black pictures would have a difference of 0 and pass the check above, so brightness is
  // tested separately.
  EXPECT_GT(brightness / n, 1.0) << "not a black frame";
  // An empty string means the file was written. The EXPECTs above do not stop the test, so both
  // pictures are written even when the comparison fails, and the folder is not removed afterwards.
  EXPECT_EQ(render::write_png((dir / "parked.png").native(), parked), "");
  EXPECT_EQ(render::write_png((dir / "on-screen.png").native(), on_screen), "");
  std::printf("[ capture  ] %s: mean difference %.3f, mean brightness %.1f\n", (dir / "parked.png").c_str(),
              difference / n, brightness / n);
}

}  // namespace
}  // namespace korvan::app
