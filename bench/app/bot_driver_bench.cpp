// One frame of the self-play driver on the first-stage scenario: the shared bookkeeping (clock, frame
// rate, three screenshots being checked on disk) and the stage step, while gathering at a deposit (the
// core's prompt every frame) and while walking a path (the stuck watch).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bot/bot_driver.h"
#include "bot/full_scenario.h"
#include "bot/steering.h"
#include "engine/new_game.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

struct DriverBench {
  fs::path dir = fs::temp_directory_path() / ("korvan-bot-bench-" + std::to_string(::getpid()));
  BotState bot;
  Mode mode;
  GameState state = new_game(20261221);
  GhostInfo ghost;
  Overlay overlay;
  AimState aim;
  BlockGhost block_ghost;
  StartupLoad startup;
  ConveyorGhost conveyor_ghost;
  EventCounters counters;
  LastLoaded last_loaded;
  ResearchUi research_ui;
  M4Overlay m4_overlay;
  Intent intent;
  FrameStats stats;
  ScreenshotQueue queue;
  ecs::Events<ecs::AppExit> exits;
  ecs::EventWriter<ecs::AppExit> exit{exits};

  DriverBench() {
    fs::create_directories(dir);
    mode.shot_dir = dir;
    mode.bot = true;
    stats.last_fps = 30;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
      const std::string p = (dir / name).string();
      std::ofstream(p) << "small";
      bot.verifying_shots.push_back(ShotVerify{p, 0.0f, 0});
    }
  }
  ~DriverBench() { fs::remove_all(dir); }

  void frame() {
    BotFrame f{bot,    mode,  state, ghost, overlay, aim, block_ghost, startup,
               BotM3Inputs{conveyor_ghost, counters, last_loaded, research_ui, m4_overlay},
               intent, stats, exit,  0.0f};
    run_bot_frame(f, queue, BotWatch{}, 1.0f / 60);
    // Stay in the measured stage and keep the screenshots under check.
    for (ShotVerify& v : bot.verifying_shots) v.age = 0;
    intent = Intent{};
  }
};

void BM_BotFrameGathering(benchmark::State& st) {
  DriverBench b;
  const ResourceNodeState& n = *find_node(b.state, "stone-a");
  b.state.player.x = n.x + 1.6f;
  b.state.player.z = n.z;
  b.bot.stage = 3;
  for (auto _ : st) {
    b.bot.stage_timer = 1.0f;
    b.frame();
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameGathering);

void BM_BotFrameWalking(benchmark::State& st) {
  DriverBench b;
  b.bot.stage = 2;
  for (auto _ : st) {
    set_path(b.bot, b.state, {{20.0f, -20.0f}});
    b.bot.stage_timer = 1.0f;
    b.frame();
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameWalking);

}  // namespace
}  // namespace korvan::app
