// The terrain in the running shell, over a renderer without a GPU: the first frame's 64 chunks, a dug
// voxel's single rebuilt chunk, and a load's background rebuild.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "render/renderer.h"
#include "support/log_capture.h"
#include "support/shell_harness.h"
#include "support/terrain_app.h"
#include "voxel/terrain_base_check.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::chunk_entities;
using testing::ChunkSnapshot;
using testing::LogCapture;
using testing::replaced_since;
using testing::Shell;

std::unique_ptr<render::Renderer> gpu_less() {
  render::RenderConfig rc;
  rc.noop_backend = true;
  rc.width = 64;
  rc.height = 64;
  return render::Renderer::create(rc);
}

// Aims at the grass voxel of column (x, z), as the aim ray would.
void aim_at(Shell& sh, i32 x, i32 z) {
  AimState& aim = sh.res<AimState>();
  aim.x = x;
  aim.z = z;
  aim.y = static_cast<i32>(surface_level(sh.state().seed, x, z)) - 1;
  aim.block = static_cast<u8>(BlockKind::grass);
  aim.in_reach = true;
}

TEST(TerrainInShell, FirstFrameDigAndLoad) {
  const std::unique_ptr<render::Renderer> renderer = gpu_less();
  LogCapture log;
  rearm_base_check();
  Shell sh(false, true, renderer.get());
  const ChunkSnapshot first = chunk_entities(sh.app.world());
  ASSERT_EQ(first.size(), 64u);
  EXPECT_EQ(first.begin()->second.name, "VoxelChunk:0:0");
  EXPECT_TRUE(log.has("base-check 288/288")) << log.text();

  // A voxel in the interior of the start chunk, a step from the player.
  log.clear();
  aim_at(sh, 10, 10);
  sh.act({act::Dig{}});
  ASSERT_EQ(voxel_at(sh.state(), 10, sh.res<AimState>().y, 10), BlockKind::air) << "the dig went through";
  EXPECT_EQ(replaced_since(first), 1u);
  EXPECT_EQ(chunk_entities(sh.app.world()).size(), 64u);
  testing::expect_quiet_unless_slow(log.text(), 1);

  sh.act({act::Save{}});
  log.clear();
  const ChunkSnapshot before_load = chunk_entities(sh.app.world());
  sh.act({act::Load{}});  // the chunk sync sees the new generation later in the same frame
  EXPECT_TRUE(log.has("[voxel] WorldReset: запущена фоновая пересборка 64 чанков (6 потоков, по 2 чанка/кадр)"))
      << log.text();
  int frames = 0;
  while (!log.has("[voxel] фоновая пересборка после загрузки завершена") && frames < 20000) {
    const ChunkSnapshot now = chunk_entities(sh.app.world());
    sh.act({});
    ++frames;
    EXPECT_LE(replaced_since(now), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(frames, 32);
  EXPECT_EQ(replaced_since(before_load), 64u);
  EXPECT_EQ(chunk_entities(sh.app.world()).size(), 64u) << "no new entities";
}

}  // namespace
}  // namespace korvan::app
