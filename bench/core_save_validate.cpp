// The check that runs before every save (and every autosave) on a large played state:
// 60 buildings, 300 belts and 20,000 terrain edits on top of a new world.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/new_game.h"
#include "save/save.h"
#include "save/state_json.h"
#include "save/validate.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

GameState large_state() {
  GameState s = new_game(20261221);
  constexpr BuildingType kKinds[] = {BuildingType::generator,  BuildingType::smelter, BuildingType::assembler,
                                     BuildingType::auto_miner, BuildingType::storage, BuildingType::lab};
  for (u32 i = 0; i < 60; ++i) {
    BuildingState b;
    b.id = building_id(s.next_building_id++);
    b.kind = kKinds[i % 6];
    b.x = -28.5f + 4.0f * static_cast<float>(i % 15);
    b.z = 14.5f + 4.0f * static_cast<float>(i / 15);
    b.connected = true;
    s.buildings.push_back(b);
  }
  // Eight rows of belts running east, each ending on an empty tile.
  for (i32 row = 0; s.conveyors.size() < 300; ++row)
    for (i32 x = -20; x < 20 && s.conveyors.size() < 300; ++x) {
      ConveyorState c;
      c.id = conveyor_id(s.next_conveyor_id++);
      c.tx = x;
      c.tz = -8 + row;
      c.dir = Dir::east;
      c.items = {{ResourceId::coal, 0.0f}, {ResourceId::stone, 0.5f}};
      s.conveyors.push_back(c);
    }
  // Terrain edits, sorted, each a real change of the block underneath.
  for (i32 x = -300; s.voxel_edits.size() < 20000; ++x)
    for (i32 z = -50; z < 50; ++z) {
      const BlockKind base = base_block(s.seed, x, 1, z);
      s.voxel_edits.push_back({x, 1, z, base == BlockKind::air ? BlockKind::stone : BlockKind::air});
    }
  return s;
}

const GameState& state() {
  static const GameState s = [] {
    GameState g = large_state();
    if (auto m = validate_game_state(g)) {
      std::fprintf(stderr, "the benchmark state does not pass the save check: %s\n", m->c_str());
      std::abort();
    }
    return g;
  }();
  return s;
}

void BM_ValidateGameState(benchmark::State& st) {
  const GameState& s = state();
  for (auto _ : st) benchmark::DoNotOptimize(validate_game_state(s));
}
BENCHMARK(BM_ValidateGameState)->Unit(benchmark::kMicrosecond);

// The check alone, on a tree already built.
void BM_ValidateStateValue(benchmark::State& st) {
  const JsonValue tree = state_to_json_value(state()).value();
  for (auto _ : st) benchmark::DoNotOptimize(validate_state_value(tree));
}
BENCHMARK(BM_ValidateStateValue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan
