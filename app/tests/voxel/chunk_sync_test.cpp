// The chunk sync frame by frame: the first build, in-frame rebuilds of marked chunks, the background
// rebuild after a load and its two installs per frame, and the log lines each way of working leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/new_game.h"
#include "support/log_capture.h"
#include "support/terrain_app.h"
#include "voxel/chunk_mesher.h"
#include "voxel/terrain_base_check.h"
#include "voxel/voxel.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

using testing::ChunkSnapshot;
using testing::LogCapture;
using testing::replaced_since;
using testing::TerrainApp;

constexpr u32 kSeed = 20261221;
// Cut off at the tilde, so the match does not depend on the figure that follows.
const std::string kCompleted = "[voxel] фоновая пересборка после загрузки завершена (64 чанка, ~";

// Frames until the background rebuild is complete, each installing at most two chunks; the frames are
// counted, and the number of chunks each one installed is checked.
int frames_until_complete(TerrainApp& t, LogCapture& log) {
  for (int frame = 1; frame <= 20000; ++frame) {
    // Taken anew before each frame, so the limit of two applies per frame and not to the running
    // total.
    const ChunkSnapshot before = t.chunks();
    t.frame();
    EXPECT_LE(replaced_since(before), 2u) << "frame " << frame;
    if (log.has(kCompleted)) return frame;
    // Gives the background threads time to mesh; without the pause the loop could use up its
    // frames before they finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the background rebuild never completed";
  // Zero also fails the callers' check for at least 32 frames.
  return 0;
}

TEST(ChunkSync, CutsBatchesOfAtMostOneThreadsShare) {
  struct Case {
    std::size_t chunks, threads;
    std::vector<std::size_t> sizes;
  };
  // The batch size is chunks / threads rounded up: 64 on 6 gives 11, so five batches of 11 and a
  // last one of 9. 13 on 6 gives 3, which fills only five batches and leaves one thread without
  // work.
  const std::vector<Case> cases = {
      {64, 6, {11, 11, 11, 11, 11, 9}},
      {13, 6, {3, 3, 3, 3, 1}},
      {12, 6, {2, 2, 2, 2, 2, 2}},
      {8, 1, {8}},
      {1, 1, {1}},
      {0, 6, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ChunkCoord> all = all_chunks();
    const std::vector<ChunkCoord> list(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.chunks));
    std::vector<std::size_t> sizes;
    std::vector<ChunkCoord> joined;
    for (const auto& b : cut_batches(list, c.threads)) {
      sizes.push_back(b.size());
      joined.insert(joined.end(), b.begin(), b.end());
    }
    EXPECT_EQ(sizes, c.sizes) << c.chunks << " on " << c.threads;
    // Comparing the joined batches with the input shows that no chunk is lost, repeated or moved.
    EXPECT_EQ(joined, list) << "consecutive, in order";
  }
  const std::vector<ChunkCoord> all = all_chunks();
  ASSERT_EQ(all.size(), 64u);
  // cx runs fastest, so chunk (cx, cz) sits at index 8 · cz + cx.
  EXPECT_EQ(all[1], (ChunkCoord{1, 0}));
  EXPECT_EQ(all[8], (ChunkCoord{0, 1}));
  EXPECT_EQ(all.back(), (ChunkCoord{7, 7}));
}

TEST(ChunkSync, TheMesherAndTheCoreAgreeOnUntouchedColumns) {
  for (const u32 seed : {kSeed, 1u, 0xFFFFFFFFu}) {
    const BaseCheck c = check_base_rule(seed);
    // Both counts are pinned, since matches alone would not reveal extra comparisons that failed.
    EXPECT_EQ(c.comparisons, 288u) << seed;
    EXPECT_EQ(c.matches, 288u) << seed;
  }
}

TEST(ChunkSync, FirstFrameBuildsEveryChunkOnSixThreads) {
  LogCapture log;
  // Must come before the first frame: the log line checked below has to contain this app's base
  // check, whatever earlier tests did in the same process.
  rearm_base_check();
  TerrainApp t(new_game(kSeed));
  t.frame();
  const ChunkSnapshot chunks = t.chunks();
  ASSERT_EQ(chunks.size(), 64u);
  const render::MaterialHandle terrain = t.world().resource<Mats>()->terrain;
  std::size_t drawn = 0;
  for (const auto& [at, c] : chunks) {
    EXPECT_GE(at.first, 0);
    EXPECT_LE(at.first, 7);
    EXPECT_EQ(c.name, "VoxelChunk:" + std::to_string(at.first) + ":" + std::to_string(at.second));
    ASSERT_TRUE(c.mesh);
    // The meshes carry no index list, so the index count equals the vertex count. A mesh built
    // here directly serves as the reference for the one the threads made.
    EXPECT_EQ(c.mesh->index_count(), build_chunk_mesh(t.state(), at.first, at.second, kSeed).vertex_count());
    EXPECT_EQ(t.world().get<render::MeshMaterial3d>(c.entity)->material, terrain);
    const ecs::Transform* tr = t.world().get<ecs::Transform>(c.entity);
    ASSERT_TRUE(tr);
    // The mesher writes positions in world metres, so a chunk entity must not be moved to its
    // place a second time.
    EXPECT_EQ(tr->translation, glm::vec3(0.0f));
    EXPECT_FALSE(t.world().get<render::NotShadowCaster>(c.entity));
    // Chunks of open sea have no faces, yet they get an entity and a mesh as well. The count below
    // therefore depends on the seed.
    if (!c.mesh->empty()) ++drawn;
  }
  EXPECT_EQ(drawn, 37u) << "non-empty chunks of the default world";
  EXPECT_TRUE(
      log.has("[voxel] микро-сетка: VOXEL_SCALE=0.1667, чанк 96×96 микроячеек (8×8=64 чанков), base-check 288/288"))
      << log.text();
  EXPECT_TRUE(log.has("[voxel] пересобрано чанков: 64 за ")) << log.text();
  EXPECT_TRUE(log.has(" мс (потоков: 6)")) << log.text();
  // A new app starts with full_rebuild set; the first build has to clear it, or every frame would
  // build everything again.
  EXPECT_FALSE(t.dirty().full_rebuild);
  EXPECT_TRUE(t.dirty().chunks.empty());

  // Nothing marked: the next frames leave every mesh alone and spawn nothing.
  log.clear();
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_EQ(replaced_since(chunks), 0u);
  EXPECT_EQ(t.chunks().size(), 64u);
  EXPECT_EQ(log.text(), "");
}

TEST(ChunkSync, MarkedChunksAreRebuiltWithinTheFrame) {
  // A column in the middle of chunk (cx, cz) marks that chunk alone.
  auto middle = [](i32 cx, i32 cz) {
    // 48 is half of a chunk's 96 columns, far from any border. For cx = 4 this gives 96 · 4 - 384
    // + 48 = 48.
    return std::pair{kChunkColumns * cx - kWorldHalfColumns + 48, kChunkColumns * cz - kWorldHalfColumns + 48};
  };
  struct Case {
    std::vector<std::pair<i32, i32>> columns;  // marked through mark_voxel_dirty
    std::size_t rebuilt;
    const char* threads;  // in the log line; null when the rebuild may stay quiet
  };
  std::vector<std::pair<i32, i32>> eight, thirteen;
  for (i32 i = 0; i < 8; ++i) eight.push_back(middle(i, 2));
  // Wraps after eight: chunks (0, 3) to (7, 3), then (0, 4) to (4, 4).
  for (i32 i = 0; i < 13; ++i) thirteen.push_back(middle(i % 8, 3 + i / 8));
  // Column (0, 0) is the corner of chunk (4, 4), so it also marks (3, 4) and (4, 3), whose faces
  // may border it; the diagonal (3, 3) shares no face with it. Eight chunks still run on one
  // thread, thirteen on six.
  const std::vector<Case> cases = {
      {{{10, 10}}, 1, nullptr},
      {{{0, 0}}, 3, nullptr},
      {eight, 8, "(потоков: 1)"},
      {thirteen, 13, "(потоков: 6)"},
  };
  // One app serves all cases, so each must leave the marks empty or the next count would include
  // them.
  TerrainApp t(new_game(kSeed));
  t.frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rebuilt);
    LogCapture log;
    const ChunkSnapshot before = t.chunks();
    for (const auto& [x, z] : c.columns) mark_voxel_dirty(t.dirty(), x, z);
    t.frame();
    EXPECT_EQ(replaced_since(before), c.rebuilt);
    EXPECT_EQ(t.chunks().size(), 64u) << "no entity is spawned";
    EXPECT_TRUE(t.dirty().chunks.empty());
    const std::string line = "[voxel] пересобрано чанков: " + std::to_string(c.rebuilt) + " за ";
    if (c.threads) EXPECT_TRUE(log.has(line) && log.has(c.threads)) << log.text();
    else testing::expect_quiet_unless_slow(log.text(), c.rebuilt);
  }
}

TEST(ChunkSync, AMarkBeyondTheGridGetsAnEmptyChunkOfItsOwn) {
  TerrainApp t(new_game(kSeed));
  t.frame();
  // -384 is the westernmost column, so its western neighbour falls into a chunk outside the grid.
  mark_voxel_dirty(t.dirty(), -384, 10);  // marks (0, 4) and (−1, 4)
  t.frame();
  ChunkSnapshot chunks = t.chunks();
  ASSERT_EQ(chunks.size(), 65u);
  const testing::ChunkEntity& outside = chunks.at({-1, 4});
  EXPECT_EQ(outside.name, "VoxelChunk:-1:4");
  EXPECT_TRUE(outside.mesh->empty());
  mark_voxel_dirty(t.dirty(), -384, 10);
  t.frame();
  EXPECT_EQ(t.chunks().size(), 65u);
  // The two are (0, 4) and (-1, 4); the second reuses the entity spawned before.
  EXPECT_EQ(replaced_since(chunks), 2u) << "its empty mesh is replaced like any other";
}

TEST(ChunkSync, ALoadRebuildsInTheBackgroundTwoChunksAFrame) {
  TerrainApp t(new_game(kSeed));
  t.frame();
  const ChunkSnapshot first = t.chunks();
  LogCapture log;
  t.load();
  t.frame();
  EXPECT_TRUE(log.has("[voxel] WorldReset: запущена фоновая пересборка 64 чанков (6 потоков, по 2 чанка/кадр)"))
      << log.text();
  EXPECT_EQ(replaced_since(first), 0u) << "the start leaves the old meshes on screen";
  // Cleared when the rebuild starts, not when it ends, although no new mesh is installed yet.
  EXPECT_FALSE(t.dirty().full_rebuild);

  // A mark made meanwhile waits for the rebuild to complete.
  mark_voxel_dirty(t.dirty(), 10, 10);
  const int frames = frames_until_complete(t, log);
  // 64 chunks at two per frame need at least 32 frames, and more when the threads have fewer than
  // two ready.
  EXPECT_GE(frames, 32);
  EXPECT_EQ(replaced_since(first), 64u) << "every chunk replaced once at least";
  EXPECT_EQ(t.chunks().size(), 64u) << "no entity is spawned";
  EXPECT_EQ(log.count("[voxel] WorldReset:"), 1u);
  EXPECT_EQ(log.count(kCompleted), 1u);
  // Column (10, 10) lies inside chunk (4, 4) and touches no border, so it leaves this one mark.
  EXPECT_EQ(t.dirty().chunks, (std::set<ChunkCoord>{{4, 4}})) << "the mark outlives the rebuild";

  // The run after completion rebuilds it.
  const ChunkSnapshot done = t.chunks();
  t.frame();
  EXPECT_EQ(replaced_since(done), 1u);
  EXPECT_TRUE(t.dirty().chunks.empty());
}

// The background threads mesh the world as it was loaded; a block dug in the next frame must still
// reach the screen once they are done.
TEST(ChunkSync, ABlockDugDuringTheBackgroundRebuildShowsAfterIt) {
  TerrainApp t(new_game(kSeed));
  t.frame();
  LogCapture log;
  t.load();
  t.frame();
  // Copied before the dig, as the world the background threads are meshing.
  const GameState loaded = t.state();
  const i32 x = 10, z = 10, y = static_cast<i32>(surface_level(kSeed, x, z)) - 1;
  set_voxel(t.state(), x, y, z, BlockKind::air);
  // The mark is needed besides set_voxel, which changes the state only; it is what brings the
  // chunk back for a rebuild.
  mark_voxel_dirty(t.dirty(), x, z);
  frames_until_complete(t, log);
  // The frame that completes the rebuild leaves the mark standing; this one meshes chunk (4, 4)
  // from the current state.
  t.frame();
  const render::MeshHandle mesh = t.chunks().at({4, 4}).mesh;
  const std::size_t with_hole = build_chunk_mesh(t.state(), 4, 4, kSeed).vertex_count();
  // If the hole did not change the vertex count, the comparison below could not tell the old mesh
  // from the new one.
  ASSERT_NE(with_hole, build_chunk_mesh(loaded, 4, 4, kSeed).vertex_count());
  EXPECT_EQ(mesh->index_count(), with_hole) << "the chunk shows the hole";
}

TEST(ChunkSync, ASecondLoadAbandonsTheFirstRebuild) {
  TerrainApp t(new_game(kSeed));
  t.frame();
  LogCapture log;
  t.load();
  t.frame();
  // Lets the first rebuild run on for a frame, so the second load interrupts work under way.
  t.frame();
  t.load();
  // Whatever the first rebuild has installed so far is already in this snapshot, so only later
  // installs would count.
  const ChunkSnapshot before = t.chunks();
  t.frame();
  EXPECT_EQ(log.count("[voxel] WorldReset: запущена фоновая пересборка 64 чанков"), 2u);
  EXPECT_EQ(replaced_since(before), 0u) << "the second start installs nothing of the first";
  const int frames = frames_until_complete(t, log);
  // Chunks the first rebuild installed do not shorten the second, which starts again from all 64.
  EXPECT_GE(frames, 32) << "all 64 chunks of the second rebuild, two per frame";
  EXPECT_EQ(t.chunks().size(), 64u);
}

TEST(ChunkSync, WithoutARendererTheMarksWait) {
  // false leaves the app without a renderer, so no mesh can be made.
  TerrainApp t(new_game(kSeed), false);
  t.frame();
  mark_voxel_dirty(t.dirty(), 10, 10);
  t.frame();
  EXPECT_TRUE(t.chunks().empty());
  // Neither the full rebuild nor the single mark is dropped, so the work is still pending after
  // frames that could not do it.
  EXPECT_TRUE(t.dirty().full_rebuild);
  EXPECT_EQ(t.dirty().chunks.size(), 1u);
}

}  // namespace
}  // namespace korvan::app
