/*
 * Holds the voxel edits that the bot predicts for a migrated save against those that loading the
 * save really makes. load_with_edits puts chosen edits into an old fixture and loads it; the tests
 * then compare the loaded state with the result of expect_voxel_edits, directly or through
 * pit_check and voxel_edit_check. Prediction and fixture must agree on two things: the terrain
 * seed and the grid the edits were written in. A separate test covers parse_old_edits, which reads
 * the raw JSON list before any migration.
 */
#include "bot/migrate_voxels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/names.h"
#include "save/save.h"
#include "support/migrate_run.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// The prediction depends on the terrain this seed generates. With another value it would drop or
// keep other edits than the migration does, and the comparisons would fail.
constexpr u32 kSeed = 20261221;  // the seed of every old save in tests/bot/saves

// One of the old saves with its edits replaced, loaded (and so migrated) as start-up loads it.
GameState load_with_edits(const std::string& fixture, const std::vector<VoxelEdit>& edits) {
  // The edits go in as JSON, not into a loaded GameState, so they stand in the old version's
  // coordinates and pass through the whole migration in parse_save.
  JsonValue save = parse_json_strict(testing::read_text(testing::old_save_fixture(fixture))).value();
  JsonValue list = JsonValue::array();
  for (const VoxelEdit& e : edits)
    list.push_back(JsonValue{
        {"x", json_int(e.x)}, {"y", json_int(e.y)}, {"z", json_int(e.z)}, {"block", std::string(snake_name(e.block))}});
  // The fixture's own edits are replaced, not added to; an empty vector gives a save with an empty
  // list.
  save["state"]["voxel_edits"] = list;
  SaveResult<GameState> loaded = parse_save(dump_json(save));
  EXPECT_TRUE(loaded.ok()) << fixture << ": " << (loaded.ok() ? "" : loaded.error());
  // After a failed load the test is already marked as failed; the default state lets it run on
  // without asking an error result for its value.
  return loaded.ok() ? loaded.value() : GameState{};
}

TEST(MigrateVoxels, ThePredictionIsWhatTheMigrationMakes) {
  using B = BlockKind;
  // `grid` has to fit the fixture's version: v3 saves count in metres, v5 in thirds and v6 in
  // sixths. The edits are given in that same old grid.
  struct Case {
    const char* name;
    const char* fixture;
    OldEditGrid grid;
    std::vector<VoxelEdit> edits;
  };
  const std::vector<Case> cases = {
      {"a metre pit two deep", "v3.json", OldEditGrid::Metre, {{-15, 3, 0, B::air}, {-15, 4, 0, B::air}}},
      {"a metre stone on the grass", "v3.json", OldEditGrid::Metre, {{-16, 5, 0, B::stone}}},
      // Part of this block matches the third-metre terrain, which the migration drops before it refines
      // the rest; where the finer terrain is grass there, no dirt edit may be expected.
      {"dirt put back on a sloping metre column", "v3.json", OldEditGrid::Metre, {{24, 3, -37, B::dirt}}},
      {"a third-metre pit under finer terrain",
       "v5.json",
       OldEditGrid::Third,
       {{-45, 13, 0, B::air}, {-45, 14, 0, B::air}}},
      // The finer terrain of the dug column rises to row 32, through the stone's cells: the stone stays.
      {"a stone laid over a third-metre pit",
       "v5.json",
       OldEditGrid::Third,
       {{-47, 14, -2, B::air}, {-47, 15, -2, B::stone}}},
      {"a third-metre dirt patch", "v5.json", OldEditGrid::Third, {{-44, 14, 0, B::dirt}}},
      {"sixth-metre edits stay as they are",
       "v6.json",
       OldEditGrid::Sixth,
       {{-61, 19, 12, B::air}, {-60, 18, 12, B::air}, {-59, 20, 12, B::stone}}},
  };
  // The whole edit lists are compared, so one edit too many fails as surely as one missing.
  for (const Case& c : cases) {
    const GameState loaded = load_with_edits(c.fixture, c.edits);
    EXPECT_EQ(expect_voxel_edits(c.edits, c.grid, kSeed).expected, loaded.voxel_edits) << c.name;
  }
}

// Numbers out of range wrap or fall to 0 instead of stopping the read. 4294967301 is 2^32 + 5 and
// becomes 5; -2147483649 wraps to 2147483647; 2^64 - 1 does not fit a signed 64-bit integer and
// reads as 0, as does the missing z.
TEST(MigrateVoxels, OldEditsAreReadAsWrittenAndUnknownBlocksCountAsAir) {
  const JsonValue state = parse_json_strict(R"({"voxel_edits":[
      {"x":-3,"y":4,"z":5,"block":"stone"},
      {"x":4294967301,"y":2.0,"block":"Stone"},
      {"x":18446744073709551615,"y":-2147483649,"z":1,"block":"dirt"},
      {"x":1,"y":1,"z":1},
      {"x":1,"y":1,"z":1,"block":7}]})")
                              .value();
  std::vector<std::string> differences;
  const std::vector<VoxelEdit> edits = parse_old_edits(&state, differences);
  using B = BlockKind;
  EXPECT_EQ(edits, (std::vector<VoxelEdit>{{-3, 4, 5, B::stone},
                                           {5, 0, 0, B::air},  // cut to 32 bits; a fraction reads as 0
                                           {0, 2147483647, 1, B::dirt},
                                           {1, 1, 1, B::air},
                                           {1, 1, 1, B::air}}));
  // Names are case-sensitive, so "Stone" is unknown. A missing block and one that is a number are
  // both reported with an empty name, and all three edits are kept as air.
  EXPECT_EQ(differences, (std::vector<std::string>{"неизвестный block в правке: Stone",
                                                   "неизвестный block в правке: ", "неизвестный block в правке: "}));
  differences.clear();
  // A null state stands for a save without one: it gives no edits and adds no difference.
  EXPECT_TRUE(parse_old_edits(nullptr, differences).empty());
  EXPECT_TRUE(differences.empty());
}

TEST(MigrateVoxels, ThePitCheckMeasuresEveryDugColumnAndEveryDugCell) {
  // Three air edits of a third of a metre become 2×2×2 cells each, hence 24. They lie in two old
  // columns, (-45,0) and (-45,1), each split into 2×2 sub-columns, hence 8. The stone and the dirt
  // add to neither count.
  const std::vector<VoxelEdit> edits = {{-46, 15, 0, BlockKind::stone},
                                        {-45, 13, 0, BlockKind::air},
                                        {-45, 14, 0, BlockKind::air},
                                        {-45, 14, 1, BlockKind::air},
                                        {-44, 14, 0, BlockKind::dirt}};
  const VoxelExpectation e = expect_voxel_edits(edits, OldEditGrid::Third, kSeed);
  GameState loaded = load_with_edits("v4.json", edits);
  const std::string ok_text =
      "ямы/полости сохранены: Air-ячеек старых правок осталось Air 24/24; верхние ямы: 2 старых колонок (Air в верхнем "
      "слое) → 8 новых подколонок, поверхность не выше старой ((-90,0): 4.3333 м (старая яма 4.6667 м); (-90,1): 4.3333 м "
      "(старая яма 4.6667 м); (-89,0): 4.3333 м (старая яма 4.6667 м)); — OK";
  const ReportCheck ok = pit_check(OldEditGrid::Third, e, loaded, kSeed);
  EXPECT_EQ(ok.text, ok_text);
  EXPECT_TRUE(ok.ok);

  // Row 28 ends at 29/6 = 4.8333 m, above the old pit's 14/3 = 4.6667 m, so the height test fails
  // as well as the count, which drops to 23.
  GameState refilled = loaded;  // a stone back on the floor of one sub-column
  set_voxel(refilled, -90, 28, 0, BlockKind::stone);
  const ReportCheck above = pit_check(OldEditGrid::Third, e, refilled, kSeed);
  EXPECT_FALSE(above.ok);
  EXPECT_NE(above.text.find("Air 23/24"), std::string::npos) << above.text;
  EXPECT_NE(above.text.find("(-90,0): 4.8333 м (старая яма 4.6667 м)"), std::string::npos) << above.text;

  // Row 26 ends at 27/6 = 4.5 m, still under 4.6667 m, so the height alone would pass; the lost
  // air cell is what fails the check.
  GameState filled = loaded;  // a cell of the dug voxel below the floor filled again
  set_voxel(filled, -90, 26, 0, BlockKind::dirt);
  const ReportCheck cell = pit_check(OldEditGrid::Third, e, filled, kSeed);
  EXPECT_FALSE(cell.ok);
  EXPECT_TRUE(cell.text.ends_with("— FAIL")) << cell.text;
}

// Zero of zero counts as kept, so a save without edits passes instead of failing for lack of
// evidence.
TEST(MigrateVoxels, WithoutOldEditsNothingIsExpectedOrMeasured) {
  const VoxelExpectation e = expect_voxel_edits({}, OldEditGrid::Third, kSeed);
  GameState loaded = load_with_edits("v4.json", {});
  EXPECT_TRUE(e.expected.empty());
  const ReportCheck pits = pit_check(OldEditGrid::Third, e, loaded, kSeed);
  EXPECT_EQ(
      pits.text,
      "ямы/полости сохранены: Air-ячеек старых правок осталось Air 0/0; верхние ямы: 0 старых колонок (Air в верхнем "
      "слое) → 0 новых подколонок, поверхность не выше старой (); — OK");
  EXPECT_TRUE(pits.ok);
  EXPECT_TRUE(voxel_edit_check("v4", OldEditGrid::Third, 0, e, loaded).ok);
  // One edit that was not predicted is enough to fail the comparison that passed just before.
  set_voxel(loaded, -90, 26, 0, BlockKind::air);
  EXPECT_FALSE(voxel_edit_check("v4", OldEditGrid::Third, 0, e, loaded).ok);
}

}  // namespace
}  // namespace korvan::app
