// The largest state of support/largest_state.h is what it says: the load checks take it, and refuse one
// belt or one item more; it survives a save and a load.
#include <gtest/gtest.h>

#include <utility>

#include "save/save.h"
#include "support/largest_state.h"
#include "support/temp_dir.h"

namespace korvan::app {
namespace {

constexpr const char* kBeltFault = "Данные сохранения повреждены: конвейеры.";

TEST(LargestSave, TheChecksTakeItWholeAndNothingMore) {
  GameState s = testing::largest_state();
  ASSERT_EQ(s.conveyors.size(), testing::kLargestBelts);
  ASSERT_EQ(s.buildings.size(), testing::kLargestBuildings);
  for (const ConveyorState& c : s.conveyors) ASSERT_EQ(c.items.size(), 4u) << c.id;
  EXPECT_EQ(validate_game_state(s), std::nullopt);

  // Tiles just outside the area (centres 38.89 m out), off either axis and on the diagonals.
  for (const auto& [tx, tz] : {std::pair{38, 5}, {-39, -6}, {5, 38}, {-6, -39}, {27, 27}, {-28, -28}}) {
    GameState more = s;
    more.conveyors.push_back({.id = conveyor_id(more.next_conveyor_id++), .tx = tx, .tz = tz, .dir = Dir::east});
    EXPECT_EQ(validate_game_state(more), std::optional<std::string>(kBeltFault)) << tx << "," << tz;
  }
  GameState fifth = s;
  fifth.conveyors.front().items.insert(fifth.conveyors.front().items.begin(), BeltItem{ResourceId::coal, 0.0f});
  EXPECT_EQ(validate_game_state(fifth), std::optional<std::string>(kBeltFault));
}

TEST(LargestSave, SurvivesASaveAndALoad) {
  const testing::TempDir dir;
  const GameState s = testing::largest_state();
  ASSERT_EQ(save_game(dir.path / "savegame.json", s), std::nullopt);
  const SaveResult<GameState> back = load_game(dir.path / "savegame.json");
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back.value().conveyors, s.conveyors);
  EXPECT_EQ(back.value().buildings.size(), s.buildings.size());
}

}  // namespace
}  // namespace korvan::app
