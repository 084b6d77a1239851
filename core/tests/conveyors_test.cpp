/*
 * Exercises belt laying, belt movement and assembler recipe changes through the engine's public
 * functions, on small hand-built GameState values. The laying tests start from one shared starting
 * state, alter it, and compare what the dry-run validation and the actual placement return. The
 * movement tests put belts and buildings on neighbouring tiles, call tick_conveyors with a fixed
 * time step, and read item positions, inventories and delivery events afterwards. Item lists run
 * from the rear of a belt to its front, so items.front() is the newest arrival and items.back() is
 * the next to leave. Many checks compare floats exactly, which works because the expected
 * positions are exact binary fractions or were never changed.
 */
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
// A tile is one metre wide and is named by its lower corner, so tile (3, 2) covers x from 3 to 4
// and z from 2 to 3, with its centre half a metre in. The distances in the cases below are offsets
// from this point.
constexpr float kCx = 3.5f, kCz = 2.5f;

// The fixed seed makes the untouched terrain the same on every run. The player stands about 11.4 m
// from the centre of T (10.5 m in x, 4.5 m in z), so the player check cannot interfere unless a
// case moves them. Ten plates keep the affordability check quiet until a case empties the
// inventory.
GameState plateau() {
  GameState s;
  s.seed = 20261221;
  s.player.x = -7.0f;
  s.player.z = 7.0f;
  s.inventory[R::iron_plate] = 10;
  return s;
}

// Rewrites the whole column, so the result does not depend on the terrain the seed gives there.
// `top` is the first air row: rows 0 to top - 1 become stone, and the ground lies at top / 6
// metres, for example 0.5 m for 3. The division uses floor so that negative coordinates would also
// land in the right voxel. The column must be inside the grid, as set_voxel demands.
void set_column(GameState& s, float x, float z, i32 top) {
  const i32 vx = static_cast<i32>(std::floor(x / kVoxelSize)), vz = static_cast<i32>(std::floor(z / kVoxelSize));
  for (i32 y = 0; y <= kGridMaxY; ++y) set_voxel(s, vx, y, vz, y < top ? BlockKind::stone : BlockKind::air);
}

// Ground samples of tile T: the centre, then 0.51 m east, west, south and north.
void set_samples(GameState& s, std::array<i32, 5> tops) {
  // The offset of 0.51 m reaches just past the tile's edge: along x the samples sit at 2.99, 3.5
  // and 4.01, which are voxel columns 17, 21 and 24. The five columns are therefore distinct, and
  // no call overwrites another. Larger z is south.
  set_column(s, kCx, kCz, tops[0]);
  set_column(s, kCx + 0.51f, kCz, tops[1]);
  set_column(s, kCx - 0.51f, kCz, tops[2]);
  set_column(s, kCx, kCz + 0.51f, tops[3]);
  set_column(s, kCx, kCz - 0.51f, tops[4]);
}

// The items must be given rear first, with rising progress, because the list is stored as it
// comes. created_at keeps its default, which matters when whole states are compared.
ConveyorState belt(std::string id, i32 tx, i32 tz, Dir dir, std::vector<BeltItem> items = {}) {
  return ConveyorState{.id = std::move(id), .tx = tx, .tz = tz, .dir = dir, .items = std::move(items)};
}

// A building standing in the middle of tile (tx, tz).
BuildingState building_at(std::string id, B kind, i32 tx, i32 tz) {
  // The centre offset keeps the building clear of the tile borders, so its tile is unambiguous for
  // negative numbers too: tx = -1 gives x = -0.5, which floors back to -1.
  return BuildingState{.id = std::move(id), .kind = kind, .x = tx + 0.5f, .z = tz + 0.5f};
}

// The radius is fixed at 1 m, so the distance cases depend only on x and z. A `remaining` of 0
// makes the deposit exhausted, and such a deposit no longer blocks a belt.
ResourceNodeState node(std::string id, float x, float z, u32 remaining) {
  return ResourceNodeState{
      .id = std::move(id), .kind = OreKind::stone, .x = x, .z = z, .remaining = remaining, .max = 5, .radius = 1.0f};
}

// A row states only how it departs from plateau(). `setup` may be left empty when the starting
// state already fits, so it has to be tested before it is called. An `expected` of nullopt means
// the belt may be laid, and `what` identifies the row in a failure message.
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
    {"centre three voxels high (0.5 m)",
     [](GameState& s) {
       // All five samples are equal, so unevenness cannot be the cause of the refusal. Three rows
       // give exactly 0.5 m, which is still too low; the next case shows that four rows, about
       // 0.67 m, are enough.
       set_samples(s, {3, 3, 3, 3, 3});
     },
     kTx, kTz, Dir::north, E::TooLow},
    {"centre four voxels high",
     [](GameState& s) {
       set_samples(s, {4, 4, 4, 4, 4});
     },
     kTx, kTz, Dir::north, std::nullopt},
    {"west sample four voxels up",
     [](GameState& s) {
       // The ground is raised to row 20 first, well above the height limit, so only the difference
       // between samples counts. Here it is 24 - 20 = 4 voxels, about 0.67 m. A difference of
       // three voxels, 0.5 m, is accepted further down.
       set_samples(s, {20, 20, 24, 20, 20});
     },
     kTx, kTz, Dir::north, E::Uneven},
    {"south sample four voxels down",
     [](GameState& s) {
       // The same four-voxel difference in the other direction, 16 against 20: a dip next to the
       // centre is refused just like a bump.
       set_samples(s, {20, 20, 20, 16, 20});
     },
     kTx, kTz, Dir::north, E::Uneven},
    {"three voxels of rise is fine",
     [](GameState& s) {
       set_samples(s, {20, 23, 20, 20, 20});
     },
     kTx, kTz, Dir::north, std::nullopt},
    {"a belt already on the tile", [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz, Dir::west)); }, kTx,
     kTz, Dir::north, E::ConveyorHere},
    {"belt here and a building too: the belt is tested first",
     [](GameState& s) {
       // Both faults sit on the same tile, so the expected error pins the order of the two checks.
       // Swapping them would change the message without changing whether the belt is refused.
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
    {"a deposit 1.44 m from the centre (1.0 + 0.45)",
     [](GameState& s) { s.nodes.push_back(node("stone-1", kCx + 1.44f, kCz, 3)); }, kTx, kTz, Dir::north, E::NodeHere},
    {"a far deposit 1.44 m away", [](GameState& s) { s.nodes.push_back(node("wild-stone", kCx, kCz - 1.44f, 3)); }, kTx,
     kTz, Dir::north, E::NodeHere},
    {"a deposit 1.46 m away", [](GameState& s) { s.nodes.push_back(node("stone-1", kCx + 1.46f, kCz, 3)); }, kTx, kTz,
     Dir::north, std::nullopt},
    {"an exhausted deposit on the centre", [](GameState& s) { s.nodes.push_back(node("stone-1", kCx, kCz, 0)); }, kTx,
     kTz, Dir::north, std::nullopt},
    {"the rover 0.79 m off on both axes",
     [](GameState& s) { s.vehicle = VehicleState{.x = kCx + 0.79f, .z = kCz - 0.79f}; }, kTx, kTz, Dir::north,
     E::VehicleHere},
    {"the rover 0.8 m off on one axis", [](GameState& s) { s.vehicle = VehicleState{.x = kCx + 0.8f, .z = kCz}; }, kTx,
     kTz, Dir::north, std::nullopt},
    {"rover and player both near: the rover is tested first",
     [](GameState& s) {
       // The rover is 0.5 m from the centre on one axis, inside its 0.8 m limit, and the player is
       // 1 m away, inside the limit that the next two cases place between 1.21 m and 1.23 m.
       // Either alone would refuse the belt.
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
       // The player is 1 m east of the centre, while c1 lies on tile (3, 1), straight ahead of the
       // new north belt, and runs east. Both refusals apply, and the player's is the one reported.
       s.player.x = kCx + 1.0f;
       s.player.z = kCz;
       s.conveyors.push_back(belt("c1", kTx, kTz - 1, Dir::east));
     },
     kTx, kTz, Dir::north, E::PlayerHere},
    {"north belt just south of an east belt",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz - 1, Dir::east)); }, kTx, kTz, Dir::north,
     E::MisalignedAhead},
    {"north belt just south of a north belt",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz - 1, Dir::north)); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"east belt on the tile a north belt points into",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz + 1, Dir::north)); }, kTx, kTz, Dir::east,
     E::MisalignedAhead},
    {"north belt on the tile a north belt points into",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx, kTz + 1, Dir::north)); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"east belt facing a west belt head-on",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx + 1, kTz, Dir::west)); }, kTx, kTz, Dir::east,
     E::MisalignedAhead},
    {"a belt alongside that points past the tile",
     [](GameState& s) { s.conveyors.push_back(belt("c1", kTx + 1, kTz + 1, Dir::north)); }, kTx, kTz, Dir::east,
     std::nullopt},
    {"crooked belt ahead and a generator behind it: the belt is tested first",
     [](GameState& s) {
       // This joint is crooked from the other side: c1 on tile (3, 3) runs north into T, where the
       // new belt would run east. The generator on (4, 2) is what the new belt itself points at.
       // The case needs both so that it shows the alignment check covers belts leading into the
       // tile and comes before the building check.
       s.conveyors.push_back(belt("c1", kTx, kTz + 1, Dir::north));
       s.buildings.push_back(building_at("b1", B::generator, kTx + 1, kTz));
     },
     kTx, kTz, Dir::east, E::MisalignedAhead},
    {"pointing into a generator",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::generator, kTx, kTz - 1)); }, kTx, kTz, Dir::north,
     E::RejectingBuildingAhead},
    {"pointing into an auto-miner",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::auto_miner, kTx + 1, kTz)); }, kTx, kTz, Dir::east,
     E::RejectingBuildingAhead},
    {"pointing into a lab", [](GameState& s) { s.buildings.push_back(building_at("b1", B::lab, kTx, kTz + 1)); }, kTx,
     kTz, Dir::south, E::RejectingBuildingAhead},
    {"pointing into a cosmodrome",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::cosmodrome, kTx - 1, kTz)); }, kTx, kTz, Dir::west,
     E::RejectingBuildingAhead},
    {"pointing into a storage",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::storage, kTx, kTz - 1)); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"pointing into a smelter",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::smelter, kTx, kTz - 1)); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"pointing into an assembler",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::assembler, kTx, kTz - 1)); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"pointing away from a generator",
     [](GameState& s) { s.buildings.push_back(building_at("b1", B::generator, kTx, kTz + 1)); }, kTx, kTz, Dir::north,
     std::nullopt},
    {"the id counter at its last free value",
     [](GameState& s) { s.next_conveyor_id = std::numeric_limits<u32>::max() - 1; }, kTx, kTz, Dir::north,
     E::IdsExhausted},
};

// Each row gets a fresh state, so no row can affect the next. The snapshot is taken after setup,
// and validation runs first on the same state that placement then receives, which shows that the
// two agree. For a refused row the full comparison covers plates, counters and the belt list at
// once. The last row sets the id counter to 4294967294 and expects a refusal there, one step
// before the largest u32.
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
  // Only OutsideArea is ruled out here. The ground at that spot comes from the seed and may bring
  // another refusal, which this test does not care about. The centre is at (38.5, 4.5), and one
  // tile further south it is already too far out.
  EXPECT_NE(validate_conveyor_placement(s, 38, 4, Dir::north), E::OutsideArea);  // 38.76 m
  EXPECT_EQ(validate_conveyor_placement(s, 38, 5, Dir::north), E::OutsideArea);  // 38.89 m
  // Tile 63 is still within the tile numbers accepted before 64, but its centre is 63.5 m away.
  // Which refusal comes back is left open; only acceptance would fail.
  EXPECT_NE(validate_conveyor_placement(s, 0, 63, Dir::north), std::nullopt);    // far past the edge
}

TEST(ConveyorPlacement, VehicleOnTile) {
  struct Case {
    float dx, dz;
    bool on;
  };
  // The reach is a square and not a circle: with 0.79 m on both axes the rover is about 1.12 m
  // away and still counts as on the tile, while 0.8 m on a single axis does not. A NaN position
  // must count as off the tile. Every ordered comparison with NaN is false, so rewriting the test
  // as "not 0.8 or further" would turn that answer around.
  const Case cases[] = {{0, 0, true},     {0.79f, 0.79f, true}, {-0.79f, 0.0f, true},
                        {0.8f, 0, false}, {0, -0.81f, false},   {std::numeric_limits<float>::quiet_NaN(), 0, false}};
  for (const Case& c : cases) {
    const VehicleState rover{.x = kCx + c.dx, .z = kCz + c.dz};
    EXPECT_EQ(vehicle_on_tile(rover, kTx, kTz), c.on) << c.dx << ", " << c.dz;
  }
}

// The id is "c" followed by the counter as it stood before the call, so 12 gives "c12" and leaves
// 13 for the next belt. created_at takes the current game time, and one plate is paid, 10 to 9.
// The returned conveyor must equal the stored one, field for field.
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
  // Walks the enum by number, which relies on its values running from 0 to kConveyorErrorCount - 1
  // without gaps. An error added without a text or a name makes this loop fail.
  for (std::size_t i = 0; i < kConveyorErrorCount; ++i) {
    EXPECT_FALSE(conveyor_error_text(static_cast<E>(i)).empty()) << i;
    EXPECT_FALSE(conveyor_error_name(static_cast<E>(i)).empty()) << i;
  }
  // One past the last value must give an empty name, so the lookup has to check its range before
  // it reads.
  EXPECT_TRUE(conveyor_error_name(static_cast<E>(kConveyorErrorCount)).empty());
}

// Belts hand items only straight on, so every belt lying on the tile ahead of another must
// share its direction; a saved game with a crooked joint is refused on loading.
bool joints_are_straight(const GameState& s) {
  // Looks at every ordered pair, so each joint is examined from the belt that leads into it. A
  // belt paired with itself cannot fail, since its direction equals its own. The cost is
  // quadratic, which is fine for the at most 81 belts of the random test below.
  for (const ConveyorState& c : s.conveyors)
    for (const ConveyorState& other : s.conveyors)
      if (tile_ahead(c) == std::pair<std::int64_t, std::int64_t>{other.tx, other.tz} && other.dir != c.dir)
        return false;
  return true;
}

// Throws 3000 random placements at a 9 by 9 tile square and checks the joints after each one, so
// the first bad placement is named. The large stock of plates keeps cost from ending the run
// early, and the player is more than 4 m from the nearest tile centre.
TEST(ConveyorPlacement, LaidBeltsNeverJoinCrooked) {
  GameState s = plateau();
  s.inventory[R::iron_plate] = 100000;
  std::mt19937 rng(7);
  std::uniform_int_distribution<i32> tile(-4, 4);
  std::uniform_int_distribution<int> dir(0, 3);
  int laid = 0;
  for (int i = 0; i < 3000; ++i) {
    // C++ leaves open the order in which the three random arguments are drawn, and the
    // distributions may differ between standard libraries. The fixed seed therefore repeats a run
    // on one toolchain only, which is why the final check asks for a loose minimum and not an
    // exact count.
    if (place_conveyor(s, tile(rng), tile(rng), static_cast<Dir>(dir(rng))).ok()) ++laid;
    ASSERT_TRUE(joints_are_straight(s)) << "after placement " << i;
  }
  EXPECT_GT(laid, 20);  // the grid fills with straight runs
}

// Both buildings floor to tile (-1, 0): -0.5 and -0.1 become -1. Rounding towards zero would put
// them on tile (0, 0) instead, and the second expectation catches that. The result is an index
// into s.buildings, and of two matches the lower index wins.
TEST(ConveyorPlacement, BuildingOnTileTakesTheFirstInListOrder) {
  GameState s;
  s.buildings.push_back(BuildingState{.id = "b1", .x = -0.5f, .z = 0.2f});
  s.buildings.push_back(BuildingState{.id = "b2", .x = -0.1f, .z = 0.9f});
  EXPECT_EQ(building_on_tile(s, -1, 0), 0u);
  EXPECT_EQ(building_on_tile(s, 0, 0), std::nullopt);
}

// ---- Moving items ----

std::vector<float> progresses(const ConveyorState& c) {
  // Keeps list order, rear to front, so a belt that has backed up reads 0.25, 0.5, 0.75, 1.0.
  std::vector<float> out;
  for (const BeltItem& item : c.items) out.push_back(item.progress);
  return out;
}

// Items enter only at the rear and leave only at the front; between ticks each surviving
// item must not have moved back, and neighbours must stay a quarter tile apart.
void expect_belt_sane(const ConveyorState& before, const ConveyorState& after, bool left_front) {
  // Pass left_front as true only if `before` holds an item, or the unsigned subtraction wraps. A
  // new item is inserted at index 0 and shifts the survivors up by one. For example, before {0.3,
  // 0.6, 1.0} with the front leaving and one entering gives kept = 2, three items after and
  // entered = 1, so after[1] is compared with before[0]. The first ASSERT guards the subtraction
  // below it. A failed ASSERT leaves only this helper; the calling test goes on.
  const std::size_t kept = before.items.size() - (left_front ? 1 : 0);
  ASSERT_GE(after.items.size(), kept);
  const std::size_t entered = after.items.size() - kept;
  ASSERT_LE(entered, 1u);
  for (std::size_t i = 0; i < kept; ++i) {
    EXPECT_GE(after.items[i + entered].progress, before.items[i].progress);
    EXPECT_EQ(after.items[i + entered].resource, before.items[i].resource);
  }
  for (std::size_t i = 1; i < after.items.size(); ++i)
    EXPECT_GE(after.items[i].progress - after.items[i - 1].progress, 0.25f);
  // The spacing rule alone would admit five items, at 0, 0.25, 0.5, 0.75 and 1.0, so the limit of
  // four needs a check of its own.
  EXPECT_LE(after.items.size(), 4u);
}

TEST(Belts, NoMovementWithoutAPositiveFiniteStep) {
  GameState s;
  s.conveyors.push_back(belt("c1", 0, 0, Dir::east, {{R::coal, 0.5f}}));
  const GameState before = s;
  // NaN and infinity are listed apart because a plain "dt <= 0" test lets both through. An
  // infinite step would otherwise push every item to the end at once, and NaN would spoil the
  // stored positions.
  for (float dt : {0.0f, -0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_TRUE(tick_conveyors(s, dt).empty());
    EXPECT_EQ(s, before) << dt;
  }
  // With no belts, even a valid step must leave a machine's waiting output alone.
  GameState none;
  none.buildings.push_back(building_at("b1", B::smelter, 0, 0));
  none.buildings[0].output[R::iron_ingot] = 1;
  const GameState none_before = none;
  EXPECT_TRUE(tick_conveyors(none, 0.1f).empty());
  EXPECT_EQ(none, none_before);
}

TEST(Belts, ItemsRideAtOneTilePerSecond) {
  GameState s;
  s.conveyors.push_back(belt("c1", 0, 0, Dir::east, {{R::coal, 0.0f}}));
  // An eighth of a second is exact in binary, so four steps add up to exactly 0.5 and the equality
  // holds. After twelve steps the item has had time for 1.5 tiles, but it is held at 1.0.
  for (int i = 0; i < 4; ++i) tick_conveyors(s, 0.125f);
  EXPECT_EQ(s.conveyors[0].items[0].progress, 0.5f);
  for (int i = 0; i < 8; ++i) tick_conveyors(s, 0.125f);
  EXPECT_EQ(s.conveyors[0].items[0].progress, 1.0f);  // waits at the end with nowhere to go
}

TEST(Belts, ItemsBunchAQuarterApartAndAFifthNeverEnters) {
  GameState s;
  // An auto-miner behind the belt keeps offering ore; nothing takes it at the far end.
  s.buildings.push_back(building_at("b1", B::auto_miner, -1, 0));
  s.buildings[0].output[R::iron_ore] = 10;
  s.conveyors.push_back(belt("c1", 0, 0, Dir::east));
  for (int i = 0; i < 100; ++i) {
    // A copy, because the tick changes the belt in place. Nothing can leave this belt, so
    // left_front is false throughout.
    const ConveyorState before = s.conveyors[0];
    EXPECT_TRUE(tick_conveyors(s, 0.05f).empty());
    expect_belt_sane(before, s.conveyors[0], false);
  }
  // The stops are exact although 0.05 is not: the front item is held at 1.0 and each one behind it
  // a quarter short of its neighbour. With the rear item at 0.25 there would be space for a fifth
  // at 0, so it is the count of four that keeps six of the ten ores in the miner.
  EXPECT_EQ(progresses(s.conveyors[0]), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(s.buildings[0].output[R::iron_ore], 6u);
}

TEST(Belts, AWaitingItemDoesNotPushThoseBehindBack) {
  GameState s;
  // Already closer than a quarter: the rear item waits where it is.
  s.conveyors.push_back(belt("c1", 0, 0, Dir::east, {{R::coal, 0.8f}, {R::stone, 1.0f}}));
  // The rear item's stop would be 1.0 - 0.25 = 0.75, which lies behind its present 0.8. Movement
  // must take that stop as a limit on going forward and never as a position to set.
  tick_conveyors(s, 0.1f);
  EXPECT_EQ(progresses(s.conveyors[0]), (std::vector<float>{0.8f, 1.0f}));
}

TEST(Belts, HandOverGoesOnlyStraightOnToARoomyBelt) {
  struct Case {
    const char* what;
    Dir next_dir;
    std::vector<BeltItem> next_items;
    bool passes;
  };
  const Case cases[] = {
      {"empty belt of the same direction", Dir::east, {}, true},
      {"rear item far enough on", Dir::east, {{R::coal, 0.2499f}}, true},
      {"rear item too close", Dir::east, {{R::coal, 0.2498f}}, false},
      {"next belt full", Dir::east, {{R::coal, 0.25f}, {R::coal, 0.5f}, {R::coal, 0.75f}, {R::coal, 1.0f}}, false},
      {"next belt turns", Dir::south, {}, false},
  };
  // Steps of a microsecond keep every item (nearly) where the case puts it.
  constexpr float kTiny = 1e-6f;
  // Each case ticks twice. At 0.9998 the front item does not yet count as at the end, so nothing
  // passes even onto an empty belt; then its progress is set to 0.9999 by hand and the hand-over
  // is decided by the next belt alone. The rear items at 0.2499 and 0.2498 bracket the same small
  // tolerance on the quarter-tile gap. In the full case the gap is sufficient, so the refusal
  // there comes from the count.
  for (const Case& c : cases) {
    GameState s;
    s.conveyors.push_back(belt("c1", 0, 0, Dir::east, {{R::gear, 0.5f}, {R::copper_wire, 0.9998f}}));
    s.conveyors.push_back(belt("c2", 1, 0, c.next_dir, c.next_items));
    // A storage standing on the next tile is never looked at while a belt lies there.
    s.buildings.push_back(building_at("b1", B::storage, 1, 0));
    EXPECT_TRUE(tick_conveyors(s, kTiny).empty()) << c.what;
    EXPECT_EQ(s.conveyors[1].items.size(), c.next_items.size()) << c.what << ": not yet at the end";
    s.conveyors[0].items.back().progress = 0.9999f;
    EXPECT_TRUE(tick_conveyors(s, kTiny).empty()) << c.what;
    EXPECT_TRUE(inventory_is_empty(s.buildings[0].output)) << c.what;
    if (c.passes) {
      ASSERT_EQ(s.conveyors[0].items.size(), 1u) << c.what;
      // The passed item starts at exactly 0 on the next belt and becomes its first entry, ahead of
      // whatever was already riding there.
      EXPECT_EQ(s.conveyors[1].items.front(), (BeltItem{R::copper_wire, 0.0f})) << c.what;
      EXPECT_EQ(s.conveyors[1].items.size(), c.next_items.size() + 1) << c.what;
    } else {
      ASSERT_EQ(s.conveyors[0].items.size(), 2u) << c.what;
      EXPECT_EQ(s.conveyors[0].items.back().resource, R::copper_wire) << c.what;
      EXPECT_EQ(s.conveyors[1].items.size(), c.next_items.size()) << c.what;
    }
  }
}

TEST(Belts, AFullLineStallsAndResumes) {
  GameState s;
  const std::vector<BeltItem> full = {{R::stone, 0.25f}, {R::stone, 0.5f}, {R::stone, 0.75f}, {R::stone, 1.0f}};
  s.conveyors.push_back(belt("c1", 0, 0, Dir::north, full));
  s.conveyors.push_back(belt("c2", 0, -1, Dir::north, full));
  // Neither belt has anywhere to deliver, so ten ticks must leave the entire state as it was,
  // without any drift in the item positions.
  const GameState stalled = s;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(tick_conveyors(s, 0.05f).empty());
  EXPECT_EQ(s, stalled);

  s.buildings.push_back(building_at("b1", B::storage, 0, -2));
  u32 delivered = 0;
  for (int i = 0; i < 200; ++i) {
    const ConveyorState c1 = s.conveyors[0], c2 = s.conveyors[1];
    const Events evs = tick_conveyors(s, 0.05f);
    for (const EngineEvent& e : evs) {
      EXPECT_EQ(std::get<ev::BeltDelivered>(e), (ev::BeltDelivered{R::stone, 1, "c2", "b1"}));
      ++delivered;
    }
    ASSERT_LE(evs.size(), 1u);
    // Nothing feeds c1, so a shorter list means that its front item left. The same test would miss
    // departures from c2, which can lose one item and gain another in a single tick; there the
    // delivery event tells.
    const bool c1_left = s.conveyors[0].items.size() < c1.items.size();
    expect_belt_sane(c1, s.conveyors[0], c1_left);
    expect_belt_sane(c2, s.conveyors[1], !evs.empty());
  }
  EXPECT_EQ(delivered, 8u);
  EXPECT_EQ(s.buildings[0].output, inventory_of({{R::stone, 8}}));
  EXPECT_TRUE(s.conveyors[0].items.empty());
  EXPECT_TRUE(s.conveyors[1].items.empty());
}

TEST(Belts, WhatEachBuildingAheadAccepts) {
  using A = AssemblyRecipeId;
  struct Case {
    const char* what;
    B kind;
    std::optional<A> recipe;
    u32 already;  // items already held in the receiving inventory
    R item;
    bool takes;
  };
  const Case cases[] = {
      {"smelter, iron ore", B::smelter, {}, 0, R::iron_ore, true},
      {"smelter holding 7, copper ore", B::smelter, {}, 7, R::copper_ore, true},
      {"smelter holding 8", B::smelter, {}, 8, R::iron_ore, false},
      {"smelter, stone", B::smelter, {}, 0, R::stone, false},
      {"smelter, coal", B::smelter, {}, 0, R::coal, false},
      {"assembler without a recipe", B::assembler, {}, 0, R::iron_plate, false},
      {"assembler on gears, plate", B::assembler, A::gear, 11, R::iron_plate, true},
      {"assembler on gears holding 12", B::assembler, A::gear, 12, R::iron_plate, false},
      {"assembler on gears, wire", B::assembler, A::gear, 0, R::copper_wire, false},
      {"assembler on circuits, wire", B::assembler, A::circuit, 0, R::copper_wire, true},
      {"assembler on plates, ingot", B::assembler, A::iron_plate, 0, R::iron_ingot, true},
      {"storage holding 95, soil", B::storage, {}, 95, R::soil, true},
      {"storage holding 96", B::storage, {}, 96, R::circuit, false},
      {"generator, coal", B::generator, {}, 0, R::coal, false},
      {"auto-miner", B::auto_miner, {}, 0, R::iron_ore, false},
      {"lab", B::lab, {}, 0, R::circuit, false},
      {"cosmodrome", B::cosmodrome, {}, 0, R::circuit, false},
  };
  // The item already stands at 1.0, so a single tick decides whether the building takes it. A
  // refused item stays on the belt, and no event is sent.
  for (const Case& c : cases) {
    GameState s;
    s.conveyors.push_back(belt("c1", 0, 0, Dir::west, {{c.item, 1.0f}}));
    s.buildings.push_back(building_at("b1", c.kind, -1, 0));
    BuildingState& b = s.buildings[0];
    b.assembly_recipe = c.recipe;
    // A storage receives into its output inventory, the other kinds into input. The same choice
    // has to be made again when the result is read below.
    Inventory& held = c.kind == B::storage ? b.output : b.input;
    // The filler is stone even where the building would not take stone, because the limit counts
    // all units held, whatever they are: a smelter with 7 stones still takes copper ore, and with
    // 8 it refuses iron ore.
    held[R::stone] = c.already;
    const Inventory held_before = held;
    const Events evs = tick_conveyors(s, 0.05f);
    const BuildingState& after = s.buildings[0];
    const Inventory& held_after = c.kind == B::storage ? after.output : after.input;
    if (c.takes) {
      ASSERT_EQ(evs.size(), 1u) << c.what;
      EXPECT_EQ(std::get<ev::BeltDelivered>(evs[0]), (ev::BeltDelivered{c.item, 1, "c1", "b1"})) << c.what;
      Inventory expected = held_before;
      expected[c.item] += 1;
      EXPECT_EQ(held_after, expected) << c.what;
      EXPECT_TRUE(s.conveyors[0].items.empty()) << c.what;
    } else {
      EXPECT_TRUE(evs.empty()) << c.what;
      EXPECT_EQ(held_after, held_before) << c.what;
      EXPECT_EQ(s.conveyors[0].items.size(), 1u) << c.what;
    }
  }
}

// A feeding auto-miner behind a belt into a machine ahead: miner (-1, 0), belt (0, 0) east, machine (1, 0).
GameState feed_line(B machine, Inventory offered) {
  // The tests rely on this order: buildings[0] is the miner, buildings[1] the machine and
  // conveyors[0] the belt between them. The miner serves purely as a source, so its output can
  // hold goods of any kind.
  GameState s;
  s.buildings.push_back(building_at("b1", B::auto_miner, -1, 0));
  s.buildings[0].output = offered;
  s.buildings.push_back(building_at("b2", machine, 1, 0));
  s.conveyors.push_back(belt("c1", 0, 0, Dir::east));
  return s;
}

TEST(Belts, SmelterAheadFillsToEightAndStoneWaits) {
  // Twelve ores are offered, iron before copper. The smelter stops at eight in total, 7 iron and 1
  // copper, and the other four fill the belt, which leaves the miner empty.
  GameState s = feed_line(B::smelter, inventory_of({{R::iron_ore, 7}, {R::copper_ore, 5}}));
  for (int i = 0; i < 400; ++i) tick_conveyors(s, 0.05f);
  EXPECT_EQ(s.buildings[1].input, inventory_of({{R::iron_ore, 7}, {R::copper_ore, 1}}));
  EXPECT_EQ(s.conveyors[0].items.size(), 4u);  // the belt backs up behind the full smelter
  EXPECT_TRUE(inventory_is_empty(s.buildings[0].output));

  GameState stone = feed_line(B::smelter, inventory_of({{R::stone, 1}}));
  // One second puts the stone on the belt before any ore is offered. The belt never reorders its
  // items, so the refused stone at the front holds back three ores the smelter would accept.
  for (int i = 0; i < 20; ++i) tick_conveyors(stone, 0.05f);
  stone.buildings[0].output = inventory_of({{R::iron_ore, 3}});  // ore queued behind the stone
  for (int i = 0; i < 200; ++i) tick_conveyors(stone, 0.05f);
  ASSERT_EQ(stone.conveyors[0].items.size(), 4u);
  EXPECT_EQ(stone.conveyors[0].items.back(), (BeltItem{R::stone, 1.0f}));
  EXPECT_TRUE(inventory_is_empty(stone.buildings[1].input));
}

TEST(Belts, GearAssemblerTakesOnlyPlatesUpToTwelve) {
  GameState s = feed_line(B::assembler, inventory_of({{R::iron_plate, 20}, {R::gear, 3}}));
  s.buildings[1].assembly_recipe = AssemblyRecipeId::gear;
  // The 20 plates split into 12 in the assembler, 4 on the belt and 4 still in the miner. The
  // gears have not moved, because plates come first in item order.
  for (int i = 0; i < 600; ++i) tick_conveyors(s, 0.05f);
  EXPECT_EQ(s.buildings[1].input, inventory_of({{R::iron_plate, 12}}));
  EXPECT_EQ(progresses(s.conveyors[0]), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(s.buildings[0].output, inventory_of({{R::iron_plate, 4}, {R::gear, 3}}));

  // With room again, plates flow on; a gear reaching the front then blocks the line.
  s.buildings[1].input = {};
  // The 4 plates on the belt and the 4 in the miner go through, which makes 8, below the limit of
  // 12. After them the gears enter, and the assembler does not take its own product.
  for (int i = 0; i < 600; ++i) tick_conveyors(s, 0.05f);
  EXPECT_EQ(s.buildings[1].input, inventory_of({{R::iron_plate, 8}}));
  EXPECT_EQ(s.conveyors[0].items.back().resource, R::gear);
}

TEST(Belts, MachinesFeedTheBeltStartingBehindThemOneUnitPerTick) {
  GameState s;
  s.buildings.push_back(building_at("b1", B::auto_miner, 0, 0));
  s.buildings[0].output = inventory_of({{R::iron_ore, 1}, {R::coal, 2}});
  s.conveyors.push_back(belt("c1", 1, 0, Dir::west));   // points at the miner: not fed
  s.conveyors.push_back(belt("c2", 0, 1, Dir::south));  // starts beside it, points away
  // The ore is still at 0 after a step of 0.25, so an item does not move in the tick that picks it
  // up. The next tick carries it to 0.25, which makes just enough room for the coal.
  tick_conveyors(s, 0.25f);
  EXPECT_TRUE(s.conveyors[0].items.empty());
  EXPECT_EQ(progresses(s.conveyors[1]), (std::vector<float>{0.0f}));
  EXPECT_EQ(s.conveyors[1].items[0].resource, R::iron_ore);  // item order decides
  tick_conveyors(s, 0.25f);
  ASSERT_EQ(s.conveyors[1].items.size(), 2u);
  EXPECT_EQ(s.conveyors[1].items[0], (BeltItem{R::coal, 0.0f}));
  EXPECT_EQ(s.buildings[0].output, inventory_of({{R::coal, 1}}));
}

TEST(Belts, PickUpPassesOverBeltsWithoutRoom) {
  for (B kind : {B::smelter, B::assembler, B::auto_miner, B::storage, B::generator}) {
    GameState s;
    s.buildings.push_back(building_at("b1", kind, 0, 0));
    s.buildings[0].output = inventory_of({{R::gear, 2}});
    // In this tick the coal reaches only 0.15, short of the quarter tile a new item needs. The
    // machine must then try c2 instead of giving up at the first belt that starts beside it.
    s.conveyors.push_back(belt("c1", 1, 0, Dir::east, {{R::coal, 0.1f}}));  // rear too close
    s.conveyors.push_back(belt("c2", 0, -1, Dir::north));
    tick_conveyors(s, 0.05f);
    // Storages and generators do not feed belts, even with goods in their output. Those that do
    // give up one gear of two, although more remains to be moved.
    const bool feeds = kind == B::smelter || kind == B::assembler || kind == B::auto_miner;
    EXPECT_EQ(s.conveyors[0].items.size(), 1u) << idx(kind);
    EXPECT_EQ(s.conveyors[1].items.size(), feeds ? 1u : 0u) << idx(kind);
    EXPECT_EQ(s.buildings[0].output[R::gear], feeds ? 1u : 2u) << idx(kind);
  }
}

TEST(AssemblyRecipe, CyclesThroughTheFourRecipes) {
  using A = AssemblyRecipeId;
  GameState s;
  s.buildings.push_back(building_at("b1", B::smelter, 0, 0));
  s.buildings.push_back(building_at("b1", B::assembler, 5, 0));  // same id: the smelter is passed over
  s.buildings[1].progress = 0.6f;
  s.buildings[1].input = inventory_of({{R::iron_plate, 3}});
  s.buildings[1].output = inventory_of({{R::gear, 1}});
  // The assembler starts without a recipe, so the first call selects iron_plate, and the fifth
  // shows the wrap from circuit back to it. The progress of 0.6 belongs to the old recipe and is
  // dropped on the change, while the stored input and output stay.
  for (A expected : {A::iron_plate, A::copper_wire, A::gear, A::circuit, A::iron_plate}) {
    const Events evs = cycle_assembly_recipe(s, "b1");
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(std::get<ev::RecipeChanged>(evs[0]), (ev::RecipeChanged{expected, "b1"}));
    EXPECT_EQ(s.buildings[1].assembly_recipe, expected);
    EXPECT_EQ(s.buildings[1].progress, 0.0f);
  }
  EXPECT_EQ(s.buildings[1].input, inventory_of({{R::iron_plate, 3}}));
  EXPECT_EQ(s.buildings[1].output, inventory_of({{R::gear, 1}}));
  EXPECT_FALSE(s.buildings[0].assembly_recipe);
}

TEST(AssemblyRecipe, OnlyAssemblersChange) {
  GameState s;
  s.buildings.push_back(building_at("b1", B::smelter, 0, 0));
  const GameState before = s;
  // An id that belongs to another kind of building and an id that does not exist are treated
  // alike: no event, and no change to the state.
  EXPECT_TRUE(cycle_assembly_recipe(s, "b1").empty());
  EXPECT_TRUE(cycle_assembly_recipe(s, "b9").empty());
  EXPECT_EQ(s, before);
}

}  // namespace
}  // namespace korvan
