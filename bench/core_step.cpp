// The frame step on a running factory: it runs once per rendered frame, so it must stay far
// below a frame's budget. The factory is written straight into the state (30 buildings near
// the start deposits, 60 belt tiles carrying items) and topped up every frame so the load
// stays steady: coal, ore and ingredients in, outputs emptied, deposits refilled.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/new_game.h"
#include "engine/step.h"

namespace korvan {
namespace {

constexpr u32 kSeed = 20261221;
constexpr float kFrame = 1.0f / 60.0f;

BuildingState make(GameState& s, BuildingType kind, float x, float z) {
  BuildingState b{.id = building_id(s.next_building_id++), .kind = kind, .x = x, .z = z};
  s.stats.buildings_placed[kind] += 1;
  return b;
}

void top_up(GameState& s) {
  for (BuildingState& b : s.buildings) {
    switch (b.kind) {
      case BuildingType::generator: b.fuel = 10; break;
      case BuildingType::smelter:
        b.input[ResourceId::iron_ore] = 4;
        b.input[ResourceId::copper_ore] = 4;
        b.output = {};
        break;
      case BuildingType::assembler:
        b.input = inventory_of({{ResourceId::iron_ingot, 4},
                                {ResourceId::copper_ingot, 4},
                                {ResourceId::iron_plate, 4},
                                {ResourceId::copper_wire, 4}});
        b.output = {};
        break;
      case BuildingType::auto_miner: b.output = {}; break;
      default: break;
    }
  }
  for (ResourceNodeState& n : s.nodes) n.remaining = n.max;
}

GameState factory() {
  GameState s = new_game(kSeed);
  auto add = [&](BuildingType kind, float x, float z) { s.buildings.push_back(make(s, kind, x, z)); };
  // Four generators on a ring, so every machine below is on the grid.
  for (float x : {-9.0f, 9.0f})
    for (float z : {8.0f, 16.0f}) add(BuildingType::generator, x, z);
  for (int i = 0; i < 8; ++i) add(BuildingType::smelter, -14.0f + 4.0f * i, 12.0f);
  const AssemblyRecipeId recipes[] = {AssemblyRecipeId::iron_plate, AssemblyRecipeId::copper_wire,
                                      AssemblyRecipeId::gear, AssemblyRecipeId::circuit};
  for (int i = 0; i < 6; ++i) {
    add(BuildingType::assembler, -10.0f + 4.0f * i, 20.0f);
    s.buildings.back().assembly_recipe = recipes[i % 4];
  }
  // One auto-miner beside each start deposit.
  for (int i = 0; i < 6; ++i) add(BuildingType::auto_miner, s.nodes[i].x + 1.8f, s.nodes[i].z + 1.8f);
  for (int i = 0; i < 4; ++i) add(BuildingType::storage, -6.0f + 4.0f * i, 4.0f);
  add(BuildingType::lab, 14.0f, 4.0f);
  add(BuildingType::cosmodrome, -14.0f, 4.0f);
  s.buildings.back().launch_started = true;
  s.research.current = TechId::thermal_processing;

  // Three belt lines of twenty tiles, two items on each tile.
  for (int line = 0; line < 3; ++line) {
    for (int t = 0; t < 20; ++t) {
      ConveyorState c{.id = conveyor_id(s.next_conveyor_id++), .tx = -10 + t, .tz = 24 + 2 * line, .dir = Dir::east};
      c.items = {BeltItem{ResourceId::iron_ore, 0.1f}, BeltItem{ResourceId::iron_ingot, 0.6f}};
      s.conveyors.push_back(c);
      s.stats.conveyors_placed += 1;
    }
  }
  top_up(s);
  return s;
}

void BM_StepFactoryIdle(benchmark::State& st) {
  GameState s = factory();
  const FrameInput idle;
  for (auto _ : st) {
    top_up(s);
    benchmark::DoNotOptimize(step(s, kFrame, idle));
  }
  st.counters["buildings"] = static_cast<double>(s.buildings.size());
  st.counters["belts"] = static_cast<double>(s.conveyors.size());
}
BENCHMARK(BM_StepFactoryIdle)->Unit(benchmark::kMicrosecond);

// The player walks back and forth through the factory, so every frame tests walkability.
void BM_StepFactoryWalking(benchmark::State& st) {
  GameState s = factory();
  FrameInput in;
  in.strafe = 1.0f;
  int frame = 0;
  for (auto _ : st) {
    top_up(s);
    in.strafe = (frame++ / 60) % 2 == 0 ? 1.0f : -1.0f;
    benchmark::DoNotOptimize(step(s, kFrame, in));
  }
}
BENCHMARK(BM_StepFactoryWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan
