// The state comparisons of the bot's save checks.
#include "bot/state_compare.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/new_game.h"
#include "gameplay/startup_load.h"

namespace korvan::app {
namespace {

// Compares a new game with copies that each differ in one place, then checks the narrower
// comparisons for the rover, research, backpack and statistics. Equality goes by value and not by
// bytes, which is why a NaN time makes a state differ from its own copy. A rover with default
// values still differs from no rover at all.
TEST(BotStateCompare, ACopyIsEqualAndEveryFieldCounts) {
  const GameState s = new_game(kDefaultSeed);
  EXPECT_TRUE(states_equal(s, GameState(s)));
  GameState nan = s;
  nan.time = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(states_equal(nan, GameState(nan))) << "a NaN is equal to nothing, itself included";
  GameState later = s;
  later.voxel_edits.push_back({1, 2, 3, BlockKind::air});
  EXPECT_FALSE(states_equal(s, later));
  GameState rover = s;
  rover.vehicle = VehicleState{};
  EXPECT_FALSE(vehicles_equal(s.vehicle, rover.vehicle));
  EXPECT_TRUE(vehicles_equal(rover.vehicle, rover.vehicle));
  GameState researched = s;
  researched.research.current = TechId::telemetry;
  EXPECT_FALSE(research_equal(s.research, researched.research));
  Inventory a, b;
  b[ResourceId::soil] = 1;
  EXPECT_FALSE(inventories_equal(a, b));
  GameStats st;
  GameStats more = st;
  more.coal_loaded = 1;
  EXPECT_FALSE(stats_equal(st, more));
}

// Rows come out in the order the edits were made, not sorted by position. Negative coordinates
// pass through unchanged, and removed blocks are named "air".
TEST(BotStateCompare, VoxelEditRowsKeepOrderAndNameTheBlock) {
  const std::vector<VoxelEdit> edits = {
      {31, 26, 27, BlockKind::air}, {31, 27, 26, BlockKind::dirt}, {-5, 0, 2, BlockKind::stone}};
  EXPECT_EQ(voxel_edit_rows(edits),
            (std::vector<VoxelEditRow>{{31, 26, 27, "air"}, {31, 27, 26, "dirt"}, {-5, 0, 2, "stone"}}));
}

}  // namespace
}  // namespace korvan::app
