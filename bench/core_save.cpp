// Save text throughput on a large state: the writer against the value tree's printer,
// and loading against the bare JSON parse of the same text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "engine/demo.h"
#include "engine/step.h"
#include "save/json_value.h"
#include "save/save.h"
#include "save/state_json.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

// A played world, built through the game's own rules: the transport demo (everything
// researched) with 60 buildings and 300 belts placed where placement allows them, a minute of
// play to move items along, and 20,000 dug surface voxels.
const GameState& large_state() {
  // Built once, on the first call, and then shared by the benchmarks here as a const reference, so
  // all of them work on the same world.
  static const GameState s = [] {
    GameState g = create_transport_demo(20261221);
    for (ResourceId r : kAllResources) g.inventory[r] = 1000000;
    constexpr BuildingType kKinds[] = {BuildingType::generator, BuildingType::smelter, BuildingType::assembler,
                                       BuildingType::storage,   BuildingType::lab,     BuildingType::cosmodrome};
    // The grid offers 16 by 16 spots, and buildings the demo already has count toward the 60. The
    // kind follows the current count, so a refused spot leaves the count unchanged and the same
    // kind is tried at the next one.
    for (float x = -34.0f; x <= 34.0f && g.buildings.size() < 60; x += 4.5f)
      for (float z = -34.0f; z <= 34.0f && g.buildings.size() < 60; z += 4.5f)
        place_building(g, kKinds[g.buildings.size() % 6], x, z, 0.0f);
    for (i32 tz = -30; tz <= 30 && g.conveyors.size() < 300; tz += 3)
      for (i32 tx = -30; tx <= 30 && g.conveyors.size() < 300; ++tx) place_conveyor(g, tx, tz, Dir::east);
    // 3600 steps of 1/60 s make the minute of play.
    for (int frame = 0; frame < 3600; ++frame) step(g, 1.0f / 60.0f, FrameInput{});
    int edits = 0;
    // Every second column on each axis is tried, 380 per row of x, so with no column skipped the
    // 20,000 edits are reached in the 53rd row.
    for (i32 x = -380; x < 380 && edits < 20000; x += 2)
      for (i32 z = -380; z < 380 && edits < 20000; z += 2) {
        const i32 top = static_cast<i32>(surface_level(g.seed, x, z)) - 1;
        // Columns whose top voxel would lie below y = 1 are passed over and do not count as edits.
        if (top < 1) continue;
        set_voxel(g, x, top, z, BlockKind::air);
        ++edits;
      }
    // The load benchmarks need text that loads, so a state the save check refuses ends the run
    // here instead of giving misleading times.
    if (auto m = validate_game_state(g)) {
      std::fprintf(stderr, "the benchmark state does not pass the save check: %s\n", m->c_str());
      std::abort();
    }
    return g;
  }();
  return s;
}

const std::string& large_text() {
  static const std::string text = serialize_state(large_state());
  return text;
}

// The bytes argument is what one iteration handled; multiplied by the iteration count it gives the
// throughput. The counters describe the shared state and its save text, whichever benchmark
// reports.
void report(benchmark::State& st, std::size_t bytes) {
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * bytes));
  st.counters["save_bytes"] = static_cast<double>(large_text().size());
  st.counters["voxel_edits"] = static_cast<double>(large_state().voxel_edits.size());
  st.counters["buildings"] = static_cast<double>(large_state().buildings.size());
  st.counters["belts"] = static_cast<double>(large_state().conveyors.size());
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

// The baseline for the writer: it builds the whole value tree, then prints it. The rate uses the
// length of its own output, which need not equal that of the save text.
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

// The lower reference for BM_ParseSave: the same text through the library parser, with no state
// read from it.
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
  // The save text wraps the state in an outer object, and the typed read takes only its "state"
  // member. Parsing happens before the loop, so it is not timed.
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
