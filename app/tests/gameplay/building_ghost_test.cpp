// The building ghost's spot, snapping, turn and verdict.
#include "gameplay/building_ghost.h"

#include <gtest/gtest.h>

#include "automation/placement.h"
#include "engine/new_game.h"

namespace korvan::app {
namespace {

// Checks update_ghost_info, which fills a GhostInfo from the current selection and the game state.
// The spot lies 4.3 ahead of the player along the camera's yaw, and this helper puts the player at
// the origin with yaw 0, facing negative z, so the expected numbers can be worked out by hand.
GameState at_origin() {
  GameState s = new_game(20261221);
  s.player.x = 0;
  s.player.z = 0;
  s.camera.yaw = 0;
  return s;
}

Selection building(BuildingType k) { return Selection{static_cast<u8>(ToolKind::Building), static_cast<u8>(k)}; }

TEST(BuildingGhost, NoBuildingToolKeepsThePosition) {
  const GameState s = at_origin();
  for (u8 tool : {kNoTool, static_cast<u8>(ToolKind::Block), static_cast<u8>(ToolKind::Conveyor)}) {
    // Starts from stale values to make the reset visible: position and yaw stay, the seed is taken
    // from the state, and kind becomes 255. valid ends false although the reason is kAllowed, so
    // the reason alone does not tell that a building may be placed.
    GhostInfo g{1.5f, 2.5f, 0.3f, 0, 4, 2, true};
    update_ghost_info(g, Selection{tool, 2}, s);
    EXPECT_EQ(g, (GhostInfo{1.5f, 2.5f, 0.3f, s.seed, kAllowed, 255, false}));
  }
}

TEST(BuildingGhost, SpotAheadSnapsOnlyTileBuildings) {
  const GameState s = at_origin();
  GhostInfo g;
  update_ghost_info(g, building(BuildingType::storage), s);
  EXPECT_EQ(g.x, 0.5f);
  // -4.3 lies in the tile from -5 to -4, whose centre is -4.5; the generator below keeps the exact
  // -4.3.
  EXPECT_EQ(g.z, -4.5f);
  EXPECT_EQ(g.kind, 4);
  update_ghost_info(g, building(BuildingType::generator), s);
  EXPECT_EQ(g.x, 0.0f);
  EXPECT_EQ(g.z, -4.3f);
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(g.valid, g.reason == kAllowed);
  // Compared with validate_placement instead of a fixed answer, so the test holds whatever the
  // terrain at that spot allows.
  EXPECT_EQ(g.valid, !validate_placement(s, BuildingType::generator, 0.0f, -4.3f).has_value());
}

TEST(BuildingGhost, YawIsFollowedUnsnapped) {
  GameState s = at_origin();
  s.camera.yaw = 0.37f;
  GhostInfo g;
  update_ghost_info(g, building(BuildingType::lab), s);
  EXPECT_EQ(g.yaw, 0.37f);
  // -sin(0.37) * 4.3 is about -1.56, which floors to -2 and gives -1.5: the spot snaps while the
  // yaw does not.
  EXPECT_EQ(g.x, std::floor(-std::sin(0.37f) * 4.3f) + 0.5f);
}

TEST(BuildingGhost, LockedCosmodromeIsRefused) {
  const GameState s = at_origin();
  GhostInfo g;
  update_ghost_info(g, building(BuildingType::cosmodrome), s);
  EXPECT_EQ(g.reason, 10);
  EXPECT_FALSE(g.valid);
}

TEST(BuildingGhost, UnknownKindIsNoBuilding) {
  const GameState s = at_origin();
  GhostInfo g;
  update_ghost_info(g, Selection{static_cast<u8>(ToolKind::Building), 9}, s);
  EXPECT_EQ(g.kind, 255);
  EXPECT_FALSE(g.valid);
}

}  // namespace
}  // namespace korvan::app
