/*
 * Samples a fixed pseudo-random set of world columns and compares the block kinds of the filled
 * column with the core's per-voxel answer, tallying agreements and logging the first few
 * differences. An atomic flag admits one caller until it is rearmed; that caller runs the
 * comparison and logs the totals.
 */
#include "voxel/terrain_base_check.h"

#include <algorithm>
#include <array>
#include <atomic>

#include <spdlog/spdlog.h>

#include "voxel/voxel.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

constexpr u32 kSamples = 48;
constexpr int kShownMismatches = 3;

std::atomic<bool> g_base_checked{false};

// The kind the mesher gives layer y of an untouched column of this level: the column as the core fills it.
BlockKind mesher_kind(i32 level, i32 y) {
  std::array<BlockKind, kGridMaxY + 1> layers{};
  fill_column(VoxelGrid::sixth, level, layers);
  return layers[static_cast<std::size_t>(y)];
}

const char* kind_name(BlockKind k) {
  switch (k) {
    case BlockKind::air: return "Air";
    case BlockKind::grass: return "Grass";
    case BlockKind::dirt: return "Dirt";
    case BlockKind::stone: return "Stone";
  }
  return "?";
}

u32 lcg_step(u32& s) { return s = s * 1664525u + 1013904223u; }

}  // namespace

BaseCheck check_base_rule(u32 seed) {
  BaseCheck out;
  int shown = 0;
  // A constant start means every run samples the same columns; only the world seed changes what is
  // compared.
  u32 s = 0x12345678u;
  for (u32 i = 0; i < kSamples; ++i) {
    const i32 x = static_cast<i32>(lcg_step(s) % 768u) - kWorldHalfColumns;
    const i32 z = static_cast<i32>(lcg_step(s) % 768u) - kWorldHalfColumns;
    const i32 level = static_cast<i32>(surface_level(seed, x, z));
    // The layers around the surface plus the two lowest. Clamping can repeat a layer and repeats
    // still count: level 0 gives 0, 1, 0, 0, 0, 1, so the total stays 48 · 6 = 288.
    const std::array<i32, 6> layers = {
        0, 1, std::max(level - 2, 0), std::max(level - 1, 0), level, std::min(level + 1, kGridMaxY)};
    for (const i32 y : layers) {
      const BlockKind local = mesher_kind(level, y), core = base_block(seed, x, y, z);
      ++out.comparisons;
      if (local == core) {
        ++out.matches;
      } else if (shown++ < kShownMismatches) {
        spdlog::warn("[voxel] base rule mismatch at ({},{},{}): local={} core={} top={}", x, y, z, kind_name(local),
                     kind_name(core), level);
      }
    }
  }
  return out;
}

// Setting the flag and reading its old value is one atomic step, so of several simultaneous
// callers just one sees false.
bool claim_base_check() { return !g_base_checked.exchange(true); }

void rearm_base_check() { g_base_checked.store(false); }

void base_check_once(u32 seed) {
  if (!claim_base_check()) return;
  const BaseCheck c = check_base_rule(seed);
  spdlog::info("[voxel] микро-сетка: VOXEL_SCALE={:.4f}, чанк {}×{} микроячеек ({}×{}={} чанков), base-check {}/{}",
               1.0f / 6.0f, kChunkColumns, kChunkColumns, kChunksPerSide, kChunksPerSide, kChunkCount, c.matches,
               c.comparisons);
}

}  // namespace korvan::app
