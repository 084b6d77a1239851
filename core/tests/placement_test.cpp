/*
 * Tests whether a building may stand at a spot, what placing it changes and which refusal wins
 * when several apply. Each test takes a fresh plateau state, where the spot P is open ground and
 * the backpack is full, and adds just the obstacle it needs. The main table runs each row through
 * validate_placement and then place_building, which must agree, and a refusal must leave the state
 * as it was. Further tests cover belts, payment, grid links, the id counter and distance
 * comparison. The replaced global operator new feeds a counter that shows the repeated checks do
 * not touch the heap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <random>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "content/content.h"
#include "save/save.h"
#include "voxel/voxel.h"

// Counts heap allocations so the tests can prove the per-frame checks make none.
namespace {
// Counted per thread, so allocations on other threads cannot disturb a test's before and after
// comparison.
thread_local long g_allocations = 0;
}  // namespace

// Replaces the allocation function for the whole test program, not just for this code. malloc(0)
// may return null, which would look like a failure here, so a request for zero bytes asks for one.
[[gnu::noinline]] void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both forms of delete must hand it to
// free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace korvan {
namespace {

using R = ResourceId;
using B = BuildingType;
using E = PlacementError;

// The landing plateau (about 3.3 m high and flat) with a full backpack; the player stands
// well away from the test spot P.
constexpr float kPx = 3.5f, kPz = 2.5f;

GameState plateau() {
  GameState s;
  s.seed = 20261221;
  s.player.x = -7.0f;
  s.player.z = 7.0f;
  // With 100 of each resource the cost check passes unless a test lowers the stock itself.
  for (R r : kAllResources) s.inventory[r] = 100;
  return s;
}

// Makes the voxel column under (x, z) solid up to `top` voxels and empty above.
void set_column(GameState& s, float x, float z, i32 top) {
  // floor is needed for negative coordinates. With voxels of 1/6 m, x = -0.1 gives -0.6 and
  // belongs to column -1; a plain cast would cut it to 0.
  const i32 vx = static_cast<i32>(std::floor(x / kVoxelSize)), vz = static_cast<i32>(std::floor(z / kVoxelSize));
  // The full height is written, so terrain above `top` is removed as well. The surface then lies
  // at top voxels: 3 voxels are 0.5 m.
  for (i32 y = 0; y <= kGridMaxY; ++y) set_voxel(s, vx, y, vz, y < top ? BlockKind::stone : BlockKind::air);
}

// The five ground samples of a footprint: the centre, then east, west, south, north.
void set_samples(GameState& s, B kind, float x, float z, std::array<i32, 5> tops) {
  // The offset has to be the one the placement check samples at, or the edited columns are never
  // read. For the generator it is 0.62 * 1.45 = 0.899 m, more than five voxels, so the five
  // samples fall into different columns.
  const float d = 0.62f * building_def(kind).footprint;
  set_column(s, x, z, tops[0]);
  set_column(s, x + d, z, tops[1]);
  set_column(s, x - d, z, tops[2]);
  set_column(s, x, z + d, tops[3]);
  set_column(s, x, z - d, tops[4]);
}

// The radius is fixed at 1.0 because the distances in the table are computed from it; `remaining`
// of 0 makes an exhausted deposit.
ResourceNodeState node(std::string id, float x, float z, u32 remaining) {
  return ResourceNodeState{
      .id = std::move(id), .kind = OreKind::iron_ore, .x = x, .z = z, .remaining = remaining, .max = 5, .radius = 1.0f};
}

BuildingState building(std::string id, B kind, float x, float z) {
  return BuildingState{.id = std::move(id), .kind = kind, .x = x, .z = z};
}

TEST(Placement, TheSpotIsOpenGround) {
  const GameState s = plateau();
  EXPECT_GT(ground_height(s, kPx, kPz), 3.0f);
  for (B kind : kAllBuildingTypes) {
    // Both are refused on the bare plateau for reasons other than the ground: the cosmodrome needs
    // its technology and the auto-miner needs a vein.
    if (kind == B::cosmodrome || kind == B::auto_miner) continue;
    EXPECT_EQ(validate_placement(s, kind, kPx, kPz), std::nullopt) << idx(kind);
  }
}

// One row of the table: an optional change to the plateau, the attempt and its outcome. An empty
// `expected` means that the placement must succeed.
struct Case {
  const char* what;
  std::function<void(GameState&)> setup;
  B kind;
  float x, z;
  std::optional<E> expected;
};

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// One row per refusal in the order the checks run; rows with two faults show which wins.
const Case kCases[] = {
    {"a kind code past the table", {}, static_cast<B>(7), kPx, kPz, E::UnknownBuilding},
    {"NaN x, even for a locked cosmodrome with nothing to pay", [](GameState& s) { s.inventory = {}; }, B::cosmodrome,
     kNan, kPz, E::OutOfBounds},
    {"infinite z", {}, B::generator, kPx, kInf, E::OutOfBounds},
    {"cosmodrome before its technology, backpack empty", [](GameState& s) { s.inventory = {}; }, B::cosmodrome, kPx,
     kPz, E::TechLocked},
    {"cosmodrome after its technology, backpack empty",
     [](GameState& s) {
       s.inventory = {};
       // With the technology present the check gets as far as the cost. The row before has the
       // same empty backpack but stops at the technology.
       s.research.completed.push_back(TechId::cosmonautics);
     },
     B::cosmodrome, kPx, kPz, E::InsufficientResources},
    {"generator one stone short", [](GameState& s) { s.inventory[R::stone] = 2; }, B::generator, kPx, kPz,
     E::InsufficientResources},
    {"generator 38.06 m out (39.5 - 1.45)", {}, B::generator, 38.06f, 0.0f, E::OutOfBounds},
    {"ground three voxels high (0.5 m)",
     [](GameState& s) {
       // The pair of rows puts the water limit between 0.5 m, which is refused, and 0.667 m, which
       // is accepted.
       set_samples(s, B::generator, kPx, kPz, {3, 3, 3, 3, 3});
     },
     B::generator, kPx, kPz, E::Water},
    {"ground four voxels high (0.667 m)",
     [](GameState& s) {
       set_samples(s, B::generator, kPx, kPz, {4, 4, 4, 4, 4});
     },
     B::generator, kPx, kPz, std::nullopt},
    {"east sample four voxels higher",
     [](GameState& s) {
       // A difference of four voxels is 0.667 m and too steep, while three voxels, 0.5 m, still
       // pass in a later row.
       set_samples(s, B::generator, kPx, kPz, {20, 24, 20, 20, 20});
     },
     B::generator, kPx, kPz, E::TooSteep},
    {"north sample four voxels lower",
     [](GameState& s) {
       // A drop counts like a rise: here the one differing sample is lower than the centre.
       set_samples(s, B::smelter, kPx, kPz, {20, 20, 20, 20, 16});
     },
     B::smelter, kPx, kPz, E::TooSteep},
    {"three voxels of slope (0.5 m) is fine",
     [](GameState& s) {
       set_samples(s, B::generator, kPx, kPz, {20, 23, 20, 20, 20});
     },
     B::generator, kPx, kPz, std::nullopt},
    {"deposit with ore 3.0 m away (1.0 + 1.45 + 0.6)",
     [](GameState& s) { s.nodes.push_back(node("iron-1", kPx + 3.0f, kPz, 5)); }, B::generator, kPx, kPz,
     E::BlockedByResource},
    {"far deposit with ore also blocks", [](GameState& s) { s.nodes.push_back(node("wild-iron", kPx + 3.0f, kPz, 5)); },
     B::generator, kPx, kPz, E::BlockedByResource},
    {"deposit 3.1 m away", [](GameState& s) { s.nodes.push_back(node("iron-1", kPx + 3.1f, kPz, 5)); }, B::generator,
     kPx, kPz, std::nullopt},
    {"exhausted deposit right under the spot", [](GameState& s) { s.nodes.push_back(node("iron-1", kPx, kPz, 0)); },
     B::generator, kPx, kPz, std::nullopt},
    {"deposit and building both near: the deposit is tested first",
     [](GameState& s) {
       // Either obstacle alone would refuse the spot: 3.0 m is under the deposit's limit of 3.05 m
       // and under the smelter's of 3.5 m.
       s.nodes.push_back(node("iron-1", kPx + 3.0f, kPz, 5));
       s.buildings.push_back(building("b1", B::smelter, kPx - 3.0f, kPz));
     },
     B::generator, kPx, kPz, E::BlockedByResource},
    {"smelter 3.49 m away (1.55 + 1.45 + 0.5)",
     [](GameState& s) { s.buildings.push_back(building("b1", B::smelter, kPx, kPz + 3.49f)); }, B::generator, kPx, kPz,
     E::BlockedByBuilding},
    {"smelter 3.51 m away", [](GameState& s) { s.buildings.push_back(building("b1", B::smelter, kPx, kPz + 3.51f)); },
     B::generator, kPx, kPz, std::nullopt},
    {"building and belt both near: the building is tested first",
     [](GameState& s) {
       s.buildings.push_back(building("b1", B::smelter, kPx, kPz + 3.49f));
       // Tile (3, 2) covers x from 3 to 4 and z from 2 to 3, so it holds the spot (3.5, 2.5).
       s.conveyors.push_back(ConveyorState{.id = "c1", .tx = 3, .tz = 2});
     },
     B::generator, kPx, kPz, E::BlockedByBuilding},
    {"a belt on the spot's tile",
     [](GameState& s) { s.conveyors.push_back(ConveyorState{.id = "c1", .tx = 3, .tz = 2}); }, B::storage, kPx, kPz,
     E::BlockedByConveyor},
    {"a belt pointing into a generator's tile",
     [](GameState& s) { s.conveyors.push_back(ConveyorState{.id = "c1", .tx = 2, .tz = 2, .dir = Dir::east}); },
     B::generator, kPx, kPz, E::BlockedByConveyor},
    {"belt and rover both near: the belt is tested first",
     [](GameState& s) {
       s.conveyors.push_back(ConveyorState{.id = "c1", .tx = 3, .tz = 2});
       s.vehicle = VehicleState{.x = kPx + 1.0f, .z = kPz};
     },
     B::generator, kPx, kPz, E::BlockedByConveyor},
    {"rover 2.79 m away (0.6 + 1.45 + 0.6 + 0.15)",
     [](GameState& s) { s.vehicle = VehicleState{.x = kPx - 2.79f, .z = kPz}; }, B::generator, kPx, kPz,
     E::BlockedByVehicle},
    {"rover 2.81 m away", [](GameState& s) { s.vehicle = VehicleState{.x = kPx - 2.81f, .z = kPz}; }, B::generator, kPx,
     kPz, std::nullopt},
    {"rover and player both near: the rover is tested first",
     [](GameState& s) {
       // 2.5 m is inside the rover's limit of 2.8 m and the player's 2.0 m is inside 2.17 m, so
       // the order of the checks decides.
       s.vehicle = VehicleState{.x = kPx - 2.5f, .z = kPz};
       s.player.x = kPx + 2.0f;
       s.player.z = kPz;
     },
     B::generator, kPx, kPz, E::BlockedByVehicle},
    {"player 2.16 m away (1.45 + 0.42 + 0.3)",
     [](GameState& s) {
       s.player.x = kPx;
       s.player.z = kPz - 2.16f;
     },
     B::generator, kPx, kPz, E::BlockedByPlayer},
    {"player 2.18 m away",
     [](GameState& s) {
       s.player.x = kPx;
       s.player.z = kPz - 2.18f;
     },
     B::generator, kPx, kPz, std::nullopt},
    {"player near and no vein: the player is tested first",
     [](GameState& s) {
       // No deposit is near either, so without the player this attempt would end in
       // NoResourceInRange.
       s.player.x = kPx;
       s.player.z = kPz - 1.5f;
     },
     B::auto_miner, kPx, kPz, E::BlockedByPlayer},
    {"auto-miner with no deposit in 7 m", {}, B::auto_miner, kPx, kPz, E::NoResourceInRange},
    {"auto-miner beside a far deposit only",
     [](GameState& s) { s.nodes.push_back(node("wild-iron", kPx + 4.0f, kPz, 5)); }, B::auto_miner, kPx, kPz,
     E::NoResourceInRange},
    {"auto-miner beside a free vein", [](GameState& s) { s.nodes.push_back(node("iron-1", kPx + 4.0f, kPz, 5)); },
     B::auto_miner, kPx, kPz, std::nullopt},
    {"auto-miner beside a vein another miner holds",
     [](GameState& s) {
       s.nodes.push_back(node("iron-1", kPx + 4.0f, kPz, 5));
       // The other miner is 3 m from the vein but 5 m from the spot (4 m along x, 3 m along z). It
       // holds the vein without being close enough to block the building itself.
       s.buildings.push_back(building("b1", B::auto_miner, kPx + 4.0f, kPz + 3.0f));
     },
     B::auto_miner, kPx, kPz, E::NoResourceInRange},
    {"every building id taken",
     [](GameState& s) {
       // The counter is one below its maximum, so giving out one more id would push it to the
       // maximum. The lab carries the last id given and stands too far away to block the spot.
       s.next_building_id = std::numeric_limits<u32>::max() - 1;
       s.buildings.push_back(building("b4294967293", B::lab, -8.0f, -2.0f));
     },
     B::generator, kPx, kPz, E::IdsExhausted},
};

TEST(Placement, RefusalsInTheOrderOfTheChecks) {
  for (const Case& c : kCases) {
    GameState s = plateau();
    // Rows without a setup hold an empty std::function, and calling one throws.
    if (c.setup) c.setup(s);
    const GameState before = s;
    EXPECT_EQ(validate_placement(s, c.kind, c.x, c.z), c.expected) << c.what;
    // Placing must reach the same verdict as the check alone. In accepted rows this call really
    // pays and builds, so the comparison with `before` applies to refusals only.
    const BuildingPlacement placed = place_building(s, c.kind, c.x, c.z, 0.0f);
    EXPECT_EQ(placed.error, c.expected) << c.what;
    if (c.expected) {
      EXPECT_EQ(s, before) << c.what << ": a refusal changes nothing";
      EXPECT_TRUE(placed.events.empty()) << c.what;
    }
  }
}

TEST(Placement, EveryRefusalHasItsText) {
  EXPECT_EQ(placement_error_text(E::BlockedByConveyor), "Здесь проходит конвейер или он ведёт к этой точке");
  EXPECT_EQ(placement_error_text(E::TechLocked), "Технология «Космонавтика» ещё не исследована");
  EXPECT_EQ(placement_error_name(E::TooSteep), "TooSteep");
  // Walks all codes below kPlacementErrorCount, so a new error without a text or name fails here.
  for (std::size_t i = 0; i < kPlacementErrorCount; ++i) {
    EXPECT_FALSE(placement_error_text(static_cast<E>(i)).empty()) << i;
    EXPECT_FALSE(placement_error_name(static_cast<E>(i)).empty()) << i;
  }
  // A code past the last one gives an empty text instead of a read outside the table.
  EXPECT_TRUE(placement_error_text(static_cast<E>(kPlacementErrorCount)).empty());
}

// The limit is 39.5 m minus the footprint, and the limit itself is still inside: 38.05 m for the
// generator, 38.6 m for storage. EXPECT_NE is used there because the terrain at the edge may cause
// some other refusal.
TEST(Placement, WorldEdgeFollowsTheFootprint) {
  const GameState s = plateau();
  EXPECT_NE(validate_placement(s, B::generator, 38.05f, 0.0f), E::OutOfBounds);
  EXPECT_EQ(validate_placement(s, B::generator, 38.06f, 0.0f), E::OutOfBounds);
  EXPECT_NE(validate_placement(s, B::storage, 0.0f, -38.6f), E::OutOfBounds);  // 39.5 - 0.9
  EXPECT_EQ(validate_placement(s, B::storage, 0.0f, -38.61f), E::OutOfBounds);
}

// Calls the belt test directly, so cost, technology and terrain cannot decide the result. Storage,
// smelter and assembler can be fed by a belt, so one that points at them does not block, but a
// belt on the centre tile blocks these too.
TEST(Placement, BeltsBlockOnlyTheCentreTileOrPointingIntoNonTakers) {
  struct Case {
    ConveyorState belt;
    B kind;
    bool blocks;
  };
  const ConveyorState into{.id = "c1", .tx = 3, .tz = 3, .dir = Dir::north};  // ahead: (3, 2)
  const ConveyorState on{.id = "c1", .tx = 3, .tz = 2, .dir = Dir::north};
  const ConveyorState away{.id = "c1", .tx = 3, .tz = 1, .dir = Dir::north};  // ahead: (3, 0)
  // The generator reaches to x = 3.5 + 1.45 = 4.95 and so covers part of tile (4, 2). That does
  // not block, because only the centre tile (3, 2) counts and this belt points away from it.
  const ConveyorState under_edge{.id = "c1", .tx = 4, .tz = 2, .dir = Dir::east};
  const Case cases[] = {
      {into, B::generator, true},  {into, B::auto_miner, true}, {into, B::lab, true},
      {into, B::cosmodrome, true}, {into, B::storage, false},   {into, B::smelter, false},
      {into, B::assembler, false}, {on, B::storage, true},      {on, B::smelter, true},
      {on, B::generator, true},    {away, B::generator, false}, {under_edge, B::generator, false},
  };
  for (const Case& c : cases) {
    GameState s = plateau();
    s.conveyors.push_back(c.belt);
    EXPECT_EQ(conveyor_blocks_building(s, c.kind, kPx, kPz), c.blocks)
        << "belt at (" << c.belt.tx << ", " << c.belt.tz << ") kind " << idx(c.kind);
  }
  // Negative coordinates floor down to their tile; NaN counts as tile 0.
  GameState s = plateau();
  s.conveyors.push_back(ConveyorState{.id = "c1", .tx = -1, .tz = -1});
  // Both coordinates floor to -1, even z = -0.01; cutting towards zero would give tile 0 and miss
  // the belt.
  EXPECT_TRUE(conveyor_blocks_building(s, B::storage, -0.5f, -0.01f));
  s.conveyors[0] = ConveyorState{.id = "c1", .tx = 0, .tz = 0};
  EXPECT_TRUE(conveyor_blocks_building(s, B::storage, kNan, 0.5f));
}

TEST(Placement, PlacingPaysCountsAndNamesTheBuilding) {
  GameState s = plateau();
  s.time = 12.5f;
  // The id is built from the counter before it moves on, so 7 gives "b7" and leaves 8.
  s.next_building_id = 7;
  const BuildingPlacement placed = place_building(s, B::generator, kPx, kPz, 1.25f);
  ASSERT_TRUE(placed.ok());
  // The first generator also completes its objective, reported after the placement.
  ASSERT_EQ(placed.events.size(), 2u);
  EXPECT_EQ(std::get<ev::BuildingPlaced>(placed.events[0]), (ev::BuildingPlaced{B::generator, "b7"}));
  EXPECT_EQ(std::get<ev::ObjectiveCompleted>(placed.events[1]).objective, "generator");
  const BuildingState expected{
      .id = "b7", .kind = B::generator, .x = kPx, .z = kPz, .yaw = 1.25f, .created_at = 12.5f, .connected = true};
  // The returned building and the stored one must match, including the connected flag, which is
  // set as part of placing.
  EXPECT_EQ(placed.building, expected);
  ASSERT_EQ(s.buildings.size(), 1u);
  EXPECT_EQ(s.buildings[0], expected);
  EXPECT_EQ(s.next_building_id, 8u);
  EXPECT_EQ(s.stats.buildings_placed.generator, 1u);
  // Cost 1 iron ore, 2 copper ore, 3 stone.
  Inventory left = plateau().inventory;
  left[R::iron_ore] = 99;
  left[R::copper_ore] = 98;
  left[R::stone] = 97;
  EXPECT_EQ(s.inventory, left);
}

TEST(Placement, AssemblerStartsOnPlatesAndJoinsTheGrid) {
  GameState s = plateau();
  s.buildings.push_back(building("b1", B::generator, -5.0f, -5.0f));
  s.buildings.push_back(building("b2", B::smelter, 8.0f, -5.0f));  // 13 m from the generator
  // The two buildings were added by hand and did not move the counter, so it is set past them to
  // keep ids unique.
  s.next_building_id = 3;
  // The spot is about 11.3 m from the generator (8.5 m by 7.5 m), well within the 18 m reach. The
  // NaN yaw is no reason for refusal.
  const BuildingPlacement placed = place_building(s, B::assembler, kPx, kPz, kNan);
  ASSERT_TRUE(placed.ok());
  EXPECT_EQ(placed.building.assembly_recipe, AssemblyRecipeId::iron_plate);
  EXPECT_EQ(placed.building.yaw, 0.0f);  // a non-finite yaw is stored as 0
  EXPECT_TRUE(placed.building.connected);
  EXPECT_TRUE(s.buildings[0].connected);
  EXPECT_TRUE(s.buildings[1].connected);  // every flag is recomputed, not only the new one's
}

// The reach includes its limit: 18 m along x is connected, 18.01 m along z is not. Both older
// buildings start unconnected, so the new generator is what links the first.
TEST(Placement, GridReachIsEighteenMetres) {
  GameState s = plateau();
  s.player.x = 0.0f;
  s.player.z = -9.0f;
  s.buildings.push_back(building("b1", B::smelter, -12.0f, 3.0f));   // exactly 18 m from the new generator
  s.buildings.push_back(building("b2", B::storage, 6.0f, -15.01f));  // 18.01 m
  const BuildingPlacement placed = place_building(s, B::generator, 6.0f, 3.0f, 0.0f);
  ASSERT_TRUE(placed.ok()) << placement_error_name(*placed.error);
  EXPECT_TRUE(s.buildings[0].connected);
  EXPECT_FALSE(s.buildings[1].connected);
}

// The counter never reaches the u32 maximum, which a save could not hold.
TEST(Placement, TheIdCounterStopsBelowItsMaximum) {
  GameState s = plateau();
  // The counter is 4294967293 here: it becomes the id of the first building and then moves to
  // 4294967294, the highest value it may hold.
  s.next_building_id = std::numeric_limits<u32>::max() - 2;
  const BuildingPlacement first = place_building(s, B::storage, kPx, kPz, 0.0f);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.building.id, "b4294967293");
  EXPECT_EQ(s.next_building_id, std::numeric_limits<u32>::max() - 1);
  EXPECT_FALSE(validate_game_state(s).has_value());
  // The next building would leave the counter at the maximum; it is refused instead.
  const GameState before = s;
  // This spot is about 8.6 m from the first storage, so the refusal comes from the counter and not
  // from a neighbour.
  const BuildingPlacement second = place_building(s, B::storage, -3.5f, -2.5f, 0.0f);
  EXPECT_EQ(second.error, E::IdsExhausted);
  EXPECT_EQ(s, before);
}

TEST(Placement, GhostChecksAllocateNothing) {
  GameState s = plateau();
  s.nodes.push_back(node("iron-1", kPx + 4.0f, kPz, 5));
  s.buildings.push_back(building("b1", B::generator, kPx - 6.0f, kPz));
  s.conveyors.push_back(ConveyorState{.id = "c1", .tx = -1, .tz = 6, .dir = Dir::east});
  s.vehicle = VehicleState{.x = -9.0f, .z = -3.0f};
  // 21 voxels are 3.5 m, close to the plateau's own height, so the slope still passes while the
  // ground lookup has an edited column to deal with.
  set_column(s, kPx, kPz, 21);
  // Read after the whole setup, because the vectors and strings above do allocate. From here to
  // the final comparison nothing may, including the assertions that pass.
  const long before = g_allocations;
  for (B kind : {B::generator, B::smelter, B::assembler, B::storage, B::lab}) {
    EXPECT_EQ(validate_placement(s, kind, kPx, kPz), std::nullopt) << idx(kind);
    // This spot is 1.0 m from the vein, so the refusing path is measured as well as the accepting
    // one.
    EXPECT_EQ(validate_placement(s, kind, kPx + 3.0f, kPz), E::BlockedByResource) << idx(kind);
  }
  // The conveyor ghost's check likewise.
  EXPECT_EQ(validate_conveyor_placement(s, 0, 6, Dir::east), std::nullopt);
  // The same tile with another direction: the belt at (-1, 6) feeds into it from the west, and
  // turning the ghost north is refused, again without allocating.
  EXPECT_EQ(validate_conveyor_placement(s, 0, 6, Dir::north), ConveyorError::MisalignedAhead);
  EXPECT_EQ(g_allocations, before);
}

TEST(Placement, CloserThanIsStrict) {
  EXPECT_FALSE(closer_than(0, 0, 3, 4, 5.0));  // exactly 5 apart
  EXPECT_TRUE(closer_than(0, 0, 3, 4, 5.000001));
  EXPECT_FALSE(closer_than(0, 0, -5, 0, 5.0));
  EXPECT_TRUE(closer_than(1, 1, 1, 1, 1e-9));
  // Comparisons with NaN are false, so a NaN spot counts as far from everything. The distance
  // checks alone would therefore let it through, which is why placement rejects non-finite
  // coordinates first.
  EXPECT_FALSE(closer_than(0, 0, kNan, 0, 10.0));
  EXPECT_FALSE(closer_than(0, kNan, 1, 0, 10.0));
  EXPECT_FALSE(closer_than(kInf, 0, 0, kNan, 10.0));
}

}  // namespace
}  // namespace korvan
