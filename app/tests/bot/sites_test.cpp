// Where the bot builds and where it stands to gather, and the refusal texts its log names.
#include "bot/sites.h"

#include <gtest/gtest.h>

#include <cmath>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "gameplay/refusal_texts.h"
#include "gameplay/startup_load.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// Checks the bot's choice of places against the game's own placement rules, on states made from a
// new game with the default seed. Building sites are tried in list order: the first accepted point
// wins, and a point refused only for want of resources or room is kept as a fallback. Gathering
// points are measured from the deposit, the origin, the ground and the other deposits. The refusal
// texts are compared code by code with those the game shows, so both tables have to change
// together.
constexpr std::array<GroundPoint, 4> kGenerator = {{{0.6f, -2.2f}, {-0.9f, -2.6f}, {1.5f, -1.7f}, {-0.4f, -1.2f}}};
constexpr std::array<GroundPoint, 4> kSmelter = {{{-2.8f, 1.2f}, {2.7f, 1.1f}, {-3.1f, 0.5f}, {2.4f, 2.2f}}};

// The backpack covers a generator and then a smelter. The player stands at (0.6, 2.1), 4.3 m from
// the first generator candidate, so that point is not blocked.
GameState with_backpack_for_two_machines() {
  GameState s = new_game(kDefaultSeed);
  s.inventory = inventory_of({{ResourceId::iron_ore, 4}, {ResourceId::copper_ore, 2}, {ResourceId::stone, 8}});
  s.player.x = 0.6f;
  s.player.z = 2.1f;
  return s;
}

TEST(BotSites, FirstAcceptedCandidateElseTheLastOneThatOnlyLacksResourcesOrRoom) {
  GameState s = with_backpack_for_two_machines();
  EXPECT_EQ(choose_build_site(s, BuildingType::generator, kGenerator), (GroundPoint{0.6f, -2.2f}));
  // A missing generator is neither a lack of resources nor of room, so no candidate is kept as a
  // fallback and the result is empty.
  EXPECT_EQ(choose_build_site(s, BuildingType::smelter, kSmelter), std::nullopt) << "no generator yet";

  // An empty backpack refuses every candidate for want of resources: the last one is the fallback.
  GameState poor = new_game(kDefaultSeed);
  EXPECT_EQ(choose_build_site(poor, BuildingType::generator, kGenerator), (GroundPoint{-0.4f, -1.2f}));

  // The player standing on the first candidate: it becomes the fallback, the second is accepted.
  GameState crowded = with_backpack_for_two_machines();
  crowded.player.x = 0.6f;
  crowded.player.z = -2.2f;
  EXPECT_EQ(validate_placement(crowded, BuildingType::generator, 0.6f, -2.2f), PlacementError::BlockedByPlayer);
  const auto site = choose_build_site(crowded, BuildingType::generator, kGenerator);
  ASSERT_TRUE(site);
  EXPECT_NE(*site, (GroundPoint{0.6f, -2.2f}));

  // Placing the generator removes the refusal seen above, and the first smelter candidate is now
  // accepted.
  ASSERT_TRUE(place_building(s, BuildingType::generator, 0.6f, -2.2f, 0).ok());
  EXPECT_EQ(choose_build_site(s, BuildingType::smelter, kSmelter), (GroundPoint{-2.8f, 1.2f}));
}

TEST(BotSites, NoCandidateAtAll) {
  GameState s = new_game(kDefaultSeed);
  const std::array<GroundPoint, 4> under_water = {{{300, 300}, {301, 300}, {302, 300}, {303, 300}}};
  // With the materials in the backpack, a shortage cannot be the reason for refusal and cannot
  // turn the last point into a fallback.
  s.inventory = inventory_of({{ResourceId::iron_ore, 4}, {ResourceId::copper_ore, 2}, {ResourceId::stone, 8}});
  EXPECT_EQ(choose_build_site(s, BuildingType::generator, under_water), std::nullopt);
}

TEST(BotSites, ApproachPointsStandClearOnDryGroundBesideTheDeposit) {
  const GameState s = new_game(kDefaultSeed);
  for (const ResourceNodeState& n : s.nodes) {
    // The bounds below do not fit these deposits. The transport report puts wild-iron-1 at (40.72,
    // 10.91), about 42.2 m from the origin, so a point within 3.1 m of it cannot lie within 38.6
    // m.
    if (n.id.starts_with("wild-")) continue;
    SCOPED_TRACE(n.id);
    const auto [px, pz] = approach_point(s, n);
    const float g = std::hypot(px - n.x, pz - n.z);
    EXPECT_LE(g, 3.1f);
    EXPECT_GE(g, 1.9f - 1e-4f);
    EXPECT_LE(std::hypot(px, pz), 38.6f);
    EXPECT_GE(ground_height(s, px, pz), 0.9f);
    // The deposit being approached is part of this loop too. For a radius of 1 the required
    // distance is 0.88 + 0.42 + 0.18 = 1.48 m.
    for (const ResourceNodeState& m : s.nodes)
      EXPECT_GE(std::hypot(px - m.x, pz - m.z), 0.88f * m.radius + 0.42f + 0.18f) << m.id;
  }
}

// Twelve buildings 30 degrees apart (0.5236 rad) at 2.5 m close the ring, leaving no clear point.
// The fallback then lies 2.35 m from the deposit on the line to the origin: a deposit at (3, 4)
// would give (1.59, 2.12).
TEST(BotSites, ADepositRingedByBuildingsIsApproachedFromTheOriginSide) {
  GameState s = new_game(kDefaultSeed);
  const ResourceNodeState node = *find_node_by_id(s.nodes, "stone-a");
  for (int i = 0; i < 12; ++i) {
    BuildingState b;
    b.kind = BuildingType::cosmodrome;
    b.x = node.x + 2.5f * std::cos(i * 0.5236f);
    b.z = node.z + 2.5f * std::sin(i * 0.5236f);
    s.buildings.push_back(b);
  }
  const auto [px, pz] = approach_point(s, node);
  const float len = std::hypot(node.x, node.z);
  EXPECT_NEAR(px, node.x - 2.35f * node.x / len, 1e-5f);
  EXPECT_NEAR(pz, node.z - 2.35f * node.z / len, 1e-5f);
}

TEST(BotSites, NodeLookups) {
  GameState s = new_game(kDefaultSeed);
  ASSERT_TRUE(find_node_by_id(s.nodes, "coal-a"));
  EXPECT_EQ(find_node_by_id(s.nodes, "coal-a")->id, "coal-a");
  EXPECT_EQ(find_node_by_id(s.nodes, "coal-z"), nullptr);
  // Pointers are compared here, so both lookups must return the same element of the list and not
  // merely an equal one.
  EXPECT_EQ(find_node_with_ore(s.nodes, "coal-a"), find_node_by_id(s.nodes, "coal-a"));
  find_node(s, "coal-a")->remaining = 0;
  EXPECT_EQ(find_node_with_ore(s.nodes, "coal-a"), nullptr);
}

// Codes arrive as plain numbers, and one past the end of a table gives an empty optional instead
// of a text. The loop bounds 12, 11 and 10 are the table sizes, so a new error value needs its
// bound raised here.
TEST(BotSites, RefusalTextsMatchThePlayersAndStopAtTheirTables) {
  for (u8 c = 0; c < 12; ++c)
    EXPECT_EQ(placement_error_text(c), korvan::placement_error_text(static_cast<PlacementError>(c))) << int(c);
  EXPECT_EQ(placement_error_text(255), std::nullopt);
  EXPECT_EQ(placement_error_text(12), std::nullopt);
  for (u8 c = 0; c < 11; ++c)
    EXPECT_EQ(conveyor_error_text(c), korvan::conveyor_error_text(static_cast<ConveyorError>(c))) << int(c);
  // Literal texts pin the order of the codes, which the comparison in the loop would miss if both
  // tables shifted together.
  EXPECT_EQ(conveyor_error_text(0), "Недостаточно ресурсов");
  EXPECT_EQ(conveyor_error_text(10), "Здесь стоит ровер «Странник» — отгоните его");
  EXPECT_EQ(conveyor_error_text(11), std::nullopt) << "the id limit is the core's own, not a conveyor check";
  EXPECT_EQ(conveyor_error_text(255), std::nullopt);
  for (u8 c = 0; c < 10; ++c)
    EXPECT_EQ(block_edit_refusal_text(c), block_edit_error_text(static_cast<BlockEditError>(c))) << int(c);
  EXPECT_EQ(block_edit_refusal_text(3), "Клетка уже занята");
  EXPECT_EQ(block_edit_refusal_text(9), "Ниже этого уровня копать нельзя");
  EXPECT_EQ(block_edit_refusal_text(10), std::nullopt);
  EXPECT_EQ(block_display_name(BlockKind::dirt), "Блок грунта");
  EXPECT_EQ(block_display_name(BlockKind::stone), "Каменный блок");
}

}  // namespace
}  // namespace korvan::app
