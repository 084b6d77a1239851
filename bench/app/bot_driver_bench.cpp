// One frame of the self-play driver on the first-stage scenario: the shared bookkeeping (clock, frame
// rate, three screenshots being checked on disk) and the stage step, while gathering at a deposit (the
// core's prompt every frame) and while walking a path (the stuck watch). Then one frame of each later
// scenario from its demo in a stage it spends long in: researching, the line running, the rover driving.
#include <benchmark/benchmark.h>

#include "bot/bot_driver.h"
#include "bot/steering.h"
#include "engine/demo.h"
#include "support/bot_bench.h"

namespace korvan::app {
namespace {

struct DriverBench : testing::BotBench {
  ScreenshotQueue queue;

  DriverBench() {
    stats.last_fps = 30;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
      const std::string p = (mode.shot_dir / name).string();
      testing::write_bytes(p, 5);
      bot.verifying_shots.push_back(ShotVerify{p, 0.0f, 0});
    }
  }

  void run(std::uint32_t stage) {
    bot.stage = stage;
    bot.stage_timer = 1.0f;  // stays in the measured stage, past its first frame
    BotFrame f = frame();
    run_bot_frame(f, queue, BotWatch{}, 1.0f / 60);
    for (ShotVerify& v : bot.verifying_shots) v.age = 0;  // the screenshots stay under check
    intent = Intent{};
  }
};

void BM_BotFrameGathering(benchmark::State& st) {
  DriverBench b;
  const ResourceNodeState& n = *find_node(b.state, "stone-a");
  b.state.player.x = n.x + 1.6f;
  b.state.player.z = n.z;
  for (auto _ : st) {
    b.run(3);
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameGathering);

void BM_BotFrameWalking(benchmark::State& st) {
  DriverBench b;
  for (auto _ : st) {
    set_path(b.bot, b.state, {{20.0f, -20.0f}});
    b.run(2);
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameWalking);

void BM_BotFrameResearching(benchmark::State& st) {
  DriverBench b;
  b.mode.scenario = BotScenario::Research;
  b.state = create_research_demo(b.state.seed);
  b.state.research.current = TechId::cosmonautics;
  b.bot.research_marks.mid_saved = b.bot.research_marks.mid_load_checked = true;
  for (auto _ : st) {
    b.run(128);
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameResearching);

void BM_BotFrameLineRunning(benchmark::State& st) {
  DriverBench b;
  b.mode.scenario = BotScenario::Automation;
  b.state = create_automation_demo(b.state.seed);
  for (auto _ : st) {
    b.run(107);
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameLineRunning);

void BM_BotFrameDriving(benchmark::State& st) {
  DriverBench b;
  b.mode.scenario = BotScenario::Transport;
  b.state = create_transport_demo(b.state.seed);
  VehicleState rover;
  rover.occupied = true;
  b.state.vehicle = rover;
  b.bot.drive_target = {40.0f, 10.0f};
  b.bot.arrive_radius = 3.2f;
  for (auto _ : st) {
    b.run(206);
    benchmark::DoNotOptimize(b.intent.frame);
  }
}
BENCHMARK(BM_BotFrameDriving);

}  // namespace
}  // namespace korvan::app
