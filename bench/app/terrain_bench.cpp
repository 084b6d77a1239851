// The terrain mesher, the most called code of the scene: the largest chunk of the default world on one
// thread, all 64 chunks on six threads as the first frame builds them, and one dug voxel from its dirty
// mark to the replaced mesh on the renderer (without a GPU, so the figure is the frame's own CPU cost).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <thread>
#include <vector>

#include "engine/new_game.h"
#include "main/allocator.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "voxel/chunk_mesher.h"
#include "voxel/chunk_sync.h"
#include "voxel/voxel.h"
#include "voxel/voxel_chunks.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

constexpr u32 kSeed = 20261221;

// The allocator as the game sets it up in main.
[[maybe_unused]] const bool kTuned = (keep_large_blocks_for_reuse(), true);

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

namespace korvan::app {
namespace {

// The chunk sync alone over a renderer without a GPU: the frame's own CPU cost of meshing and uploading.
struct TerrainScene {
  std::unique_ptr<render::Renderer> renderer;
  ecs::App app;

  TerrainScene() {
    render::RenderConfig rc;
    rc.noop_backend = true;
    rc.width = 64;
    rc.height = 64;
    renderer = render::Renderer::create(rc);
    app.insert_resource(render::RenderContext{renderer.get()})
        .insert_resource(Game{new_game(kSeed)})
        .insert_resource(VoxelDirty{})
        .insert_resource(WorldReset{});
    app.add_startup(ecs::system<setup_world>());
    app.add_systems(ecs::Stage::Update, "Visuals", ecs::system<sync_voxel_chunks>());
  }
  GameState& state() { return app.world().resource<Game>()->state; }
  VoxelDirty& dirty() { return *app.world().resource<VoxelDirty>(); }
  void frame() { app.update(1.0f / 60); }
};

// Also counts what the terrain takes on the renderer: every vertex has a position, a tangent frame and a
// half-float colour (28 bytes), every index 4 bytes; "list_MB" is the same terrain as six-vertex lists.
void BM_FirstFrame(benchmark::State& st) {
  spdlog::set_level(spdlog::level::warn);
  double vertices = 0, indices = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto scene = std::make_unique<TerrainScene>();
    scene->app.run_startup();
    st.ResumeTiming();
    scene->frame();
    st.PauseTiming();
    vertices = indices = 0;
    ecs::Query<const render::Mesh3d, const VoxelChunk>(scene->app.world(), 0)
        .each([&](const render::Mesh3d& m, const VoxelChunk&) {
          vertices += static_cast<double>(m.mesh->vertex_count());
          indices += static_cast<double>(m.mesh->index_count());
        });
    scene.reset();
    st.ResumeTiming();
  }
  constexpr double kVertexBytes = 28, kIndexBytes = 4;
  st.counters["triangles"] = indices / 3;
  st.counters["quads_MB"] = (vertices * kVertexBytes + indices * kIndexBytes) / 1e6;
  st.counters["list_MB"] = indices * kVertexBytes / 1e6;
  spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One voxel dug and put back in turn, in the middle of the start chunk (4, 4) or of the largest one: the
// frame from the dirty mark to the replaced mesh.
void BM_DigToReplacedMesh(benchmark::State& st) {
  spdlog::set_level(spdlog::level::warn);
  TerrainScene scene;
  scene.frame();
  const Largest& l = largest_chunk();
  const i32 cx = st.range(0) ? l.cx : 4, cz = st.range(0) ? l.cz : 4;
  const i32 x = kChunkColumns * cx - kWorldHalfColumns + 40, z = kChunkColumns * cz - kWorldHalfColumns + 40;
  const i32 y = static_cast<i32>(surface_level(kSeed, x, z)) - 1;
  bool dug = false;
  for (auto _ : st) {
    dug = !dug;
    set_voxel(scene.state(), x, y, z, dug ? BlockKind::air : BlockKind::grass);
    mark_voxel_dirty(scene.dirty(), x, z);
    scene.frame();
    st.PauseTiming();
    scene.renderer->meshes().collect();
    st.ResumeTiming();
  }
  st.SetLabel("chunk " + std::to_string(cx) + "," + std::to_string(cz));
  spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_DigToReplacedMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvan::app

namespace korvan::app {
namespace {

// The largest chunk's quads turned into indexed vertices, as the chunk sync hands them to the renderer.
void BM_IndexQuadsLargestChunk(benchmark::State& st) {
  const Largest& l = largest_chunk();
  const render::MeshData list = build_chunk_mesh(new_game(kSeed), l.cx, l.cz, kSeed);
  for (auto _ : st) {
    st.PauseTiming();
    render::MeshData copy = list;
    st.ResumeTiming();
    benchmark::DoNotOptimize(render::index_quads(std::move(copy)));
  }
}
BENCHMARK(BM_IndexQuadsLargestChunk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan::app
