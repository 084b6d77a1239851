// The terrain in the game's own window (1440 × 900, 4× MSAA, 2048-texel shadow maps, under a private Xvfb
// with llvmpipe), drawn from the start view in the sun. TerrainFrame: one iteration is one drawn frame.
// LoadUntilInstalled: the wall time from the frame that loads the save until the last of the 64 rebuilt
// chunks is installed, while the window's loop runs at the rate it really reaches; one iteration is one
// load.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "gameplay/gameplay_resources.h"
#include "main/allocator.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "window/testing/xvfb.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes when the chunk sync logs that a background rebuild is complete.
class CompletionSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::atomic<bool> seen{false};

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const std::string_view text(msg.payload.data(), msg.payload.size());
    if (text.find("[voxel] фоновая пересборка после загрузки завершена") != std::string_view::npos) seen = true;
  }
  void flush_() override {}
};

// Until the scene's own camera and sun are in the game, the benchmark brings them, as the game sets them
// up at start.
void camera_and_sun(ecs::Commands commands, ecs::Query<ecs::Entity, ecs::With<MainCamera>> cameras,
                    ecs::Local<bool> done) {
  if (*done) return;
  *done = true;
  if (!cameras.empty()) return;
  commands.spawn(render::Camera3d{}, ecs::Transform{{0, 9, 10}, look_along({0, -4, -10})}, MainCamera{});
  render::DirectionalLight sun;
  sun.color = render::srgb_to_linear(render::float3{1.0f, 0.9f, 0.78f});
  sun.illuminance = 7200;
  sun.shadows_enabled = true;
  commands.spawn(sun, render::CascadeShadowConfig::geometric(3, 26, 120),
                 ecs::Transform{{0, 0, 0}, look_along({0.5214621f, -0.7420808f, -0.4211810f})}, SunLight{});
  commands.insert_resource(render::AmbientLight{render::srgb_to_linear(render::float3{0.52f, 0.66f, 0.95f}), 300});
}

// One pass of the window's loop: events, an update with the wall time since the last, a frame drawn or,
// when the renderer is behind, the loop's short pause.
struct Loop {
  ecs::App& app;
  GameWindow& game;
  Clock::time_point last = Clock::now();
  int updates = 0;

  void step() {
    game.window->pump(*app.world().resource<window::Input>());
    const Clock::time_point now = Clock::now();
    app.update(std::chrono::duration<float>(now - last).count());
    last = now;
    ++updates;
    if (!game.renderer->render_frame()) game.renderer->wait_for_frame(std::chrono::milliseconds(4));
  }
};

// The game in its window, past the frames that compile the shaders, with the completion of background
// rebuilds noted from the log.
struct TerrainGame {
  std::shared_ptr<CompletionSink> sink = std::make_shared<CompletionSink>();
  std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
  fs::path dir = fs::temp_directory_path() / ("korvan-terrain-bench-" + std::to_string(::getpid()));
  ecs::App app;
  std::optional<GameWindow> window;  // after the app, which must outlive it
  std::unique_ptr<Loop> loop;
  std::string error;

  TerrainGame() {
    keep_large_blocks_for_reuse();
    static korvan::testing::Xvfb display(1600, 1000);
    if (!display.ok()) {
      error = "Xvfb: " + display.error();
      return;
    }
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("bench", sink));
    Mode mode;
    mode.save_path = dir / "savegame.json";
    mode.shot_dir = dir / "shots";
    build_app(app, mode, real_sources());
    app.add_systems(ecs::Stage::Update, "bench", ecs::system<camera_and_sun>());
    window.emplace(open_game_window(app, &error));
    if (!window->window) return;
    error.clear();
    loop = std::make_unique<Loop>(Loop{app, *window});
    while (renderer().frames_rendered() < 20) loop->step();
  }
  ~TerrainGame() {
    spdlog::set_default_logger(previous);
    fs::remove_all(dir);
  }
  render::Renderer& renderer() { return *window->renderer; }
  void draw_one() {
    const std::uint64_t drawn = renderer().frames_rendered();
    while (renderer().frames_rendered() == drawn) loop->step();
  }
};

void TerrainFrame(benchmark::State& state) {
  TerrainGame g;
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  for (auto _ : state) g.draw_one();
}
BENCHMARK(TerrainFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void LoadUntilInstalled(benchmark::State& state) {
  TerrainGame g;
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  g.app.world().resource<Intent>()->actions.push_back(act::Save{});
  g.loop->step();
  const std::uint64_t drawn_before = g.renderer().frames_rendered();
  int updates = 0;
  for (auto _ : state) {
    g.sink->seen = false;
    const Clock::time_point start = Clock::now();
    const int first = g.loop->updates;
    g.app.world().resource<Intent>()->actions.push_back(act::Load{});
    while (!g.sink->seen) g.loop->step();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    updates += g.loop->updates - first;
  }
  const double loads = static_cast<double>(state.iterations());
  state.counters["updates/load"] = static_cast<double>(updates) / loads;
  state.counters["drawn/load"] = static_cast<double>(g.renderer().frames_rendered() - drawn_before) / loads;
  state.counters["frame_ms"] = g.renderer().stats().frame_ms();
}
BENCHMARK(LoadUntilInstalled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace korvan::app
