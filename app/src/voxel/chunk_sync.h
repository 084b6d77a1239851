// Keeps the 64 terrain chunk entities in step with the voxel world. Marked chunks (and, on the first
// frame, all of them) are meshed within the frame on scoped worker threads; after a load the whole
// terrain is meshed on six detached threads from their own copies of the state, and the finished chunks
// are installed two per frame while the old meshes stay on screen.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "render/mesh_data.h"
#include "shared/resources.h"
#include "voxel/voxel_chunks.h"
#include "voxel/voxel_resources.h"
#include "world/assets.h"

namespace korvan::app {

using ChunkCoord = std::pair<i32, i32>;  // (cx, cz)

struct FinishedChunk {
  ChunkCoord at;
  render::MeshData mesh;
};

// Where the background threads leave their chunks.
struct RebuildQueue {
  std::mutex mutex;
  std::deque<FinishedChunk> chunks;
};

// The system's own state between frames.
struct ChunkSync {
  u32 last_generation = 0;
  std::shared_ptr<RebuildQueue> rebuild_queue;        // present while a background rebuild is collected
  std::shared_ptr<std::atomic<u32>> rebuild_pending;  // chunks the background threads have not finished
};

inline constexpr int kRebuildThreads = 6;
inline constexpr std::size_t kInstallsPerFrame = 2;
// From this many dirty chunks on, an in-frame rebuild is spread over kRebuildThreads threads.
inline constexpr std::size_t kSpreadFrom = 12;

// The chunks of one full rebuild, cz in the outer loop: (0, 0), (1, 0) ... (7, 7).
std::vector<ChunkCoord> all_chunks();
// Consecutive batches of ⌈n / threads⌉ chunks, so at most `threads` of them (fewer when they run out:
// 13 chunks on six threads are cut 3, 3, 3, 3, 1).
std::vector<std::vector<ChunkCoord>> cut_batches(const std::vector<ChunkCoord>& chunks, std::size_t threads);

// One scoped worker: meshes its batch in order from the shared, read-only state.
std::vector<FinishedChunk> mesh_chunk_batch(const std::vector<ChunkCoord>& batch, const GameState& state, u32 seed);
// One detached worker: meshes its batch from its own copy of the state, queueing each chunk as it is done
// and only then counting it off, so a zero count and an empty queue mean everything was installed.
void background_rebuild_worker(std::vector<ChunkCoord> batch, GameState state, std::shared_ptr<RebuildQueue> queue,
                               std::shared_ptr<std::atomic<u32>> pending);

// Without a renderer nothing is drawn, so nothing is meshed: the marks wait.
void sync_voxel_chunks(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats,
                       ecs::ResMut<render::RenderContext> meshes, ecs::ResMut<VoxelDirty> dirty,
                       ecs::Res<WorldReset> reset, ecs::Local<ChunkSync> sync,
                       ecs::Query<const VoxelChunk, const render::Mesh3d> chunks);

}  // namespace korvan::app
