// The window-driven frame loop: it ends when the window is closed or the app asks to exit.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "render/ecs_sync.h"
#include "window/testing/xvfb.h"

using namespace korvan;

namespace {
// Kept at namespace scope because the system holds no state of its own and the test reads the
// total after run() returns.
int frames_seen = 0;
void count_and_exit(ecs::EventWriter<ecs::AppExit> exit) {
  // 7 rather than 0, so the test can tell this exit from a closed window, which returns 0.
  if (++frames_seen == 3) exit.send(ecs::AppExit{7});
}
// What the frame loop looks like from inside an update: frames drawn but not yet on the screen, and
// the presented frames reported.
struct LoopWatch {
  // Borrowed: the fixture owns the renderer, which outlives the App local to the test.
  render::Renderer* renderer = nullptr;
  uint64_t most_in_flight = 0;
  uint64_t updates = 0;
  std::vector<render::FramePresented> presented;
};
void watch_the_loop(ecs::ResMut<LoopWatch> w, ecs::EventReader<render::FramePresented> in, ecs::Res<ecs::Time> time,
                    ecs::EventWriter<ecs::AppExit> exit) {
  ++w->updates;
  // Sampled once per update; the unsigned difference relies on a frame counting as rendered before
  // it counts as presented.
  const uint64_t in_flight = w->renderer->frames_rendered() - w->renderer->frames_presented();
  w->most_in_flight = std::max(w->most_in_flight, in_flight);
  for (const render::FramePresented& f : in.read()) w->presented.push_back(f);
  // The test expects exactly 12, so the last reports must arrive one at a time: a step from 11 to
  // 13 would fail it. A timeout also exits with 0 and shows up as a short list.
  if (w->presented.size() >= 12 || time->elapsed > 120.0) exit.send(ecs::AppExit{0});  // the time: a hang only
}
void close_window_on_second_frame() {
  static int n = 0;
  if (++n == 2) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&quit);
  }
}
}  // namespace

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << x.error();
    window::WindowConfig wc;
    wc.width = 160;
    wc.height = 100;
    window = window::Window::create(wc);
    ASSERT_TRUE(window);
    render::RenderConfig rc;
    rc.noop_backend = true;  // the loop is under test here, not the pixels
    rc.width = 160;
    rc.height = 100;
    renderer = render::Renderer::create(rc);
    ASSERT_TRUE(renderer);
  }
  // Declared first, so the display exists before SetUp opens a window and is destroyed last, after
  // the renderer and the window.
  korvan::testing::Xvfb x{320, 200};
  std::unique_ptr<window::Window> window;
  std::unique_ptr<render::Renderer> renderer;
};

TEST_F(Runner, AppExitEndsTheLoopWithItsCode) {
  ecs::App app;
  render::add_render_plugin(app, *renderer);
  app.add_systems(ecs::Stage::Update, ecs::Label("Test"), ecs::system<count_and_exit>());
  render::set_window_runner(app, *window, *renderer);
  EXPECT_EQ(app.run(), 7);
  EXPECT_EQ(frames_seen, 3);
  EXPECT_TRUE(app.world().has_resource<window::Input>());
}

TEST_F(Runner, ClosingTheWindowEndsTheLoop) {
  ecs::App app;
  render::add_render_plugin(app, *renderer);
  app.add_systems(ecs::Stage::Update, ecs::Label("Test"), ecs::system<close_window_on_second_frame>());
  render::set_window_runner(app, *window, *renderer);
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(window->close_requested());
}

TEST_F(Runner, AtMostOneFrameIsInFlightAndEachPresentedFrameIsReported) {
  ecs::App app;
  render::add_render_plugin(app, *renderer);
  app.insert_resource(LoopWatch{renderer.get()});
  app.add_systems(ecs::Stage::Update, ecs::Label("Test"), ecs::system<watch_the_loop>());
  render::set_window_runner(app, *window, *renderer);
  EXPECT_EQ(app.run(), 0);
  const LoopWatch& w = *app.world().resource<LoopWatch>();
  EXPECT_LE(w.most_in_flight, 1u);
  ASSERT_EQ(w.presented.size(), 12u);
  // Frames may still reach the screen after the last update, so the renderer's total can exceed
  // what the system saw.
  EXPECT_LE(w.presented.size(), renderer->frames_presented());
  EXPECT_EQ(w.presented.front().interval, 0.0f);
  for (size_t i = 1; i < w.presented.size(); ++i)
    EXPECT_FLOAT_EQ(w.presented[i].interval, float(w.presented[i].time - w.presented[i - 1].time)) << i;
}
