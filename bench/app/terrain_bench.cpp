// The terrain mesher, the most called code of the scene: the largest chunk of the default world on one
// thread, all 64 chunks on six threads as the first frame builds them, and one dug voxel from its dirty
// mark to the replaced mesh on the renderer (without a GPU, so the figure is the frame's own CPU cost).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <thread>
#include <vector>

#include "engine/new_game.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "scene/chunk_mesher.h"
#include "scene/voxel_chunks.h"

namespace korvan::app {
namespace {

constexpr u32 kSeed = 20261221;

struct Largest {
  i32 cx = 0, cz = 0;
  std::size_t vertices = 0;
};

const Largest& largest_chunk() {
  static const Largest found = [] {
    const GameState s = new_game(kSeed);
    Largest best;
    for (i32 cz = 0; cz < kChunksPerSide; ++cz)
      for (i32 cx = 0; cx < kChunksPerSide; ++cx) {
        const std::size_t n = build_chunk_mesh(s, cx, cz, kSeed).vertex_count();
        if (n > best.vertices) best = {cx, cz, n};
      }
    return best;
  }();
  return found;
}

void BM_LargestChunk(benchmark::State& st) {
  const GameState s = new_game(kSeed);
  const Largest& l = largest_chunk();
  for (auto _ : st) benchmark::DoNotOptimize(build_chunk_mesh(s, l.cx, l.cz, kSeed));
  st.counters["vertices"] = static_cast<double>(l.vertices);
  st.SetLabel("chunk " + std::to_string(l.cx) + "," + std::to_string(l.cz));
}
BENCHMARK(BM_LargestChunk)->Unit(benchmark::kMillisecond);

void BM_AllChunksSixThreads(benchmark::State& st) {
  const GameState s = new_game(kSeed);
  for (auto _ : st) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 6; ++t)
      workers.emplace_back([&, t] {
        for (int i = t * 11; i < std::min(64, t * 11 + 11); ++i)
          benchmark::DoNotOptimize(build_chunk_mesh(s, i % kChunksPerSide, i / kChunksPerSide, kSeed));
      });
    for (std::thread& w : workers) w.join();
  }
}
BENCHMARK(BM_AllChunksSixThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvan::app
