// Placement checks run every frame under the building and conveyor ghosts; belts tick every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "engine/new_game.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

// A grown base: the start world with 30 buildings around it and 100 belt tiles.
GameState busy_base() {
  GameState s = new_game(20261221);
  s.player.x = -8.0f;
  s.player.z = 8.0f;
  for (ResourceId r : kAllResources) s.inventory[r] = 1000;
  for (int i = 0; i < 30; ++i) {
    const double a = i * 2.0 * 3.141592653589793 / 30.0;
    s.buildings.push_back(BuildingState{.id = building_id(s.next_building_id++),
                                        .kind = kAllBuildingTypes[i % 6],
                                        .x = static_cast<float>(std::cos(a) * 28.0),
                                        .z = static_cast<float>(std::sin(a) * 28.0)});
  }
  for (i32 i = 0; i < 100; ++i)
    s.conveyors.push_back(ConveyorState{
        .id = conveyor_id(s.next_conveyor_id++), .tx = -20 + i % 10, .tz = 10 + i / 10, .dir = Dir::east});
  return s;
}

// Column height on a dug-over patch: the placement ghosts ask for five columns every frame.
void BM_GroundHeight(benchmark::State& st) {
  GameState s = busy_base();
  for (i32 x = -12; x < 12; ++x)
    for (i32 z = -12; z < 12; ++z) set_voxel(s, x, 10 + (x * z) % 7, z, BlockKind::air);
  float x = 0.0f;
  for (auto _ : st) {
    x = x > 1.5f ? -1.5f : x + 0.1f;
    benchmark::DoNotOptimize(ground_height(s, x, 0.7f));
  }
}
BENCHMARK(BM_GroundHeight);

void BM_ValidatePlacement(benchmark::State& st, BuildingType kind) {
  const GameState s = busy_base();
  if (validate_placement(s, kind, 4.0f, 4.5f)) st.SkipWithError("the benchmark spot is refused");
  for (auto _ : st) benchmark::DoNotOptimize(validate_placement(s, kind, 4.0f, 4.5f));
}
BENCHMARK_CAPTURE(BM_ValidatePlacement, generator, BuildingType::generator);
BENCHMARK_CAPTURE(BM_ValidatePlacement, storage, BuildingType::storage);

void BM_ValidateConveyorPlacement(benchmark::State& st) {
  const GameState s = busy_base();
  if (validate_conveyor_placement(s, 4, 4, Dir::east)) st.SkipWithError("the benchmark tile is refused");
  for (auto _ : st) benchmark::DoNotOptimize(validate_conveyor_placement(s, 4, 4, Dir::east));
}
BENCHMARK(BM_ValidateConveyorPlacement);

// 200 loaded belts: ten lines of 20 east tiles, each fed by an auto-miner behind it and
// emptied into a storage ahead of it, so items keep flowing.
GameState belt_lines() {
  GameState s;
  for (i32 line = 0; line < 10; ++line) {
    const i32 tz = line * 2;
    s.buildings.push_back(BuildingState{
        .id = building_id(s.next_building_id++), .kind = BuildingType::auto_miner, .x = -0.5f, .z = tz + 0.5f});
    s.buildings.back().output[ResourceId::iron_ore] = kU32Max;
    s.buildings.push_back(BuildingState{
        .id = building_id(s.next_building_id++), .kind = BuildingType::storage, .x = 20.5f, .z = tz + 0.5f});
    for (i32 tx = 0; tx < 20; ++tx) {
      ConveyorState c{.id = conveyor_id(s.next_conveyor_id++), .tx = tx, .tz = tz, .dir = Dir::east};
      for (float p : {0.0f, 0.25f, 0.5f, 0.75f}) c.items.push_back(BeltItem{ResourceId::iron_ore, p});
      s.conveyors.push_back(std::move(c));
    }
  }
  return s;
}

void BM_TickConveyors(benchmark::State& st) {
  GameState s = belt_lines();
  std::size_t delivered = 0;
  for (auto _ : st) {
    delivered += tick_conveyors(s, 1.0f / 60.0f).size();
    for (BuildingState& b : s.buildings)
      if (b.kind == BuildingType::storage) b.output = {};
  }
  st.counters["delivered_per_step"] = benchmark::Counter(static_cast<double>(delivered) / st.iterations());
}
BENCHMARK(BM_TickConveyors);

}  // namespace
}  // namespace korvan
