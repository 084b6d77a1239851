// Frame time of the world's backdrop in the game's own window: 1440 × 900, 4× MSAA, 2048-texel shadow
// maps, under a private Xvfb (llvmpipe). "Backdrop" is the world's start-up alone (sky dome and stars,
// sun, halos, far planet, moon, ocean and motes, the camera and the lights) with the day-night cycle and
// the environment's motion running, at noon and at night; "EmptyWindow" is the same window and renderer
// with nothing to draw. One iteration is one drawn frame; the first frames, which compile the shaders,
// are not timed.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "gameplay/gameplay_resources.h"
#include "gameplay/startup_load.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "shared/resources.h"
#include "window/testing/xvfb.h"
#include "world/camera_lights.h"
#include "world/day_night.h"
#include "world/environment.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

korvan::testing::Xvfb& display() {
  static korvan::testing::Xvfb x(1600, 1000);
  return x;
}

// One frame through the window's loop, repeated until the renderer draws it.
void draw_one(ecs::App& app, GameWindow& game) {
  while (true) {
    game.window->pump(*app.world().resource<window::Input>());
    app.update(kFrame);
    if (game.renderer->render_frame()) return;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// CPU time of the whole process, all threads (the renderer's rasteriser threads do most of the work).
double process_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Besides the wall time per drawn frame: the process's CPU time per frame, which other work on a shared
// machine disturbs far less.
void run(benchmark::State& state, ecs::App& app, GameWindow& game) {
  for (int i = 0; i < 30; ++i) draw_one(app, game);
  const double cpu_start = process_cpu_ms();
  for (auto _ : state) draw_one(app, game);
  state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_start) / double(state.iterations());
}

GameWindow open(ecs::App& app, benchmark::State& state) {
  if (!display().ok()) {
    state.SkipWithError(("Xvfb: " + display().error()).c_str());
    return {};
  }
  std::string error;
  GameWindow game = open_game_window(app, &error);
  if (!game.window) state.SkipWithError(error.c_str());
  return game;
}

void EmptyWindow(benchmark::State& state) {
  ecs::App app;
  insert_resources(app, Mode{});  // clear colour, MSAA and shadow map size as the game sets them
  GameWindow game = open(app, state);
  if (game.window) run(state, app, game);
}

void Backdrop(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  const fs::path dir = fs::temp_directory_path() / ("korvan-backdrop-bench-" + std::to_string(::getpid()));
  Mode mode;
  mode.save_path = dir / "savegame.json";
  mode.shot_dir = dir / "shots";
  ecs::App app;
  app.add_event<ToastEvent>();  // the load reports through it
  insert_resources(app, mode);
  app.add_startup(load_initial_state(real_sources()), ecs::system<setup_world>(),
                  ecs::system<setup_camera_and_lights>());
  app.add_systems(ecs::Stage::Update, UpdateSet::Visuals, ecs::system<animate_environment>(),
                  ecs::system<update_day_night>());
  GameWindow game = open(app, state);
  app.run_startup();
  app.world().resource<Game>()->state.time = static_cast<float>(state.range(0));  // nothing steps the clock
  if (game.window) run(state, app, game);
  fs::remove_all(dir);
}

BENCHMARK(EmptyWindow)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Backdrop)
    ->ArgName("game_time")
    ->Arg(0)
    ->Arg(230)
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan::app
