#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "automation/conveyors.h"
#include "content/content.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using R = ResourceId;
using B = BuildingType;
using E = ConveyorError;

// The landing plateau, a backpack of plates, the player well away from tile T = (3, 2).
constexpr i32 kTx = 3, kTz = 2;
constexpr float kCx = 3.5f, kCz = 2.5f;

GameState plateau() {
  GameState s;
  s.seed = 20261221;
  s.player.x = -7.0f;
  s.player.z = 7.0f;
  s.inventory[R::iron_plate] = 10;
  return s;
}

void set_column(GameState& s, float x, float z, i32 top) {
  const i32 vx = static_cast<i32>(std::floor(x / kVoxelSize)), vz = static_cast<i32>(std::floor(z / kVoxelSize));
  for (i32 y = 0; y <= kGridMaxY; ++y) set_voxel(s, vx, y, vz, y < top ? BlockKind::stone : BlockKind::air);
}

// Ground samples of tile T: the centre, then 0.51 m east, west, south and north.
void set_samples(GameState& s, std::array<i32, 5> tops) {
  set_column(s, kCx, kCz, tops[0]);
  set_column(s, kCx + 0.51f, kCz, tops[1]);
  set_column(s, kCx - 0.51f, kCz, tops[2]);
  set_column(s, kCx, kCz + 0.51f, tops[3]);
  set_column(s, kCx, kCz - 0.51f, tops[4]);
}

ConveyorState belt(std::string id, i32 tx, i32 tz, Dir dir, std::vector<BeltItem> items = {}) {
  return ConveyorState{.id = std::move(id), .tx = tx, .tz = tz, .dir = dir, .items = std::move(items)};
}

// A building standing in the middle of tile (tx, tz).
BuildingState building_at(std::string id, B kind, i32 tx, i32 tz) {
  return BuildingState{.id = std::move(id), .kind = kind, .x = tx + 0.5f, .z = tz + 0.5f};
}

ResourceNodeState node(std::string id, float x, float z, u32 remaining) {
  return ResourceNodeState{.id = std::move(id), .kind = OreKind::stone, .x = x, .z = z, .remaining = remaining,
                           .max = 5, .radius = 1.0f};
}

struct LayCase {
  const char* what;
  std::function<void(GameState&)> setup;
  i32 tx, tz;
  Dir dir;
  std::optional<E> expected;
};

// One row per refusal in the order the checks run; rows with two faults show which wins.
const LayCase kLayCases[] = {
    {"no plate, on a tile far outside", [](GameState& s) { s.inventory = {}; }, 64, 0, Dir::north, E::CannotAffordBelt},
    {"no plate, on an open tile", [](GameState& s) { s.inventory = {}; }, kTx, kTz, Dir::north, E::CannotAffordBelt},
    {"tx 64", {}, 64, 0, Dir::north, E::OutsideArea},
    {"tx -65", {}, -65, 0, Dir::north, E::OutsideArea},
    {"tz 64", {}, 0, 64, Dir::north, E::OutsideArea},
    {"tz -65", {}, 0, -65, Dir::north, E::OutsideArea},
    {"(38, 5): centre 38.89 m out", {}, 38, 5, Dir::north, E::OutsideArea},
    {"(-39, -6): centre 38.89 m out", {}, -39, -6, Dir::north, E::OutsideArea},
    {"centre three voxels high (0.5 m)", [](GameState& s) { set_samples(s, {3, 3, 3, 3, 3}); }, kTx, kTz, Dir::north,
     E::TooLow},
    {"centre four voxels high", [](GameState& s) { set_samples(s, {4, 4, 4, 4, 4}); }, kTx, kTz, Dir::north, std::nullopt},
    {"west sample four voxels up", [](GameState& s) { set_samples(s, {20, 20, 24, 20, 20}); }, kTx, kTz, Dir::north,
     E::Uneven},
    {"south sample four voxels down", [](GameState& s) { set_samples(s, {20, 20, 20, 16, 20}); }, kTx, kTz, Dir::north,
     E::Uneven},
    {"three voxels of rise is fine", [](GameState& s) { set_samples(s, {20, 23, 20, 20, 20}); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"a belt already on the tile", [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz, Dir::west)); }, kTx, kTz,
     Dir::north, E::ConveyorHere},
    {"belt here and a building too: the belt is tested first",
     [](GameState& s) {
       s.conveyors.push_back(belt("c1", kTx, kTz, Dir::north));
       s.buildings.push_back(building_at("b1", B::storage, kTx, kTz));
     },
     kTx, kTz, Dir::north, E::ConveyorHere},
    {"a building's centre in the tile",
     [](GameState& s) { s.buildings.push_back(BuildingState{.id = "b1", .kind = B::storage, .x = 3.99f, .z = 2.01f}); },
     kTx, kTz, Dir::north, E::BuildingHere},
    {"a building's centre just outside",
     [](GameState& s) { s.buildings.push_back(BuildingState{.id = "b1", .kind = B::storage, .x = 4.0f, .z = 2.5f}); },
     kTx, kTz, Dir::south, std::nullopt},
    {"a deposit 1.44 m from the centre (1.0 + 0.45)", [](GameState& s) { s.nodes.push_back(node("stone-1", kCx + 1.44f, kCz, 3)); },
     kTx, kTz, Dir::north, E::NodeHere},
    {"a far deposit 1.44 m away", [](GameState& s) { s.nodes.push_back(node("wild-stone", kCx, kCz - 1.44f, 3)); }, kTx, kTz,
     Dir::north, E::NodeHere},
    {"a deposit 1.46 m away", [](GameState& s) { s.nodes.push_back(node("stone-1", kCx + 1.46f, kCz, 3)); }, kTx, kTz,
     Dir::north, std::nullopt},
    {"an exhausted deposit on the centre", [](GameState& s) { s.nodes.push_back(node("stone-1", kCx, kCz, 0)); }, kTx, kTz,
     Dir::north, std::nullopt},
    {"the rover 0.79 m off on both axes", [](GameState& s) { s.vehicle = VehicleState{.x = kCx + 0.79f, .z = kCz - 0.79f}; },
     kTx, kTz, Dir::north, E::VehicleHere},
    {"the rover 0.8 m off on one axis", [](GameState& s) { s.vehicle = VehicleState{.x = kCx + 0.8f, .z = kCz}; }, kTx, kTz,
     Dir::north, std::nullopt},
    {"rover and player both near: the rover is tested first",
     [](GameState& s) {
       s.vehicle = VehicleState{.x = kCx, .z = kCz + 0.5f};
       s.player.x = kCx - 1.0f;
       s.player.z = kCz;
     },
     kTx, kTz, Dir::north, E::VehicleHere},
    {"the player 1.21 m from the centre",
     [](GameState& s) {
       s.player.x = kCx;
       s.player.z = kCz + 1.21f;
     },
     kTx, kTz, Dir::north, E::PlayerHere},
    {"the player 1.23 m from the centre",
     [](GameState& s) {
       s.player.x = kCx;
       s.player.z = kCz + 1.23f;
     },
     kTx, kTz, Dir::north, std::nullopt},
    {"player near and a crooked belt ahead: the player is tested first",
     [](GameState& s) {
       s.player.x = kCx + 1.0f;
       s.player.z = kCz;
       s.conveyors.push_back(belt("c1", kTx, kTz - 1, Dir::east));
     },
     kTx, kTz, Dir::north, E::PlayerHere},
    {"north belt just south of an east belt", [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz - 1, Dir::east)); },
     kTx, kTz, Dir::north, E::MisalignedAhead},
    {"north belt just south of a north belt", [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz - 1, Dir::north)); },
     kTx, kTz, Dir::north, std::nullopt},
    {"east belt on the tile a north belt points into",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz + 1, Dir::north)); }, kTx, kTz, Dir::east,
     E::MisalignedAhead},
    {"north belt on the tile a north belt points into",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz + 1, Dir::north)); }, kTx, kTz, Dir::north, std::nullopt},
    {"east belt facing a west belt head-on", [](GameState& s) { s.conveyors.push_back(belt("c1", kTx + 1, kTz, Dir::west)); },
     kTx, kTz, Dir::east, E::MisalignedAhead},
    {"a belt alongside that points past the tile",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx + 1, kTz + 1, Dir::north)); }, kTx, kTz, Dir::east, std::nullopt},
    {"crooked belt ahead and a generator behind it: the belt is tested first",
     [](GameState& s) {
       s.conveyors.push_back(belt("c1", kTx, kTz + 1, Dir::north));
       s.buildings.push_back(building_at("b1", B::generator, kTx + 1, kTz));
     },
     kTx, kTz, Dir::east, E::MisalignedAhead},
    {"pointing into a generator", [](GameState& s) { s.buildings.push_back(building_at("b1", B::generator, kTx, kTz - 1)); },
     kTx, kTz, Dir::north, E::RejectingBuildingAhead},
    {"pointing into an auto-miner", [](GameState& s) { s.buildings.push_back(building_at("b1", B::auto_miner, kTx + 1, kTz)); },
     kTx, kTz, Dir::east, E::RejectingBuildingAhead},
    {"pointing into a lab", [](GameState& s) { s.buildings.push_back(building_at("b1", B::lab, kTx, kTz + 1)); }, kTx, kTz,
     Dir::south, E::RejectingBuildingAhead},
    {"pointing into a cosmodrome", [](GameState& s) { s.buildings.push_back(building_at("b1", B::cosmodrome, kTx - 1, kTz)); },
     kTx, kTz, Dir::west, E::RejectingBuildingAhead},
    {"pointing into a storage", [](GameState& s) { s.buildings.push_back(building_at("b1", B::storage, kTx, kTz - 1)); }, kTx,
     kTz, Dir::north, std::nullopt},
    {"pointing into a smelter", [](GameState& s) { s.buildings.push_back(building_at("b1", B::smelter, kTx, kTz - 1)); }, kTx,
     kTz, Dir::north, std::nullopt},
    {"pointing into an assembler", [](GameState& s) { s.buildings.push_back(building_at("b1", B::assembler, kTx, kTz - 1)); },
     kTx, kTz, Dir::north, std::nullopt},
    {"pointing away from a generator", [](GameState& s) { s.buildings.push_back(building_at("b1", B::generator, kTx, kTz + 1)); },
     kTx, kTz, Dir::north, std::nullopt},
    {"the id counter at its maximum", [](GameState& s) { s.next_conveyor_id = std::numeric_limits<u32>::max(); }, kTx, kTz,
     Dir::north, E::IdsExhausted},
};

TEST(ConveyorPlacement, RefusalsInTheOrderOfTheChecks) {
  for (const LayCase& c : kLayCases) {
    GameState s = plateau();
    if (c.setup) c.setup(s);
    const GameState before = s;
    EXPECT_EQ(validate_conveyor_placement(s, c.tx, c.tz, c.dir), c.expected) << c.what;
    const ConveyorPlacement laid = place_conveyor(s, c.tx, c.tz, c.dir);
    EXPECT_EQ(laid.error, c.expected) << c.what;
    if (c.expected) {
      EXPECT_EQ(s, before) << c.what << ": a refusal changes nothing";
      EXPECT_TRUE(laid.events.empty()) << c.what;
    }
  }
}

TEST(ConveyorPlacement, TheAreaEdge) {
  const GameState s = plateau();
  EXPECT_NE(validate_conveyor_placement(s, 38, 4, Dir::north), E::OutsideArea);  // 38.76 m
  EXPECT_EQ(validate_conveyor_placement(s, 38, 5, Dir::north), E::OutsideArea);  // 38.89 m
  EXPECT_NE(validate_conveyor_placement(s, 0, 63, Dir::north), std::nullopt);    // far past the edge
}

TEST(ConveyorPlacement, VehicleOnTile) {
  struct Case { float dx, dz; bool on; };
  const Case cases[] = {{0, 0, true}, {0.79f, 0.79f, true}, {-0.79f, 0.0f, true}, {0.8f, 0, false},
                        {0, -0.81f, false}, {std::numeric_limits<float>::quiet_NaN(), 0, false}};
  for (const Case& c : cases) {
    const VehicleState rover{.x = kCx + c.dx, .z = kCz + c.dz};
    EXPECT_EQ(vehicle_on_tile(rover, kTx, kTz), c.on) << c.dx << ", " << c.dz;
  }
}

TEST(ConveyorPlacement, LayingPaysCountsAndNamesTheTile) {
  GameState s = plateau();
  s.time = 4.5f;
  s.next_conveyor_id = 12;
  const ConveyorPlacement laid = place_conveyor(s, kTx, kTz, Dir::west);
  ASSERT_TRUE(laid.ok());
  const ConveyorState expected{.id = "c12", .tx = kTx, .tz = kTz, .dir = Dir::west, .items = {}, .created_at = 4.5f};
  EXPECT_EQ(laid.conveyor, expected);
  ASSERT_EQ(s.conveyors.size(), 1u);
  EXPECT_EQ(s.conveyors[0], expected);
  ASSERT_EQ(laid.events.size(), 1u);
  EXPECT_EQ(std::get<ev::ConveyorPlaced>(laid.events[0]), (ev::ConveyorPlaced{Dir::west, kTx, kTz, "c12"}));
  EXPECT_EQ(s.next_conveyor_id, 13u);
  EXPECT_EQ(s.stats.conveyors_placed, 1u);
  EXPECT_EQ(s.inventory, inventory_of({{R::iron_plate, 9}}));
}

TEST(ConveyorPlacement, TextsAndNames) {
  EXPECT_EQ(conveyor_error_text(E::MisalignedAhead), "Впереди конвейер направлен иначе — разверните его (R)");
  EXPECT_EQ(conveyor_error_text(E::ConveyorHere), "Здесь уже проходит конвейер");
  EXPECT_EQ(conveyor_error_name(E::RejectingBuildingAhead), "RejectingBuildingAhead");
  for (std::size_t i = 0; i < kConveyorErrorCount; ++i) {
    EXPECT_FALSE(conveyor_error_text(static_cast<E>(i)).empty()) << i;
    EXPECT_FALSE(conveyor_error_name(static_cast<E>(i)).empty()) << i;
  }
  EXPECT_TRUE(conveyor_error_name(static_cast<E>(kConveyorErrorCount)).empty());
}

// Belts hand items only straight on, so every belt lying on the tile ahead of another must
// share its direction; a saved game with a crooked joint is refused on loading.
bool joints_are_straight(const GameState& s) {
  for (const ConveyorState& c : s.conveyors)
    for (const ConveyorState& other : s.conveyors)
      if (tile_ahead(c) == std::pair<std::int64_t, std::int64_t>{other.tx, other.tz} && other.dir != c.dir) return false;
  return true;
}

TEST(ConveyorPlacement, LaidBeltsNeverJoinCrooked) {
  GameState s = plateau();
  s.inventory[R::iron_plate] = 100000;
  std::mt19937 rng(7);
  std::uniform_int_distribution<i32> tile(-4, 4);
  std::uniform_int_distribution<int> dir(0, 3);
  int laid = 0;
  for (int i = 0; i < 3000; ++i) {
    if (place_conveyor(s, tile(rng), tile(rng), static_cast<Dir>(dir(rng))).ok()) ++laid;
    ASSERT_TRUE(joints_are_straight(s)) << "after placement " << i;
  }
  EXPECT_GT(laid, 20);  // the grid fills with straight runs
}

TEST(ConveyorPlacement, BuildingOnTileTakesTheFirstInListOrder) {
  GameState s;
  s.buildings.push_back(BuildingState{.id = "b1", .x = -0.5f, .z = 0.2f});
  s.buildings.push_back(BuildingState{.id = "b2", .x = -0.1f, .z = 0.9f});
  EXPECT_EQ(building_on_tile(s, -1, 0), 0u);
  EXPECT_EQ(building_on_tile(s, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace korvan
