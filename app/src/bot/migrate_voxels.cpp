/*
 * Works out which voxel edits a migrated save should hold and tests the loaded state against them.
 * The old JSON edits are read into a list, their cell size is chosen by the save version, and
 * coarse cells are split from metres to thirds and from thirds to sixths of a metre. Columns whose
 * surface was dug away are then kept open under the finer terrain. The result travels in one
 * VoxelExpectation, which must be built before either check; one check compares the edit lists,
 * the other probes the ground and the cavities. Every step needs the seed of the same world.
 */
#include "bot/migrate_voxels.h"

#include <algorithm>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "engine/model/names.h"
#include "save/value_checks.h"
#include "shared/state_lists.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// Both ends are inclusive, which makes 384 columns a side, or 128 metres at a third of a metre
// each.
constexpr i32 kThirdGridMin = -192, kThirdGridMax = 191;
// Rows count from 0, so 72 rows reach a height of 24 metres.
constexpr i32 kThirdGridTopRow = 71;

using CellMap = std::map<VoxelCell, BlockKind>;

// An index as an old writer may have left it: a whole number cut to 32 bits, anything else 0.
i32 edit_index(const JsonValue* v) {
  // A missing coordinate counts as 0, so the edit is kept and not dropped.
  if (!v) return 0;
  switch (json_kind(*v)) {
    case JsonKind::unsigned_int: {
      const std::uint64_t n = json_unsigned(*v).value_or(0);
      // Values above the signed 64-bit range become 0, and the rest keep their low 32 bits:
      // 4294967298 gives 2.
      return n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? 0 : static_cast<i32>(n);
    }
    case JsonKind::negative_int: return static_cast<i32>(json_signed(*v).value_or(0));
    default: return 0;
  }
}

// The old top row of a third-metre column: one below its surface level (levels clamped to 0..71).
std::int64_t old_top_row(u32 seed, i32 x, i32 z) { return static_cast<std::int64_t>(surface_level_v3(seed, x, z)) - 1; }

bool in_third_grid(i32 x, i32 z) {
  return x >= kThirdGridMin && x <= kThirdGridMax && z >= kThirdGridMin && z <= kThirdGridMax;
}

// Each metre cell becomes 3 × 3 × 3 cells. Multiplying first keeps negative coordinates right: x =
// -1 covers -3, -2 and -1. The input order is kept, so where two edits hit one cell the later
// still wins when they are put in the map.
std::vector<VoxelEdit> split_metre_edits(const std::vector<VoxelEdit>& edits) {
  std::vector<VoxelEdit> out;
  out.reserve(edits.size() * 27);
  for (const VoxelEdit& e : edits)
    for (i32 i = 0; i < 3; ++i)
      for (i32 j = 0; j < 3; ++j)
        for (i32 k = 0; k < 3; ++k) out.push_back({3 * e.x + i, 3 * e.y + j, 3 * e.z + k, e.block});
  return out;
}

// A column counts only if the cell at its old surface was dug out; a cavity further down does not.
// With a surface level of 30, that is an air edit at row 29. The set holds each column once.
std::set<std::pair<i32, i32>> dug_top_columns(const std::vector<VoxelEdit>& third, u32 seed) {
  std::set<std::pair<i32, i32>> pits;
  for (const VoxelEdit& e : third)
    if (e.block == BlockKind::air && in_third_grid(e.x, e.z) && e.y == old_top_row(seed, e.x, e.z))
      pits.insert({e.x, e.z});
  return pits;
}

// Splits each third-metre cell into eight: x = 5 covers 10 and 11. Plain assignment lets a later
// edit of the same cell replace an earlier one.
void refine_into(CellMap& cells, const std::vector<VoxelEdit>& third, OldEditGrid grid, u32 seed) {
  for (const VoxelEdit& e : third) {
    // A metre save's edits were reduced on the third-metre grid before they were refined again, so a
    // piece that matched that terrain left no edit behind.
    if (grid == OldEditGrid::Metre && e.block == base_block_v3(seed, e.x, e.y, e.z)) continue;
    for (i32 a = 0; a < 2; ++a)
      for (i32 b = 0; b < 2; ++b)
        for (i32 c = 0; c < 2; ++c) cells[{2 * e.x + a, 2 * e.y + b, 2 * e.z + c}] = e.block;
  }
}

// The finer terrain may rise above the floor of a dug column; the opening stays open there, except
// where the player's own edits already say what the cell holds.
void keep_pits_open(CellMap& cells, const std::set<std::pair<i32, i32>>& pits, u32 seed) {
  for (const auto& [x, z] : pits) {
    const i32 level = static_cast<i32>(surface_level_v3(seed, x, z));
    // A column with level 0 had no ground row of its own to open.
    if (level <= 0) continue;
    // The dug row is level - 1, and its two finer rows are already air through refine_into, so
    // this starts just above them. For level 30 the rows 58 and 59 are open and the loop begins at
    // 60; if the finer surface is at 62, rows 60 and 61 are opened too.
    const i32 from = 2 * std::min(level, kThirdGridTopRow);
    for (i32 a = 0; a < 2; ++a)
      for (i32 c = 0; c < 2; ++c) {
        const i32 fx = 2 * x + a, fz = 2 * z + c;
        // Each of the four finer columns has a surface of its own, so the height is looked up for
        // each.
        const i32 to = static_cast<i32>(surface_level(seed, fx, fz));
        // try_emplace leaves existing entries alone, which is how the player's edits win; this
        // works only because refine_into has filled the map first. Cells that are air in the
        // terrain anyway need no edit.
        for (i32 y = from; y < to; ++y)
          if (base_block(seed, fx, y, fz) != BlockKind::air) cells.try_emplace({fx, y, fz}, BlockKind::air);
      }
  }
}

struct BlockCounts {
  std::size_t air = 0, dirt = 0, stone = 0;  // grass is not counted
};
// These counts go into the report text only; the verdict comes from comparing the full lists.
BlockCounts count_blocks(const std::vector<VoxelEdit>& edits) {
  BlockCounts n;
  for (const VoxelEdit& e : edits) {
    if (e.block == BlockKind::air) ++n.air;
    if (e.block == BlockKind::dirt) ++n.dirt;
    if (e.block == BlockKind::stone) ++n.stone;
  }
  return n;
}

}  // namespace

// Versions up to 3 used metre cells, 4 and 5 thirds, and 6 onwards sixths.
OldEditGrid old_edit_grid(std::uint64_t state_version) {
  if (state_version <= 3) return OldEditGrid::Metre;
  if (state_version <= 5) return OldEditGrid::Third;
  return OldEditGrid::Sixth;
}

std::vector<VoxelEdit> parse_old_edits(const JsonValue* old_state, std::vector<std::string>& differences) {
  std::vector<VoxelEdit> edits;
  const JsonValue* list = old_state ? member(*old_state, "voxel_edits") : nullptr;
  if (!list || !list->is_array()) return edits;
  for (const JsonValue& e : *list) {
    VoxelEdit edit{edit_index(member(e, "x")), edit_index(member(e, "y")), edit_index(member(e, "z")), BlockKind::air};
    const JsonValue* block = member(e, "block");
    const std::string name = block && block->is_string() ? block->get<std::string>() : std::string();
    if (const auto kind = parse_name<BlockKind>(name)) {
      edit.block = *kind;
    } else {
      // The entry is still added, as air, so the list stays as long as the input.
      differences.push_back(fmt::format("неизвестный block в правке: {}", name));
    }
    edits.push_back(edit);
  }
  return edits;
}

// old_cells keeps the edits before the last split: thirds of a metre for the two older grids,
// sixths for the newest. pit_check relies on this when it chooses its own split.
VoxelExpectation expect_voxel_edits(const std::vector<VoxelEdit>& old_edits, OldEditGrid grid, u32 seed) {
  VoxelExpectation e;
  e.old_cells = grid == OldEditGrid::Metre ? split_metre_edits(old_edits) : old_edits;
  CellMap cells;
  if (grid == OldEditGrid::Sixth) {
    // Saves of version 6 on already hold sixth-metre edits, which the migration leaves as they are.
    for (const VoxelEdit& v : old_edits) cells[{v.x, v.y, v.z}] = v.block;
  } else {
    // The pits are found from all the old cells, including those refine_into skips, and they must
    // be known before keep_pits_open runs.
    e.pits = dug_top_columns(e.old_cells, seed);
    refine_into(cells, e.old_cells, grid, seed);
    keep_pits_open(cells, e.pits, seed);
  }
  // Comes last, once the refined cells and the opened pits are all in the map, which is moved away
  // here.
  e.expected = effective_voxel_edits(std::move(cells), seed);
  return e;
}

ReportCheck voxel_edit_check(const std::string& label, OldEditGrid grid, std::size_t input_edits,
                             const VoxelExpectation& e, const GameState& loaded) {
  // The lists must be equal entry by entry, in the same order.
  const bool ok = e.expected == loaded.voxel_edits;
  const BlockCounts want = count_blocks(e.expected), have = count_blocks(loaded.voxel_edits);
  std::string input;
  switch (grid) {
    case OldEditGrid::Metre: input = fmt::format("{} макро-правок → 27 micro 1/3", input_edits); break;
    case OldEditGrid::Third: input = fmt::format("{} micro-правок 1/3", input_edits); break;
    case OldEditGrid::Sixth: input = fmt::format("{} micro-правок 1/6", input_edits); break;
  }
  const char* how = grid == OldEditGrid::Sixth ? "без изменений + канонизация" : "×8 + верхние ямы + канонизация";
  return {fmt::format("voxel_edits ({}→v7): {} → ожидалось {} micro 1/6 ({}; Air/Dirt/Stone {}/{}/{}), сейчас {} "
                      "(Air/Dirt/Stone {}/{}/{}) — {}",
                      label, input, e.expected.size(), how, want.air, want.dirt, want.stone, loaded.voxel_edits.size(),
                      have.air, have.dirt, have.stone, ok ? "совпало" : "РАСХОЖДЕНИЕ"),
          ok};
}

// Tests the result by its effect in the world: the ground over each dug column must not be higher
// than before, and every cell the player had emptied must still be air. For sixth-metre saves
// there are no pits to measure, so only the second part counts.
ReportCheck pit_check(OldEditGrid grid, const VoxelExpectation& e, const GameState& loaded, u32 seed) {
  constexpr float kSixth = 1.0f / 6.0f;
  std::size_t measured = 0;
  bool floors_ok = true;
  std::vector<std::string> samples;
  for (const auto& [x, z] : e.pits) {
    // The floor of the pit is the underside of the dug cell: row 29 gives 29 / 3, about 9.667
    // metres.
    const double floor_m = static_cast<double>(old_top_row(seed, x, z)) / 3.0;
    for (i32 a = 0; a < 2; ++a)
      for (i32 c = 0; c < 2; ++c) {
        const i32 fx = 2 * x + a, fz = 2 * z + c;
        // Adding a half measures at the middle of the finer column, away from its edges: fx = 10
        // gives 1.75 metres.
        const float g =
            ground_height(loaded, (static_cast<float>(fx) + 0.5f) * kSixth, (static_cast<float>(fz) + 0.5f) * kSixth);
        ++measured;
        // Only an upper limit with a millimetre for rounding, so ground that lies deeper also
        // passes.
        floors_ok = floors_ok && static_cast<double>(g) <= floor_m + 0.001;
        if (samples.size() < 3)
          samples.push_back(fmt::format("({},{}): {:.4f} м (старая яма {:.4f} м)", fx, fz, g, floor_m));
      }
  }

  std::size_t cells = 0, air = 0;
  // Metre edits are already thirds in old_cells, so they too split by 2 here. One dug metre cell
  // gives 27 × 8 = 216 cells to look up.
  const i32 split = grid == OldEditGrid::Sixth ? 1 : 2;  // sixth-metre edits are their own cells
  for (const VoxelEdit& v : e.old_cells) {
    if (v.block != BlockKind::air) continue;
    for (i32 a = 0; a < split; ++a)
      for (i32 b = 0; b < split; ++b)
        for (i32 c = 0; c < split; ++c) {
          ++cells;
          if (voxel_at(loaded, split * v.x + a, split * v.y + b, split * v.z + c) == BlockKind::air) ++air;
        }
  }
  // An input without air edits gives 0 of 0 and passes.
  const bool ok = floors_ok && air == cells;
  std::string joined;
  for (std::size_t i = 0; i < samples.size(); ++i) joined += (i ? "; " : "") + samples[i];
  return {
      fmt::format("ямы/полости сохранены: Air-ячеек старых правок осталось Air {}/{}; верхние ямы: {} старых колонок "
                  "(Air в верхнем слое) → {} новых подколонок, поверхность не выше старой ({}); — {}",
                  air, cells, e.pits.size(), measured, joined, ok ? "OK" : "FAIL"),
      ok};
}

}  // namespace korvan::app
