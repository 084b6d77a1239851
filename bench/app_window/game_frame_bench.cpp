// The whole game's frame in its own window, at the shell's settings (1440 × 900, 4× MSAA, three 2048-texel
// cascades, fog), under a private Xvfb with llvmpipe: everything start-up builds, every Update set, the
// HUD with the research panel closed, the window loop as the game runs it (a frame not drawn, because the one
// before it is still in flight, is followed by the loop's short wait for it, and the game clock follows the
// wall clock).
//   LateGame: seed 20261221 with its full terrain, 60 working buildings, 300 loaded belts (the argument),
//             the 40 deposits, the rover, the particles the factory makes. Both 300 and 150 belts
//             make more renderables than the scene draws (render::Scene::kMaxRenderablesInScene, set by
//             Filament 1.9's fixed command stream): the rest wait outside it, as the counters say.
//   LargestSave: the largest world the load checks accept (tests/support/largest_state.h): a belt with four
//             items on each of the 4,740 tiles of the belts' area, 280 buildings around it. Far more than
//             the scene draws; what waits outside it holds nothing in Filament (the filament_* counters).
//   NewGame:  the start of a new game on the same seed.
// One iteration is one drawn frame (its time: since the previous drawn frame), after the frames that
// compile the shaders. Besides the mean: the median and 95th percentile frame time, the main thread's CPU
// time per drawn frame in each Update set and in PostUpdate (propagation, the renderer's sync, the UI's
// draw lists), in the renderer's frame call (Filament's culling and command recording), the CPU time of
// Filament's driver thread (which runs llvmpipe's vertex stage and binning) and of llvmpipe's rasteriser
// threads, and the process's resident memory at the end.
// NewGameLookCost: the same with single-sample drawing, without shadows, or both: not the game's look, a
// measure of what limits the frame.
// KORVAN_BENCH_SHOT=dir keeps a picture of each scene after warm-up (fixed frame steps, for comparing
// pictures between builds).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/new_game.h"
#include "gameplay/startup_load.h"
#include "main/allocator.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "render/ecs_components.h"
#include "render/object_counts.h"
#include "render/screenshot.h"
#include "support/largest_state.h"
#include "support/late_game.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmupFrames = 30;
constexpr float kShotStep = 1.0f / 30;  // play seconds per update while the comparison picture is made

double thread_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The main thread's CPU clock at the end of each Update set; a marker system closes every set.
constexpr std::size_t kSets = std::size(kUpdateSets);
std::array<double, kSets> g_set_end{};
template <std::size_t I>
void mark_set_end() {
  g_set_end[I] = thread_cpu_ms();
}
template <std::size_t... I>
void add_set_markers(ecs::App& app, std::index_sequence<I...>) {
  (app.add_systems(ecs::Stage::Update, kUpdateSets[I], ecs::system<mark_set_end<I>>()), ...);
}

// CPU milliseconds of this process's threads so far, by thread kind: Filament's driver thread, llvmpipe's
// rasteriser threads, the rest.
struct ThreadTimes {
  double driver = 0, raster = 0, other = 0;
};
ThreadTimes thread_times() {
  ThreadTimes t;
  const double ms_per_tick = 1000.0 / double(::sysconf(_SC_CLK_TCK));
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "stat");
    std::string line;
    std::getline(in, line);
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    // After the name: state, then fields 4..13, then utime and stime (fields 14 and 15).
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 13; ++i) rest >> field;
    double utime = 0, stime = 0;
    rest >> utime >> stime;
    const double ms = (utime + stime) * ms_per_tick;
    if (name.rfind("llvmpipe", 0) == 0) t.raster += ms;
    else if (name.find("FEngine") != std::string::npos) t.driver += ms;
    else t.other += ms;
  }
  return t;
}

double resident_mb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    double kb = 0;
    if (key == "VmRSS:" && in >> kb) return kb / 1024.0;
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

korvan::testing::Xvfb& display() {
  static korvan::testing::Xvfb x(1600, 1000);
  return x;
}

// The game as main() builds it, starting from the given state instead of a new world, in its window.
struct Game {
  fs::path dir = fs::temp_directory_path() / ("korvan-game-frame-bench-" + std::to_string(::getpid()));
  ecs::App app;
  std::optional<GameWindow> window;  // after the app, which must outlive it
  std::string error;

  explicit Game(GameState start, std::uint8_t msaa = 4) {
    keep_large_blocks_for_reuse();
    spdlog::set_level(spdlog::level::warn);
    if (!display().ok()) {
      error = "Xvfb: " + display().error();
      return;
    }
    Mode mode;
    mode.save_path = dir / "savegame.json";  // absent: the run starts from the sources' new game
    mode.shot_dir = dir / "shots";
    StartSources sources = real_sources();
    sources.new_game = [start = std::move(start)](u32) { return start; };
    build_app(app, mode, std::move(sources));
    add_set_markers(app, std::make_index_sequence<kSets>{});
    app.insert_resource(render::Msaa{msaa});
    window.emplace(open_game_window(app, &error));
    if (!window->window) return;
    error.clear();
  }
  ~Game() {
    window.reset();
    fs::remove_all(dir);
  }
  render::Renderer& renderer() { return *window->renderer; }
};

struct FrameCosts {
  std::vector<double> frame_ms;  // per drawn frame
  std::array<double, kSets> set_ms{};
  double post_update_ms = 0, render_call_ms = 0;
  double render_call_wall_ms = 0;  // including the time it waits for Filament's driver thread
  int updates = 0;
};

// One pass of the game's window loop; true when the renderer drew it.
bool loop_step(Game& g, Clock::time_point& last, FrameCosts& costs) {
  g.window->window->pump(*g.app.world().resource<window::Input>());
  const Clock::time_point now = Clock::now();
  const double start = thread_cpu_ms();
  g.app.update(std::chrono::duration<float>(now - last).count());
  const double updated = thread_cpu_ms();
  last = now;
  double previous = start;
  for (std::size_t i = 0; i < kSets; ++i) {
    costs.set_ms[i] += g_set_end[i] - previous;
    previous = g_set_end[i];
  }
  costs.post_update_ms += updated - previous;
  const Clock::time_point call = Clock::now();
  const bool drawn = g.renderer().render_frame();
  costs.render_call_ms += thread_cpu_ms() - updated;
  costs.render_call_wall_ms += std::chrono::duration<double, std::milli>(Clock::now() - call).count();
  ++costs.updates;
  if (!drawn) g.renderer().wait_for_frame(std::chrono::milliseconds(4));
  return drawn;
}

// A picture of the scene after the same number of fixed play steps in every build, every frame drawn.
void keep_picture(Game& g, const std::string& name) {
  const char* dir = std::getenv("KORVAN_BENCH_SHOT");
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  const std::string path = (fs::path(dir) / (name + ".png")).string();
  g.renderer().request_capture([path](const render::Image& image) { render::write_png(path, image); });
  g.app.update(kShotStep);
  while (!g.renderer().render_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size() - 1) + 0.5));
  return v[i];
}

// What a new game's frame costs with less of the look: not the game's settings, only a measure of what
// limits the frame. Argument: 0 the shell's settings, 1 single-sample, 2 no shadows, 3 both.
struct Look {
  std::uint8_t msaa = 4;
  bool shadows = true;
};
Look look_of(std::int64_t arg) { return Look{arg & 1 ? std::uint8_t{1} : std::uint8_t{4}, (arg & 2) == 0}; }

void run(benchmark::State& state, GameState start, const std::string& name, Look look = {}) {
  Game g(std::move(start), look.msaa);
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  g.renderer().set_shadows_enabled(look.shadows);
  // The first update spawns every model; nothing is drawn before the count is known.
  g.app.update(kShotStep);
  std::size_t renderables = 0;
  ecs::Query<ecs::Entity, ecs::With<render::Mesh3d>>(g.app.world(), 0).each([&](ecs::Entity) { ++renderables; });
  // Warm-up at fixed steps, every frame drawn: the shaders compile, and the picture is the same in
  // every build.
  while (g.renderer().frames_rendered() < kWarmupFrames) {
    g.app.update(kShotStep);
    while (!g.renderer().render_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  keep_picture(g, name);

  FrameCosts costs;
  state.counters["renderables"] = renderables;
  // Past the scene's limit the rest wait outside it: the frame is measured without them.
  state.counters["renderables_waiting"] = g.renderer().scene().renderables_waiting();
  state.counters["renderables_in_scene"] = g.renderer().scene().filament_renderables_in_scene();
  const render::FilamentCounts held = render::count_filament_objects(g.renderer().engine());
  state.counters["filament_renderables"] = held.renderables;
  state.counters["filament_primitives"] = held.primitives;
  state.counters["filament_transforms"] = held.transforms;
  state.counters["filament_lights"] = held.lights;
  Clock::time_point last = Clock::now();
  while (!loop_step(g, last, costs)) {
  }
  costs = FrameCosts{};
  const ThreadTimes threads_before = thread_times();
  Clock::time_point drawn_at = Clock::now();
  for (auto _ : state) {
    while (!loop_step(g, last, costs)) {
    }
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - drawn_at).count();
    drawn_at = now;
    costs.frame_ms.push_back(ms);
    state.SetIterationTime(ms / 1e3);
  }
  const ThreadTimes threads_after = thread_times();
  const double n = double(costs.frame_ms.size());
  state.counters["median_ms"] = percentile(costs.frame_ms, 0.5);
  state.counters["p95_ms"] = percentile(costs.frame_ms, 0.95);
  for (std::size_t i = 0; i < kSets; ++i)
    state.counters["cpu_" + std::string(label_name(kUpdateSets[i])) + "_ms"] = costs.set_ms[i] / n;
  state.counters["cpu_PostUpdate_ms"] = costs.post_update_ms / n;
  state.counters["cpu_render_call_ms"] = costs.render_call_ms / n;
  state.counters["wall_render_call_ms"] = costs.render_call_wall_ms / n;
  state.counters["updates_per_frame"] = costs.updates / n;
  state.counters["cpu_driver_thread_ms"] = (threads_after.driver - threads_before.driver) / n;
  state.counters["cpu_llvmpipe_ms"] = (threads_after.raster - threads_before.raster) / n;
  state.counters["rss_mb"] = resident_mb();
}

void LateGame(benchmark::State& state) {
  const auto belts = static_cast<std::size_t>(state.range(0));
  GameState s = testing::late_game_state(belts);
  if (s.buildings.size() != testing::kLateBuildings || s.conveyors.size() != belts || s.nodes.size() != 40 ||
      !s.vehicle) {
    state.SkipWithError("the late game's state is not the one this benchmark describes");
    return;
  }
  run(state, std::move(s), "late_game_" + std::to_string(belts));
}

void LargestSave(benchmark::State& state) {
  GameState s = testing::largest_state();
  if (s.conveyors.size() != testing::kLargestBelts || s.buildings.size() != testing::kLargestBuildings) {
    state.SkipWithError("the largest state is not the one this benchmark describes");
    return;
  }
  run(state, std::move(s), "largest_save");
}

void NewGame(benchmark::State& state) { run(state, new_game(kDefaultSeed), "new_game"); }

void NewGameLookCost(benchmark::State& state) {
  run(state, new_game(kDefaultSeed), "new_game_look_" + std::to_string(state.range(0)), look_of(state.range(0)));
}

BENCHMARK(LateGame)->ArgName("belts")->Arg(300)->Arg(150)->Iterations(300)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(LargestSave)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(NewGame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(NewGameLookCost)
    ->ArgName("look")
    ->DenseRange(1, 3)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan::app
