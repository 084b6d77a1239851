// Frame time of the world's backdrop in the game's own window: 1440 × 900, 4× MSAA, 2048-texel shadow
// maps, under a private Xvfb (llvmpipe). "Backdrop" is the whole game as it starts (sky dome and stars,
// sun, halos, far planet, moon, ocean and motes, with the day-night cycle and the environment's motion
// running), at noon and at night; "EmptyWindow" is the same window and renderer with nothing to draw.
// One iteration is one drawn frame; the first frames, which compile the shaders, are not timed.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "shared/resources.h"
#include "shell/game_window.h"
#include "shell/schedules.h"
#include "window/testing/xvfb.h"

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

void run(benchmark::State& state, ecs::App& app, GameWindow& game) {
  for (int i = 0; i < 30; ++i) draw_one(app, game);
  for (auto _ : state) draw_one(app, game);
  state.counters["skipped"] = static_cast<double>(game.renderer->frames_skipped());
}

GameWindow open(ecs::App& app, benchmark::State& state) {
  std::string error;
  GameWindow game;
  if (!display().ok()) error = "Xvfb: " + display().error();
  else game = open_game_window(app, &error);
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
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  ecs::App app;
  build_app(app, mode, real_sources());
  const float game_time = static_cast<float>(state.range(0));
  app.add_systems(ecs::Stage::Update, UpdateSet::Events,
                  ecs::system("hold_clock", [game_time](ecs::ResMut<Game> g) { g->state.time = game_time; }));
  GameWindow game = open(app, state);
  if (game.window) run(state, app, game);
  fs::remove_all(dir);
}

BENCHMARK(EmptyWindow)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Backdrop)->ArgName("game_time")->Arg(0)->Arg(230)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan::app
