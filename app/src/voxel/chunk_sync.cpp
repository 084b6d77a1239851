#include "voxel/chunk_sync.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "render/renderer.h"
#include "voxel/chunk_mesher.h"
#include "voxel/terrain_base_check.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

using Clock = std::chrono::steady_clock;
using ChunkMap = std::map<ChunkCoord, render::MeshHandle>;

// Above this an in-frame rebuild is worth a log line, as is any rebuild of more than kQuietChunks chunks.
constexpr float kSlowRebuildMs = 25.0f;
constexpr std::size_t kQuietChunks = 7;

float ms_since(Clock::time_point start) {
  return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

// The stores do not refuse a well-formed mesh; when one does, the terrain can no longer be trusted.
[[noreturn]] void fail(const std::string& what) {
  spdlog::critical("[voxel] внутренняя ошибка: {}", what);
  std::abort();
}

struct Installer {
  ecs::Commands& commands;
  render::Renderer& renderer;
  const render::MaterialHandle& material;
  const ChunkMap& map;

  // A chunk already shown gets its mesh replaced under the same handle; any other coordinate, inside the
  // grid or not, gets an entity of its own. The renderer takes the quads as four indexed vertices each:
  // the same picture, pixel for pixel, from a third fewer vertices, which draws faster here.
  void operator()(FinishedChunk&& chunk) const {
    const auto [cx, cz] = chunk.at;
    const render::MeshData quads = render::index_quads(std::move(chunk.mesh));
    std::string error;
    if (const auto it = map.find(chunk.at); it != map.end()) {
      if (!renderer.replace_mesh(it->second, quads, &error))
        fail(fmt::format("чанк {}:{} не заменён: {}", cx, cz, error));
      return;
    }
    render::MeshHandle mesh = renderer.create_mesh(quads, &error);
    if (!mesh) fail(fmt::format("чанк {}:{} не создан: {}", cx, cz, error));
    commands.spawn(render::Mesh3d{std::move(mesh)}, render::MeshMaterial3d{material}, ecs::Transform{},
                   ecs::Visibility::Inherited, VoxelChunk{cx, cz}, ecs::Name{fmt::format("VoxelChunk:{}:{}", cx, cz)});
  }
};

std::optional<FinishedChunk> pop_front(RebuildQueue& q) {
  std::lock_guard lock(q.mutex);
  if (q.chunks.empty()) return std::nullopt;
  FinishedChunk c = std::move(q.chunks.front());
  q.chunks.pop_front();
  return c;
}

std::size_t queued(RebuildQueue& q) {
  std::lock_guard lock(q.mutex);
  return q.chunks.size();
}

// Installs up to two finished chunks; true once every chunk of the rebuild is in.
bool collect_background(ChunkSync& sync, const Installer& install) {
  for (std::size_t i = 0; i < kInstallsPerFrame; ++i) {
    std::optional<FinishedChunk> c = pop_front(*sync.rebuild_queue);
    if (!c) break;
    install(std::move(*c));
  }
  return sync.rebuild_pending->load() == 0 && queued(*sync.rebuild_queue) == 0;
}

void start_background(ChunkSync& sync, const GameState& state, const std::vector<ChunkCoord>& chunks) {
  auto queue = std::make_shared<RebuildQueue>();
  auto pending = std::make_shared<std::atomic<u32>>(static_cast<u32>(chunks.size()));
  for (const std::vector<ChunkCoord>& b : cut_batches(chunks, kRebuildThreads))
    std::thread(background_rebuild_worker, b, state, queue, pending).detach();
  spdlog::info("[voxel] WorldReset: запущена фоновая пересборка {} чанков ({} потоков, по {} чанка/кадр)",
               chunks.size(), kRebuildThreads, kInstallsPerFrame);
  sync.rebuild_queue = std::move(queue);
  sync.rebuild_pending = std::move(pending);
}

// Meshes the chunks on scoped threads that borrow the live state, all joined before this returns.
std::vector<FinishedChunk> mesh_in_frame(const std::vector<ChunkCoord>& chunks, const GameState& state,
                                         std::size_t threads) {
  const std::vector<std::vector<ChunkCoord>> batches = cut_batches(chunks, threads);
  std::vector<std::vector<FinishedChunk>> results(batches.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < batches.size(); ++i)
      workers.emplace_back([&, i] { results[i] = mesh_chunk_batch(batches[i], state, state.seed); });
  }
  std::vector<FinishedChunk> out;
  out.reserve(chunks.size());
  for (auto& r : results)
    for (FinishedChunk& c : r) out.push_back(std::move(c));
  return out;
}

}  // namespace

std::vector<ChunkCoord> all_chunks() {
  std::vector<ChunkCoord> out;
  for (i32 cz = 0; cz < kChunksPerSide; ++cz)
    for (i32 cx = 0; cx < kChunksPerSide; ++cx) out.emplace_back(cx, cz);
  return out;
}

std::vector<std::vector<ChunkCoord>> cut_batches(const std::vector<ChunkCoord>& chunks, std::size_t threads) {
  std::vector<std::vector<ChunkCoord>> out;
  if (chunks.empty() || threads == 0) return out;
  const std::size_t size = std::max<std::size_t>(1, (chunks.size() + threads - 1) / threads);
  for (std::size_t i = 0; i < chunks.size(); i += size)
    out.emplace_back(chunks.begin() + static_cast<std::ptrdiff_t>(i),
                     chunks.begin() + static_cast<std::ptrdiff_t>(std::min(i + size, chunks.size())));
  return out;
}

std::vector<FinishedChunk> mesh_chunk_batch(const std::vector<ChunkCoord>& batch, const GameState& state, u32 seed) {
  std::vector<FinishedChunk> out;
  out.reserve(batch.size());
  for (const auto& [cx, cz] : batch) out.push_back({{cx, cz}, build_chunk_mesh(state, cx, cz, seed)});
  return out;
}

void background_rebuild_worker(std::vector<ChunkCoord> batch, GameState state, std::shared_ptr<RebuildQueue> queue,
                               std::shared_ptr<std::atomic<u32>> pending) {
  for (const auto& [cx, cz] : batch) {
    FinishedChunk c{{cx, cz}, build_chunk_mesh(state, cx, cz, state.seed)};
    {
      std::lock_guard lock(queue->mutex);
      queue->chunks.push_back(std::move(c));
    }
    pending->fetch_sub(1);
  }
}

void sync_voxel_chunks(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats,
                       ecs::ResMut<render::RenderContext> meshes, ecs::ResMut<VoxelDirty> dirty,
                       ecs::Res<WorldReset> reset, ecs::Local<ChunkSync> sync,
                       ecs::Query<const VoxelChunk, const render::Mesh3d> chunks) {
  if (!meshes->renderer) return;
  // A load: everything is meshed again, and a rebuild still running for the old world is abandoned (its
  // threads finish into a queue nobody reads).
  if (reset->generation != sync->last_generation) {
    sync->last_generation = reset->generation;
    dirty->full_rebuild = true;
    sync->rebuild_queue.reset();
    sync->rebuild_pending.reset();
  }
  ChunkMap map;
  chunks.each([&](const VoxelChunk& c, const render::Mesh3d& m) { map[{c.cx, c.cz}] = m.mesh; });
  const Clock::time_point start = Clock::now();
  const Installer install{commands, *meshes->renderer, mats->terrain, map};

  if (sync->rebuild_queue) {
    // Marks made meanwhile wait: the background threads mesh the world as it was at the load.
    if (!collect_background(*sync, install)) return;
    sync->rebuild_queue.reset();
    sync->rebuild_pending.reset();
    // Only the full rebuild is done. Voxels edited while it ran are not in its meshes, so their marks
    // stay and are rebuilt in-frame by the next run.
    dirty->full_rebuild = false;
    spdlog::info("[voxel] фоновая пересборка после загрузки завершена ({} чанка, ~{:.0f} мс на кадр-очередь)",
                 kChunkCount, ms_since(start));
    return;
  }
  if (!dirty->full_rebuild && dirty->chunks.empty()) return;

  const GameState& state = game->state;
  base_check_once(state.seed);
  const std::vector<ChunkCoord> list =
      dirty->full_rebuild ? all_chunks() : std::vector<ChunkCoord>(dirty->chunks.begin(), dirty->chunks.end());
  if (dirty->full_rebuild && !map.empty()) {
    start_background(*sync, state, list);
    dirty->full_rebuild = false;  // the copies hold every edit made so far
    dirty->chunks.clear();
    return;
  }

  const std::size_t threads = list.size() < kSpreadFrom ? 1 : kRebuildThreads;
  for (FinishedChunk& c : mesh_in_frame(list, state, threads)) install(std::move(c));
  dirty->full_rebuild = false;
  dirty->chunks.clear();
  const float ms = ms_since(start);
  if (ms > kSlowRebuildMs || list.size() > kQuietChunks)
    spdlog::info("[voxel] пересобрано чанков: {} за {:.1f} мс (потоков: {})", list.size(), ms, threads);
}

}  // namespace korvan::app
