// World generation and voxel queries: the terrain mesher samples surface_level millions of times
// and the aim ray runs every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/new_game.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr u32 kSeed = 20261221;

void BM_NewGame(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(new_game(kSeed));
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond);

void BM_SurfaceLevelPerColumn(benchmark::State& st) {
  i32 x = -384, z = -384;
  for (auto _ : st) {
    benchmark::DoNotOptimize(surface_level(kSeed, x, z));
    if (++x > 383) {
      x = -384;
      if (++z > 383) z = -384;
    }
  }
}
BENCHMARK(BM_SurfaceLevelPerColumn);

void BM_BaseBlockPerVoxel(benchmark::State& st) {
  i32 x = -384, y = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(base_block(kSeed, x, y, 17));
    if (++y > 143) {
      y = 0;
      if (++x > 383) x = -384;
    }
  }
}
BENCHMARK(BM_BaseBlockPerVoxel);

// The aim ray: 6.5 m from the eye, looking down at the ground at a spread of headings.
void BM_Raycast65m(benchmark::State& st) {
  GameState s = new_game(kSeed);
  const std::array<float, 3> eye{s.player.x, s.player.y + 1.2f, s.player.z};
  int k = 0;
  for (auto _ : st) {
    float a = 0.1f * static_cast<float>(k++ % 63);
    benchmark::DoNotOptimize(raycast_voxels(s, eye, {std::sin(a), -0.25f, std::cos(a)}, 6.5f));
  }
}
BENCHMARK(BM_Raycast65m);

// A ray that meets nothing within reach walks its whole 6.5 m.
void BM_Raycast65mMiss(benchmark::State& st) {
  GameState s = new_game(kSeed);
  const std::array<float, 3> eye{s.player.x, s.player.y + 1.2f, s.player.z};
  for (auto _ : st) benchmark::DoNotOptimize(raycast_voxels(s, eye, {0.7f, 0.05f, 0.3f}, 6.5f));
}
BENCHMARK(BM_Raycast65mMiss);

}  // namespace
}  // namespace korvan
