// Save text throughput on a large state: the writer against the value tree's printer,
// and loading against the bare JSON parse of the same text.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/new_game.h"
#include "save/json_value.h"
#include "save/save.h"
#include "save/state_json.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

// A played-looking world: 20,000 dug voxels, 300 belts with items, 60 buildings.
const GameState& large_state() {
  static const GameState s = [] {
    GameState g = new_game(20261221);
    g.time = 5432.25f;
    int edits = 0;
    for (i32 x = -380; x < 380 && edits < 20000; x += 2)
      for (i32 z = -380; z < 380 && edits < 20000; z += 2) {
        const i32 top = static_cast<i32>(surface_level(g.seed, x, z)) - 1;
        if (top < 1) continue;
        set_voxel(g, x, top, z, BlockKind::air);
        ++edits;
      }
    for (u32 i = 0; i < 300; ++i) {
      ConveyorState c;
      c.id = conveyor_id(i + 1);
      c.tx = static_cast<i32>(i % 20) - 10;
      c.tz = static_cast<i32>(i / 20) - 8;
      c.dir = static_cast<Dir>(i % 4);
      c.items = {{ResourceId::iron_ore, 0.125f}, {ResourceId::coal, 0.5f}, {ResourceId::gear, 0.875f}};
      c.created_at = 100.0f + 0.37f * static_cast<float>(i);
      g.conveyors.push_back(c);
    }
    g.next_conveyor_id = 301;
    for (u32 i = 0; i < 60; ++i) {
      BuildingState b;
      b.id = building_id(i + 1);
      b.kind = static_cast<BuildingType>(i % 7);
      b.x = 20.0f + 2.7f * static_cast<float>(i % 8);
      b.z = -20.0f + 3.1f * static_cast<float>(i / 8);
      b.yaw = 0.1f * static_cast<float>(i);
      b.created_at = 12.5f * static_cast<float>(i);
      b.input = inventory_of({{ResourceId::iron_ore, i}, {ResourceId::coal, 2}});
      b.output = inventory_of({{ResourceId::iron_ingot, i % 5}});
      b.progress = 0.333f;
      b.connected = true;
      b.power_fraction = 0.75f;
      g.buildings.push_back(b);
    }
    g.next_building_id = 61;
    return g;
  }();
  return s;
}

const std::string& large_text() {
  static const std::string text = serialize_state(large_state());
  return text;
}

void report(benchmark::State& st, std::size_t bytes) {
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes));
  st.counters["save_bytes"] = static_cast<double>(large_text().size());
  st.counters["voxel_edits"] = static_cast<double>(large_state().voxel_edits.size());
}

void BM_SerializeState(benchmark::State& st) {
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::string text = serialize_state(large_state());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  report(st, bytes);
}
BENCHMARK(BM_SerializeState)->Unit(benchmark::kMillisecond);

void BM_TreeThenLibraryDump(benchmark::State& st) {
  std::size_t bytes = 0;
  for (auto _ : st) {
    std::string text = state_to_json_value(large_state()).value().dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  report(st, bytes);
}
BENCHMARK(BM_TreeThenLibraryDump)->Unit(benchmark::kMillisecond);

void BM_ParseSave(benchmark::State& st) {
  for (auto _ : st) {
    auto r = parse_save(large_text());
    if (!r.ok()) st.SkipWithError(r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
  report(st, large_text().size());
}
BENCHMARK(BM_ParseSave)->Unit(benchmark::kMillisecond);

void BM_LibraryParseOnly(benchmark::State& st) {
  for (auto _ : st) {
    auto v = nlohmann::json::parse(large_text());
    benchmark::DoNotOptimize(v);
  }
  report(st, large_text().size());
}
BENCHMARK(BM_LibraryParseOnly)->Unit(benchmark::kMillisecond);

// The two halves of a load: the strict parse into the tree, and the typed read.
void BM_StrictParseOnly(benchmark::State& st) {
  for (auto _ : st) {
    auto v = parse_json_strict(large_text());
    benchmark::DoNotOptimize(v);
  }
  report(st, large_text().size());
}
BENCHMARK(BM_StrictParseOnly)->Unit(benchmark::kMillisecond);

void BM_ReadStateOnly(benchmark::State& st) {
  const JsonValue tree = (*parse_json_strict(large_text()))["state"];
  for (auto _ : st) {
    auto r = read_state_json(tree);
    benchmark::DoNotOptimize(r);
  }
  report(st, large_text().size());
}
BENCHMARK(BM_ReadStateOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan
