/*
 * Pins down what one press of the interaction key does. find_interact_target picks a deposit,
 * building or rover by distance, and perform_interaction acts on that choice, changes the state
 * and returns the events. The states are built by hand and hold just the objects a case needs,
 * with the player left at the origin. Where a press achieves nothing, the tests expect no events
 * and, where they look, an untouched cooldown or an unchanged state; the successful presses whose
 * cooldown is checked set it to 0.36. Amounts moved are tested through tables whose rows each hit
 * a different limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "automation/interaction.h"
#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {
namespace {

using R = ResourceId;

// The node starts full, since `remaining` also sets `max`. The distance reported for a target runs
// to the node's centre, whatever the radius.
ResourceNodeState node(std::string id, OreKind kind, float x, float z, u32 remaining) {
  return ResourceNodeState{
      .id = std::move(id), .kind = kind, .x = x, .z = z, .remaining = remaining, .max = remaining, .radius = 1.0f};
}

// Fields not named here keep their defaults. Designated initialisers must follow the order in
// which the struct declares its members, so reordering those means reordering these.
BuildingState building(std::string id, BuildingType kind, float x, float z) {
  return BuildingState{.id = std::move(id), .kind = kind, .x = x, .z = z};
}

// The player at the origin with one building 2 m east of them.
GameState with_building(BuildingType kind) {
  GameState s;
  // At 2 m the building is well inside the reach for buildings, and with no node or rover present
  // it is the sole candidate.
  s.buildings.push_back(building("b1", kind, 2.0f, 0.0f));
  return s;
}

// Returns a reference into `evs`, so callers must pass a named list that outlives the use of the
// result; a temporary would leave the reference dangling.
template <class T>
const T& only_event(const Events& evs) {
  // ASSERT macros need a function returning void, so this one only records the failure. On an
  // empty list at() then throws, as std::get does for an event of another type, and the test fails
  // instead of reading bad memory.
  EXPECT_EQ(evs.size(), 1u);
  return std::get<T>(evs.at(0));
}

TEST(InteractTarget, NothingInReachDoesNothing) {
  GameState s;
  s.nodes.push_back(node("iron-1", OreKind::iron_ore, 3.26f, 0.0f, 5));
  // A nonzero cooldown makes the comparison at the end stricter: a press that finds no target may
  // neither clear nor restart it.
  s.interact_cooldown = 0.1f;
  const GameState before = s;
  EXPECT_FALSE(find_interact_target(s));
  EXPECT_TRUE(perform_interaction(s, InteractMode::Normal).empty());
  EXPECT_EQ(s, before);
}

TEST(InteractTarget, ReachesOfEachKind) {
  struct Case {
    const char* what;
    float x;
    bool in_reach;
  };
  // Each pair straddles a limit, and the limit itself still counts as in reach. Deposits,
  // buildings and the rover have limits of their own: 3.25, 3.45 and 3.0.
  const Case nodes[] = {{"node at 3.25", 3.25f, true}, {"node at 3.26", 3.26f, false}};
  for (const Case& c : nodes) {
    GameState s;
    s.nodes.push_back(node("iron-1", OreKind::iron_ore, c.x, 0.0f, 5));
    EXPECT_EQ(find_interact_target(s).has_value(), c.in_reach) << c.what;
  }
  const Case buildings[] = {{"building at 3.45", 3.45f, true}, {"building at 3.46", 3.46f, false}};
  for (const Case& c : buildings) {
    GameState s;
    // A lab counts as a target here even though pressing F on it does nothing; being in reach and
    // being usable are separate questions.
    s.buildings.push_back(building("b1", BuildingType::lab, c.x, 0.0f));
    EXPECT_EQ(find_interact_target(s).has_value(), c.in_reach) << c.what;
  }
  const Case rovers[] = {{"rover at 3.0", 3.0f, true}, {"rover at 3.01", 3.01f, false}};
  for (const Case& c : rovers) {
    GameState s;
    s.vehicle = VehicleState{.x = c.x};
    EXPECT_EQ(find_interact_target(s).has_value(), c.in_reach) << c.what;
  }
}

TEST(InteractTarget, NearestWinsAndTiesFavourNodeThenBuildingThenRover) {
  GameState s;
  // All three objects stand exactly 2 m away in different directions, so only the tie rule can
  // decide.
  s.nodes.push_back(node("iron-1", OreKind::iron_ore, 0.0f, 2.0f, 5));
  s.buildings.push_back(building("b1", BuildingType::generator, 2.0f, 0.0f));
  s.vehicle = VehicleState{.x = -2.0f};
  auto t = find_interact_target(s);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, InteractTargetKind::Node);
  EXPECT_EQ(t->id, "iron-1");
  EXPECT_FLOAT_EQ(t->distance, 2.0f);

  // Removing the winner lets the next kind in the tie order come through.
  s.nodes.clear();
  t = find_interact_target(s);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, InteractTargetKind::Facility);
  EXPECT_EQ(t->building_kind, BuildingType::generator);

  s.vehicle->x = -1.5f;  // now strictly nearer
  t = find_interact_target(s);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->kind, InteractTargetKind::Vehicle);
  EXPECT_EQ(t->id, "v1");
  EXPECT_EQ(target_kind_name(t->kind), "Vehicle");
}

TEST(InteractTarget, DistanceIsRoundedToSinglePrecision) {
  GameState s;
  s.buildings.push_back(building("b7", BuildingType::storage, 1.0f, 1.0f));
  const auto t = find_interact_target(s);
  ASSERT_TRUE(t);
  // Exact equality, not a tolerance: the root is taken in double and rounded once to float, about
  // 1.4142135. Keeping the result in double would fail.
  EXPECT_EQ(t->distance, static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(t->id, "b7");
}

TEST(InteractTarget, AnUnusableNearerLabHidesTheDeposit) {
  GameState s;
  // The deposit is within its own reach of 3.25, but the lab at 2 m is nearer. The target is
  // chosen by distance alone, and a press that the chosen target cannot use does not fall through
  // to the next.
  s.nodes.push_back(node("iron-1", OreKind::iron_ore, 3.0f, 0.0f, 5));
  s.buildings.push_back(building("b1", BuildingType::lab, 2.0f, 0.0f));
  const GameState before = s;
  EXPECT_TRUE(perform_interaction(s, InteractMode::Normal).empty());
  EXPECT_EQ(s, before);
}

TEST(InteractTarget, FarDepositsOnlyFromTheRoverSeat) {
  GameState s;
  // Near enough to gather on foot if it were an ordinary deposit. Nodes with ids such as iron-1
  // are found in the same way, so the id is what sets this one apart.
  s.nodes.push_back(node("wild-iron", OreKind::iron_ore, 1.0f, 0.0f, 5));
  EXPECT_FALSE(find_interact_target(s));
  s.vehicle = VehicleState{.x = 0.0f, .z = 3.0f, .occupied = true};
  s.buildings.push_back(building("b1", BuildingType::storage, 0.0f, 3.5f));
  const auto t = find_interact_target(s);
  ASSERT_TRUE(t);  // measured from the rover; the storage beside it is not a target while driving
  EXPECT_EQ(t->kind, InteractTargetKind::Node);
  EXPECT_EQ(t->id, "wild-iron");
  // The rover is at (0, 3) and the node at (1, 0), which gives about 3.16. Measured from the
  // player at the origin it would be 1.
  EXPECT_FLOAT_EQ(t->distance, std::hypot(1.0f, 3.0f));
}

TEST(Interaction, GatheringByHand) {
  GameState s;
  // Two units let the first press leave the node in stock and the second empty it; the bool in the
  // event reports the emptying.
  s.nodes.push_back(node("iron-1", OreKind::iron_ore, 1.0f, 0.0f, 2));
  auto evs = perform_interaction(s, InteractMode::Normal);
  EXPECT_EQ(only_event<ev::Gathered>(evs), (ev::Gathered{R::iron_ore, false, 1, "iron-1"}));
  EXPECT_EQ(s.interact_cooldown, 0.36f);
  EXPECT_EQ(s.inventory[R::iron_ore], 1u);
  EXPECT_EQ(s.stats.gathered[R::iron_ore], 1u);
  // The cooldown is still 0.36 from the first press, yet this one gathers as well:
  // perform_interaction does not hold back a press because of it.
  evs = perform_interaction(s, InteractMode::Half);  // the mode plays no part
  EXPECT_EQ(only_event<ev::Gathered>(evs), (ev::Gathered{R::iron_ore, true, 1, "iron-1"}));
  EXPECT_EQ(s.nodes[0].remaining, 0u);
  // An exhausted node is no longer a target.
  s.interact_cooldown = 0;
  EXPECT_TRUE(perform_interaction(s, InteractMode::Normal).empty());
  // The cooldown was cleared before this press, so 0 shows that a press without a target does not
  // start it.
  EXPECT_EQ(s.interact_cooldown, 0.0f);
}

TEST(Interaction, RoverDrillFillsTheHoldUpToSixty) {
  GameState s;
  s.nodes.push_back(node("wild-coal", OreKind::coal, 3.0f, 0.0f, 10));
  s.vehicle = VehicleState{.id = "v1", .occupied = true};
  // The limit of 60 covers all kinds together. With 59 stones aboard there is room for one unit of
  // coal, so the deposit goes from 10 to 9, the second number in the event.
  s.vehicle->cargo[R::stone] = 59;
  const auto evs = perform_interaction(s, InteractMode::Normal);
  EXPECT_EQ(only_event<ev::VehicleMined>(evs), (ev::VehicleMined{R::coal, false, 1, 9, "v1", "wild-coal"}));
  EXPECT_EQ(s.vehicle->cargo[R::coal], 1u);
  EXPECT_EQ(s.stats.gathered[R::coal], 1u);
  // Drilled ore goes to the hold and not the backpack, though it counts as gathered all the same.
  EXPECT_EQ(s.inventory[R::coal], 0u);

  s.interact_cooldown = 0;
  // Copied after the cooldown is cleared, so the comparison also shows that a refused press leaves
  // it at 0.
  const GameState full = s;
  EXPECT_TRUE(perform_interaction(s, InteractMode::Normal).empty());
  EXPECT_EQ(s, full);
}

TEST(Interaction, GeneratorTakesCoalUpToTen) {
  struct Case {
    u32 fuel, coal, taken;
  };
  // The amount taken is the smallest of 3, the room left up to 10, and the coal carried. Fuel 9
  // with 5 coal gives min(3, 1, 5) = 1.
  const Case cases[] = {{9, 5, 1}, {0, 5, 3}, {0, 2, 2}, {10, 5, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    GameState s = with_building(BuildingType::generator);
    s.completed_objectives = {"generator", "fuel"};  // so that the fuel is the only event
    s.buildings[0].fuel = c.fuel;
    s.inventory[R::coal] = c.coal;
    const auto evs = perform_interaction(s, InteractMode::Normal);
    SCOPED_TRACE(testing::Message() << "fuel " << c.fuel << " coal " << c.coal);
    if (c.taken == 0) {
      EXPECT_TRUE(evs.empty());
      EXPECT_EQ(s.interact_cooldown, 0.0f);
      continue;
    }
    EXPECT_EQ(only_event<ev::FuelLoaded>(evs), (ev::FuelLoaded{c.taken, "b1"}));
    EXPECT_EQ(s.buildings[0].fuel, c.fuel + c.taken);
    EXPECT_EQ(s.inventory[R::coal], c.coal - c.taken);
    EXPECT_EQ(s.stats.coal_loaded, c.taken);
    EXPECT_EQ(s.interact_cooldown, 0.36f);
  }
}

TEST(Interaction, SmelterLoadsIronBeforeCopper) {
  struct Case {
    u32 in_input, iron, copper;
    R loaded;
    u32 amount;
  };
  // The amount is the smallest of 4, the room left up to 8, and the ore carried of the chosen
  // kind. One press loads one kind: a single iron ore goes in alone, although copper could fill
  // the rest.
  const Case cases[] = {
      {6, 10, 0, R::iron_ore, 2},                                // room for 2
      {0, 10, 7, R::iron_ore, 4},                                // 4 per press, iron first
      {0, 1, 7, R::iron_ore, 1},                                 // any iron at all goes first
      {0, 0, 7, R::copper_ore, 4}, {8, 10, 10, R::iron_ore, 0},  // full
      {0, 0, 0, R::iron_ore, 0},
  };
  for (const Case& c : cases) {
    GameState s = with_building(BuildingType::smelter);
    // The input is filled with copper even where iron is loaded, which shows that both ores share
    // the same room.
    s.buildings[0].input[R::copper_ore] = c.in_input;
    s.inventory[R::iron_ore] = c.iron;
    s.inventory[R::copper_ore] = c.copper;
    const auto evs = perform_interaction(s, InteractMode::Normal);
    SCOPED_TRACE(testing::Message() << "input " << c.in_input << " iron " << c.iron << " copper " << c.copper);
    if (c.amount == 0) {
      EXPECT_TRUE(evs.empty());
      continue;
    }
    EXPECT_EQ(only_event<ev::OreLoaded>(evs), (ev::OreLoaded{c.loaded, c.amount, "b1"}));
    // Copper adds to what was already in the input, while iron starts from 0.
    EXPECT_EQ(s.buildings[0].input[c.loaded], (c.loaded == R::copper_ore ? c.in_input : 0) + c.amount);
  }
}

TEST(Interaction, MachineOutputIsCollectedBeforeLoading) {
  for (BuildingType kind : {BuildingType::smelter, BuildingType::assembler}) {
    GameState s = with_building(kind);
    s.buildings[0].output[R::iron_ingot] = 3;
    s.buildings[0].assembly_recipe = AssemblyRecipeId::iron_plate;
    // Ore and ingots are both in the backpack, so either machine would have something to load. The
    // input must still be empty afterwards: one press collects or loads, not both.
    s.inventory[R::iron_ore] = 5;
    s.inventory[R::iron_ingot] = 5;
    const auto evs = perform_interaction(s, InteractMode::Normal);
    EXPECT_EQ(only_event<ev::Collected>(evs), (ev::Collected{inventory_of({{R::iron_ingot, 3}}), "b1"}));
    EXPECT_TRUE(inventory_is_empty(s.buildings[0].output));
    EXPECT_TRUE(inventory_is_empty(s.buildings[0].input));
    EXPECT_EQ(s.inventory[R::iron_ingot], 8u);
    EXPECT_EQ(s.interact_cooldown, 0.36f);
  }
}

TEST(Interaction, AssemblerLoadsWholeSetsWithinTwelve) {
  struct Case {
    std::optional<AssemblyRecipeId> recipe;
    u32 already;  // items in the input
    Inventory backpack, plan;
  };
  using A = AssemblyRecipeId;
  // A gear takes two plates, so three plates yield one set, and so does room for three beside 9
  // items. With nine plates and an empty input a press still loads just two sets. A circuit
  // missing one wire loads nothing at all, since sets are never split.
  const Case cases[] = {
      {A::circuit, 0, inventory_of({{R::iron_plate, 1}, {R::copper_wire, 2}}),
       inventory_of({{R::iron_plate, 1}, {R::copper_wire, 2}})},
      {A::circuit, 11, inventory_of({{R::iron_plate, 1}, {R::copper_wire, 2}}), {}},  // 11 + 3 > 12
      {A::circuit, 0, inventory_of({{R::iron_plate, 5}, {R::copper_wire, 1}}), {}},
      {A::gear, 0, inventory_of({{R::iron_plate, 9}}), inventory_of({{R::iron_plate, 4}})},
      {A::gear, 9, inventory_of({{R::iron_plate, 9}}), inventory_of({{R::iron_plate, 2}})},
      {A::gear, 0, inventory_of({{R::iron_plate, 3}}), inventory_of({{R::iron_plate, 2}})},
      {A::iron_plate, 0, inventory_of({{R::iron_ingot, 10}}), inventory_of({{R::iron_ingot, 4}})},
      {A::copper_wire, 10, inventory_of({{R::copper_ingot, 10}}), inventory_of({{R::copper_ingot, 2}})},
      {std::nullopt, 0, inventory_of({{R::iron_ingot, 10}}), {}},
  };
  for (const Case& c : cases) {
    GameState s = with_building(BuildingType::assembler);
    s.buildings[0].assembly_recipe = c.recipe;
    // Stone belongs to none of these recipes, yet it uses up room: the limit of 12 counts every
    // item in the input.
    s.buildings[0].input[R::stone] = c.already;
    s.inventory = c.backpack;
    SCOPED_TRACE(testing::Message() << "already " << c.already);
    // The plan is checked on its own before the press, which must then load exactly that.
    EXPECT_EQ(assembler_load_plan(s, 0), c.plan);
    const auto evs = perform_interaction(s, InteractMode::Normal);
    if (inventory_is_empty(c.plan)) {
      EXPECT_TRUE(evs.empty());
      EXPECT_EQ(s.interact_cooldown, 0.0f);
      continue;
    }
    EXPECT_EQ(only_event<ev::AssemblerLoaded>(evs), (ev::AssemblerLoaded{c.plan, "b1"}));
    Inventory expected_input = c.plan;
    expected_input[R::stone] = c.already;
    EXPECT_EQ(s.buildings[0].input, expected_input);
  }
  // An index past the end of the building list gives an empty plan.
  EXPECT_EQ(assembler_load_plan(GameState{}, 3), Inventory{});
}

TEST(Interaction, StorageGivesAllOrTheLargerHalf) {
  GameState s = with_building(BuildingType::storage);
  s.buildings[0].output[R::stone] = 5;
  u32 expected_backpack = 0;
  // Half is rounded up: 5 gives 3 and leaves 2, then 1 leaves 1, then that last one goes. Rounding
  // down would leave one item that Half could never take out.
  for (u32 take : {3u, 1u, 1u}) {
    s.interact_cooldown = 0;
    const auto evs = perform_interaction(s, InteractMode::Half);
    EXPECT_EQ(only_event<ev::Collected>(evs), (ev::Collected{inventory_of({{R::stone, take}}), "b1"}));
    expected_backpack += take;
    EXPECT_EQ(s.inventory[R::stone], expected_backpack);
  }
  EXPECT_TRUE(perform_interaction(s, InteractMode::Half).empty());

  s.buildings[0].output = inventory_of({{R::stone, 5}, {R::gear, 2}});
  const auto evs = perform_interaction(s, InteractMode::Normal);
  EXPECT_EQ(only_event<ev::Collected>(evs), (ev::Collected{inventory_of({{R::stone, 5}, {R::gear, 2}}), "b1"}));
  EXPECT_TRUE(inventory_is_empty(s.buildings[0].output));
}

TEST(Interaction, CosmodromeStartsItsLaunchOnce) {
  struct Case {
    bool started, connected;
    float progress;
    bool starts;
  };
  // A launch starts only when the building is connected, none has been started and progress is not
  // yet 1. The last row shows that full progress blocks it even with launch_started unset.
  const Case cases[] = {
      {false, true, 0.0f, true}, {true, true, 0.3f, false}, {false, false, 0.0f, false}, {false, true, 1.0f, false}};
  for (const Case& c : cases) {
    GameState s = with_building(BuildingType::cosmodrome);
    s.buildings[0].launch_started = c.started;
    s.buildings[0].connected = c.connected;
    s.buildings[0].progress = c.progress;
    const auto evs = perform_interaction(s, InteractMode::Normal);
    if (!c.starts) {
      EXPECT_TRUE(evs.empty());
      continue;
    }
    EXPECT_EQ(only_event<ev::LaunchStarted>(evs), (ev::LaunchStarted{"b1"}));
    EXPECT_TRUE(s.buildings[0].launch_started);
    EXPECT_EQ(s.interact_cooldown, 0.36f);
  }
}

TEST(Interaction, AutoMinerAndLabIgnoreF) {
  for (BuildingType kind : {BuildingType::auto_miner, BuildingType::lab}) {
    GameState s = with_building(kind);
    // Gives F something to collect. From a smelter, an assembler or a storage it would be taken;
    // here it has to stay.
    s.buildings[0].output[R::iron_ore] = 3;
    const GameState before = s;
    EXPECT_TRUE(perform_interaction(s, InteractMode::Normal).empty());
    EXPECT_EQ(s, before);
  }
}

TEST(Interaction, RoverHoldUnloadsAndLoads) {
  GameState s;
  s.vehicle = VehicleState{.x = 2.0f};
  EXPECT_TRUE(perform_interaction(s, InteractMode::Normal).empty());  // an empty hold

  // Shift+F moves exactly 60 of 70, in item order.
  s.inventory = inventory_of({{R::iron_ore, 30}, {R::coal, 25}, {R::stone, 15}});
  auto evs = perform_interaction(s, InteractMode::Half);
  // The 30 iron ore and 25 coal make 55, so only 5 of the 15 stones still fit.
  const Inventory moved = inventory_of({{R::iron_ore, 30}, {R::coal, 25}, {R::stone, 5}});
  EXPECT_EQ(only_event<ev::CargoLoaded>(evs), (ev::CargoLoaded{moved, "v1"}));
  EXPECT_EQ(s.vehicle->cargo, moved);
  EXPECT_EQ(s.inventory, inventory_of({{R::stone, 10}}));
  s.interact_cooldown = 0;
  EXPECT_TRUE(perform_interaction(s, InteractMode::Half).empty());  // a full hold
  EXPECT_EQ(s.interact_cooldown, 0.0f);

  // Normal moves the hold into the backpack, the opposite way to Half. The 5 stones join the 10
  // left behind, which restores the starting inventory.
  evs = perform_interaction(s, InteractMode::Normal);
  EXPECT_EQ(only_event<ev::CargoUnloaded>(evs), (ev::CargoUnloaded{moved, "v1"}));
  EXPECT_TRUE(inventory_is_empty(s.vehicle->cargo));
  EXPECT_EQ(s.inventory, inventory_of({{R::iron_ore, 30}, {R::coal, 25}, {R::stone, 15}}));
}

}  // namespace
}  // namespace korvan
