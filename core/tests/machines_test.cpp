/*
 * Drives tick_machines over small hand-built states and checks the events, buffers, statistics and
 * power fields it leaves behind. Most tests start from with_machine, which puts a fuelled
 * generator at index 0 and the machine under test at index 1, then add input, technologies or ore
 * nodes. first_tick_with steps that state until a wanted event appears, so a cycle's length is
 * measured in whole ticks. The state is changed in place, so the assertions after it see the
 * moment just after the finishing tick. The last two tests do no ticking and check the cost test
 * and the building lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/machines.h"
#include "automation/power.h"
#include "content/content.h"

namespace korvan {
namespace {

BuildingState building(std::string id, BuildingType kind, float x, float z) {
  return BuildingState{.id = std::move(id), .kind = kind, .x = x, .z = z};
}

// A generator with coal at the origin and one machine 5 m east of it.
GameState with_machine(BuildingType kind) {
  GameState s;
  s.research = default_research_state();
  BuildingState g = building("b1", BuildingType::generator, 0.0f, 0.0f);
  g.fuel = 10;
  // The order matters: tests reach the generator as buildings[0] and the machine as buildings[1],
  // and expect "b2" as the id in machine events.
  s.buildings = {g, building("b2", kind, 5.0f, 0.0f)};
  return s;
}

// Ticks are counted from 1, so a return of 0 can only mean that no event of type E came within the
// limit. The function returns in the middle of a tick's event list, so later events of that tick
// are dropped, while the state already holds the whole tick's result.
template <class E>
int first_tick_with(GameState& s, float dt, int limit, E* out = nullptr) {
  for (int tick = 1; tick <= limit; ++tick) {
    for (EngineEvent& e : tick_machines(s, dt)) {
      if (auto* hit = std::get_if<E>(&e)) {
        // Copied out because the event list being walked is destroyed on return; without a hit,
        // *out keeps its old value.
        if (out) *out = *hit;
        return tick;
      }
    }
  }
  return 0;
}

TEST(Smelter, FirstIngotOnTheTickTheCycleGives) {
  // 4.2 s ÷ 0.05 s = 84 ticks; with thermal processing 3.36 s ÷ 0.05 s = 67.2, so tick 68.
  struct Case {
    bool thermal;
    int tick;
  };
  for (Case c : {Case{false, 84}, Case{true, 68}}) {
    GameState s = with_machine(BuildingType::smelter);
    if (c.thermal) s.research.completed.push_back(TechId::thermal_processing);
    // Three ore, one used per ingot: the two left over are what lets the next cycle begin in the
    // finishing tick.
    s.buildings[1].input[ResourceId::iron_ore] = 3;
    ev::Smelted smelted{};
    EXPECT_EQ(first_tick_with<ev::Smelted>(s, 0.05f, 200, &smelted), c.tick) << c.thermal;
    EXPECT_EQ(smelted, (ev::Smelted{ResourceId::iron_ingot, RecipeId::iron, 1, "b2"}));
    const BuildingState& b = s.buildings[1];
    EXPECT_EQ(b.input[ResourceId::iron_ore], 2u);
    EXPECT_EQ(b.output[ResourceId::iron_ingot], 1u);
    EXPECT_EQ(s.stats.produced[ResourceId::iron_ingot], 1u);
    EXPECT_EQ(b.active_recipe, RecipeId::iron);  // the next cycle starts at once
    // Time beyond the end of a cycle is not carried over. With thermal processing 68 ticks make
    // 3.40 s against the 3.36 s needed, and the extra 0.04 s is dropped, so progress is exactly 0.
    EXPECT_EQ(b.progress, 0.0f);
    EXPECT_EQ(b.power_fraction, 1.0f);
  }
}

// With both ores present the choice falls on iron, but it is made only when no recipe is running.
// One iron ore is enough for a single cycle, which forces the switch to copper afterwards.
TEST(Smelter, IronFirstAndARunningRecipeIsKept) {
  GameState s = with_machine(BuildingType::smelter);
  BuildingState& b = s.buildings[1];
  b.input[ResourceId::iron_ore] = 1;
  b.input[ResourceId::copper_ore] = 1;
  tick_machines(s, 0.05f);
  EXPECT_EQ(b.active_recipe, RecipeId::iron);
  ev::Smelted smelted{};
  first_tick_with<ev::Smelted>(s, 0.1f, 100, &smelted);
  EXPECT_EQ(smelted.resource, ResourceId::iron_ingot);
  EXPECT_EQ(b.active_recipe, RecipeId::copper);  // only copper left

  // Iron ore arriving mid-cycle does not interrupt the copper.
  tick_machines(s, 0.1f);
  const float progress = b.progress;
  b.input[ResourceId::iron_ore] = 4;
  tick_machines(s, 0.1f);
  EXPECT_EQ(b.active_recipe, RecipeId::copper);
  // Progress must grow, not merely be non-zero: a restarted copper cycle would show the same
  // recipe but no more progress than before.
  EXPECT_GT(b.progress, progress);
}

// A smelter that cannot store its ingot gives up the cycle altogether: the recipe is cleared and
// the half-done progress is lost. The assembler behaves differently and keeps its progress.
TEST(Smelter, FullOutputOrNoOreClearsTheRecipe) {
  GameState s = with_machine(BuildingType::smelter);
  BuildingState& b = s.buildings[1];
  // Ore is present, so the full output buffer is the only thing that stops the work.
  b.input[ResourceId::copper_ore] = 2;
  b.active_recipe = RecipeId::copper;
  b.progress = 0.5f;
  b.output[ResourceId::copper_ingot] = 8;
  tick_machines(s, 0.1f);
  EXPECT_EQ(b.active_recipe, std::nullopt);
  EXPECT_EQ(b.progress, 0.0f);
  EXPECT_EQ(b.power_fraction, 0.0f);
  EXPECT_FALSE(s.buildings[0].output_kw > 6.0f);

  // Room for one more ingot, 7 + 1 = 8, is enough for the recipe to be chosen again.
  b.output[ResourceId::copper_ingot] = 7;
  tick_machines(s, 0.1f);
  EXPECT_EQ(b.active_recipe, RecipeId::copper);
}

TEST(Smelter, OutsideTheGridChoosesButDoesNotWork) {
  GameState s = with_machine(BuildingType::smelter);
  // The generator stands at x = 0 and the grid reaches 18 m, so 18.5 m is just outside. The recipe
  // is still picked there, because that choice depends on the ore and not on power.
  s.buildings[1].x = 18.5f;
  s.buildings[1].input[ResourceId::iron_ore] = 1;
  tick_machines(s, 0.5f);
  EXPECT_FALSE(s.buildings[1].connected);
  EXPECT_EQ(s.buildings[1].active_recipe, RecipeId::iron);
  EXPECT_EQ(s.buildings[1].progress, 0.0f);
  EXPECT_EQ(s.buildings[1].power_fraction, 0.0f);
}

TEST(Assembler, CircuitCycleWithAndWithoutTechnologies) {
  // 4.0 s per circuit: 8 ticks of 0.5 s; 3.2 s with robotics: 7 ticks; printed circuits doubles the yield.
  struct Case {
    bool robotics;
    bool printed;
    int tick;
    u32 yield;
  };
  const Case cases[] = {{false, false, 8, 1}, {true, false, 7, 1}, {true, true, 7, 2}};
  for (const Case& c : cases) {
    GameState s = with_machine(BuildingType::assembler);
    if (c.robotics) s.research.completed.push_back(TechId::assembly_robotics);
    if (c.printed) s.research.completed.push_back(TechId::printed_circuits);
    BuildingState& b = s.buildings[1];
    b.assembly_recipe = AssemblyRecipeId::circuit;
    // A circuit takes 1 plate and 2 wires, so this stock covers one cycle and leaves 1 and 1.
    // Printed circuits raises the yield without raising this input.
    b.input = inventory_of({{ResourceId::iron_plate, 2}, {ResourceId::copper_wire, 3}});
    ev::Assembled done{};
    EXPECT_EQ(first_tick_with<ev::Assembled>(s, 0.5f, 50, &done), c.tick);
    EXPECT_EQ(done, (ev::Assembled{ResourceId::circuit, AssemblyRecipeId::circuit, c.yield, "b2"}));
    EXPECT_EQ(b.input, inventory_of({{ResourceId::iron_plate, 1}, {ResourceId::copper_wire, 1}}));
    EXPECT_EQ(b.output[ResourceId::circuit], c.yield);
    EXPECT_EQ(s.stats.produced[ResourceId::circuit], c.yield);
    // The assembly recipe is a setting and survives the end of the cycle, even with too little
    // input for another one.
    EXPECT_EQ(b.assembly_recipe, AssemblyRecipeId::circuit);
    // One wire short of a second set: it stops drawing power.
    tick_machines(s, 0.5f);
    EXPECT_EQ(b.power_fraction, 0.0f);
  }
}

// The output limit counts all resources in the buffer together: 7 gears + 2 plates = 9 is over 8,
// though no plate is stored yet. A finished cycle then stays at kCycleDone without drawing power
// and delivers on the first tick that has room.
TEST(Assembler, WaitsAtTheEndWhileItsOutputIsFull) {
  GameState s = with_machine(BuildingType::assembler);
  BuildingState& b = s.buildings[1];
  b.assembly_recipe = AssemblyRecipeId::iron_plate;  // yields 2
  b.input[ResourceId::iron_ingot] = 4;
  b.output[ResourceId::gear] = 7;
  b.progress = kCycleDone;
  EXPECT_TRUE(tick_machines(s, 0.1f).empty());
  EXPECT_EQ(b.power_fraction, 0.0f);
  EXPECT_EQ(b.progress, kCycleDone);

  b.output[ResourceId::gear] = 6;  // 6 + 2 fits
  Events events = tick_machines(s, 0.1f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<ev::Assembled>(events[0]).amount, 2u);
  EXPECT_EQ(b.output[ResourceId::iron_plate], 2u);
  EXPECT_EQ(b.progress, 0.0f);
}

TEST(AutoMiner, MinesItsVeinDryAndThenIdles) {
  // 1.0 s per unit: 10 ticks of 0.1 s; 0.8 s with deep drilling: 8 ticks.
  for (bool drilling : {false, true}) {
    GameState s = with_machine(BuildingType::auto_miner);
    if (drilling) s.research.completed.push_back(TechId::deep_drilling);
    // One unit remains, so the first mined unit exhausts the vein and the next tick finds nothing
    // to work on.
    s.nodes = {ResourceNodeState{
        .id = "coal-a", .kind = OreKind::coal, .x = 6.0f, .z = 1.0f, .remaining = 1, .max = 5, .radius = 0.92f}};
    ev::AutoMined mined{};
    EXPECT_EQ(first_tick_with<ev::AutoMined>(s, 0.1f, 50, &mined), drilling ? 8 : 10);
    EXPECT_EQ(mined, (ev::AutoMined{ResourceId::coal, true, 1, 0, "b2", "coal-a"}));
    EXPECT_EQ(s.buildings[1].output[ResourceId::coal], 1u);
    // Mined ore counts as gathered, whereas ingots and circuits count as produced.
    EXPECT_EQ(s.stats.gathered[ResourceId::coal], 1u);
    tick_machines(s, 0.1f);
    EXPECT_EQ(s.buildings[1].power_fraction, 0.0f);  // no vein left
  }
}

TEST(AutoMiner, StopsWithAFullBuffer) {
  GameState s = with_machine(BuildingType::auto_miner);
  s.nodes = {ResourceNodeState{.id = "stone-a", .kind = OreKind::stone, .x = 6.0f, .remaining = 9, .max = 9}};
  s.buildings[1].output[ResourceId::stone] = 7;
  // Four ticks of 0.25 s make the 1.0 s cycle, and the eighth unit fills the buffer. Eight units
  // are still in the vein afterwards, so it is the buffer that stops the miner.
  EXPECT_EQ(first_tick_with<ev::AutoMined>(s, 0.25f, 10), 4);
  EXPECT_EQ(s.buildings[1].output[ResourceId::stone], 8u);
  tick_machines(s, 0.25f);
  EXPECT_EQ(s.buildings[1].power_fraction, 0.0f);
  EXPECT_EQ(s.nodes[0].remaining, 8u);
}

TEST(Machines, CountsSaturate) {
  GameState s = with_machine(BuildingType::smelter);
  s.buildings[1].input[ResourceId::iron_ore] = 1;
  // One more ingot would wrap the counter to 0. The ore being used up shows that the cycle really
  // ran and only the count was held at its maximum.
  s.stats.produced[ResourceId::iron_ingot] = kU32Max;
  ASSERT_GT(first_tick_with<ev::Smelted>(s, 1.0f, 10), 0);
  EXPECT_EQ(s.stats.produced[ResourceId::iron_ingot], kU32Max);
  EXPECT_EQ(s.buildings[1].input[ResourceId::iron_ore], 0u);
}

TEST(Machines, UnusableStepChangesNothing) {
  for (float dt : {0.0f, -0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    GameState s = with_machine(BuildingType::smelter);
    s.buildings[1].input[ResourceId::iron_ore] = 1;
    const GameState before = s;
    EXPECT_TRUE(tick_machines(s, dt).empty());
    // The whole state is compared, so power fields and connected flags must not be touched by a
    // rejected step either.
    EXPECT_EQ(s, before) << dt;
  }
}

TEST(Machines, AnOverlongFrameLeavesEverythingFinite) {
  // 10 coal over a million seconds still finish one cycle each; over 3e38 s their share rounds to nothing.
  struct Case {
    float dt;
    std::size_t events;
  };
  // 3.0e38 is still a finite float, but it lies close to the largest one, about 3.4e38, so
  // multiplying it by even 2 overflows to infinity. This is the case that could put infinity or
  // NaN into the power sums.
  for (Case c : {Case{1.0e6f, 2}, Case{3.0e38f, 0}}) {
    GameState s = with_machine(BuildingType::smelter);
    s.buildings[1].input[ResourceId::iron_ore] = 2;
    s.buildings.push_back(building("b3", BuildingType::assembler, 0.0f, 5.0f));
    s.buildings[2].assembly_recipe = AssemblyRecipeId::gear;
    s.buildings[2].input[ResourceId::iron_plate] = 2;
    s.vehicle = VehicleState{.x = 3.0f, .battery_kj = 1.0f};
    EXPECT_EQ(tick_machines(s, c.dt).size(), c.events) << c.dt;
    for (const BuildingState& b : s.buildings) {
      for (float v : {b.burn_kj, b.battery_kj, b.progress, b.power_fraction, b.output_kw, b.battery_kw})
        EXPECT_TRUE(std::isfinite(v)) << b.id << " " << c.dt;
      EXPECT_LE(b.progress, 1.0f);
    }
    EXPECT_EQ(s.buildings[0].fuel, 0u);
    EXPECT_TRUE(std::isfinite(s.vehicle->battery_kj));
  }
}

TEST(Machines, CanAffordBuilding) {
  GameState s;
  s.inventory = building_def(BuildingType::generator).cost;
  EXPECT_TRUE(can_afford_building(s, BuildingType::generator));
  EXPECT_FALSE(can_afford_building(s, BuildingType::smelter));  // 2 iron ore, has 1
  // An exact match of the cost is affordable; one stone less, 2 of 3, is not.
  s.inventory[ResourceId::stone] -= 1;
  EXPECT_FALSE(can_afford_building(s, BuildingType::generator));
}

TEST(Machines, ListsInBuildingOrder) {
  GameState s;
  s.buildings = {building("b1", BuildingType::smelter, 1, 2), building("b2", BuildingType::generator, 3, 4),
                 building("b3", BuildingType::smelter, 5, 6), building("b4", BuildingType::generator, 7, 8)};
  const auto list = smelters(s);
  ASSERT_EQ(list.size(), 2u);
  // The list holds pointers into s.buildings, so they last only until that vector reallocates or
  // its elements move.
  EXPECT_EQ(list[0], &s.buildings[0]);
  EXPECT_EQ(list[1], &s.buildings[2]);
  EXPECT_EQ(generator_indices(s), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(generator_positions(s), (std::vector<std::pair<float, float>>{{3, 4}, {7, 8}}));
}

}  // namespace
}  // namespace korvan
