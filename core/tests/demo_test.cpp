/*
 * Builds the three ready-made demo states from a fixed seed and compares them with literal values,
 * down to positions, counters and research points. Properties that all three share sit in
 * expect_common, which runs over a table of builder functions; the remaining tests pin what is
 * particular to one demo. Each test builds its own states, so the tests can run in any order. Most
 * floats are compared for exact equality, so a builder that reaches the same number by other
 * arithmetic can fail here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "automation/power.h"
#include "content/content.h"
#include "engine/demo.h"
#include "engine/new_game.h"
#include "engine/walk.h"
#include "research/research.h"
#include "save/save.h"
#include "state_invariants.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using R = ResourceId;
using B = BuildingType;

// The literal coordinates and building counts below hold for the terrain of this seed. Changing it
// means working them out again.
constexpr u32 kDemoSeed = 20261221;

// The order matters, because the vector is compared whole with completed_objectives.
const std::vector<std::string> kStageOne = {"gather", "generator", "fuel", "smelter", "ingot"};

u32 count_of(const GameState& s, B kind) {
  u32 n = 0;
  // The comparison yields a bool, which adds as 0 or 1.
  for (const BuildingState& b : s.buildings) n += b.kind == kind;
  return n;
}

// Highest non-air voxel of the column, searched as the demo builder does.
float expected_feet(const GameState& s, i32 cx, i32 cz) {
  // The signed counter lets the loop end by dropping below 0, where an unsigned one would wrap
  // round. The feet rest on the top face of the voxel found, hence y + 1: a highest voxel at y =
  // 11 gives 12 sixths, or 2 m.
  for (i32 y = kGridMaxY; y >= 0; --y)
    if (voxel_at(s, cx, y, cz) != BlockKind::air)
      return static_cast<float>(y + 1) * 0.16666667f;  // times one sixth, not divided by six
  // A column of nothing but air puts the feet at height 0.
  return 0.0f;
}

// Uses EXPECT throughout, so one run reports every property that fails, each labelled with the
// demo's name from `what`.
void expect_common(const GameState& s, const char* what) {
  EXPECT_EQ(s.seed, kDemoSeed) << what;
  EXPECT_EQ(s.completed_objectives, kStageOne) << what;
  EXPECT_EQ(s.interact_cooldown, 0.0f) << what;
  EXPECT_TRUE(s.voxel_edits.empty()) << what;
  EXPECT_TRUE(s.conveyors.empty()) << what;
  EXPECT_EQ(s.next_conveyor_id, 1u) << what;
  EXPECT_EQ(s.stats.conveyors_placed, 0u) << what;
  EXPECT_EQ(s.stats.satellites_launched, 0u) << what;
  EXPECT_EQ(s.player.vy, 0.0f) << what;
  EXPECT_TRUE(s.player.grounded) << what;
  // These three checks return a description of the fault they find, so nullopt means that the
  // state passed.
  EXPECT_EQ(testing::state_fault(s), std::nullopt) << what;
  EXPECT_EQ(testing::play_fault(s), std::nullopt) << what;
  EXPECT_EQ(validate_game_state(s), std::nullopt) << what;
}

struct Demo {
  const char* name;
  GameState (*make)(u32);
};
// A builder added to this table gets the shared checks with no further code.
const Demo kDemos[] = {
    {"automation", create_automation_demo}, {"research", create_research_demo}, {"transport", create_transport_demo}};

TEST(Demo, EveryDemoIsAPureFunctionOfTheSeedWithTheFirstStageDone) {
  const GameState fresh = new_game(kDemoSeed);
  for (const Demo& d : kDemos) {
    const GameState s = d.make(kDemoSeed);
    // Builds the state a second time and compares it whole, which would expose a counter or random
    // source that lives on between calls.
    EXPECT_EQ(s, d.make(kDemoSeed)) << d.name;
    expect_common(s, d.name);
    // The deposits are those of a new game, although the demos' statistics report gathered ore:
    // the counters are set without draining any node.
    EXPECT_EQ(s.nodes, fresh.nodes) << d.name;
    EXPECT_FALSE(s.vehicle) << d.name;
  }
}

TEST(Demo, AutomationHoldsAFueledGeneratorAndAnEmptySmelter) {
  const GameState s = create_automation_demo(kDemoSeed);
  // ASSERT rather than EXPECT, because the references below index elements 0 and 1.
  ASSERT_EQ(s.buildings.size(), 2u);
  // Ids b1 and b2 are taken, so the next building must get number 3.
  EXPECT_EQ(s.next_building_id, 3u);
  const BuildingState& g = s.buildings[0];
  const BuildingState& f = s.buildings[1];
  EXPECT_EQ(g.id, "b1");
  EXPECT_EQ(g.kind, B::generator);
  EXPECT_EQ(g.x, 1.5f);
  EXPECT_EQ(g.z, 2.5f);
  EXPECT_EQ(g.fuel, 10u);
  // Fuel is loaded but none of it is burning yet; the stored energy is all in the battery.
  EXPECT_EQ(g.burn_kj, 0.0f);
  EXPECT_EQ(g.battery_kj, 24.0f);
  EXPECT_EQ(g.power_fraction, 1.0f);
  EXPECT_EQ(g.output_kw, 0.0f);
  EXPECT_EQ(g.battery_kw, 0.0f);
  EXPECT_TRUE(g.connected);
  EXPECT_EQ(f.id, "b2");
  EXPECT_EQ(f.kind, B::smelter);
  // Seen from the generator at (1.5, 2.5) the offsets are 3 and 4, which gives the distance of 5
  // noted below.
  EXPECT_EQ(f.x, -1.5f);
  EXPECT_EQ(f.z, -1.5f);
  EXPECT_TRUE(inventory_is_empty(f.input));
  EXPECT_TRUE(f.connected);  // 5 m from the generator

  EXPECT_EQ(s.player.x, 0.5f);
  EXPECT_EQ(s.player.z, 4.5f);
  // Columns are counted in sixths of a metre, so x = 0.5 is column 3 and z = 4.5 is column 27.
  // Moving the player means changing these indices too.
  EXPECT_EQ(s.player.y, expected_feet(s, 3, 27));
  // Rules out that both sides of the comparison above are 0 because the column was empty.
  EXPECT_GT(s.player.y, 0.0f);
  EXPECT_EQ(s.player.facing, 3.1415927f);
  EXPECT_EQ(s.camera, (CameraState{0.0f, 0.37f, 10.4f}));
  EXPECT_EQ(s.time, 0.0f);
  // The backpack does not follow from the counters below: it holds seven iron ingots while only
  // one counts as produced. Both sets of numbers have to be kept up separately.
  EXPECT_EQ(s.inventory, inventory_of({{R::coal, 5},
                                       {R::stone, 4},
                                       {R::iron_ingot, 7},
                                       {R::copper_ingot, 3},
                                       {R::iron_plate, 8},
                                       {R::gear, 1},
                                       {R::circuit, 1}}));
  EXPECT_EQ(s.stats.gathered, inventory_of({{R::stone, 10}, {R::iron_ore, 8}, {R::copper_ore, 6}}));
  EXPECT_EQ(s.stats.produced, inventory_of({{R::iron_ingot, 1}}));
  // Agrees with the 10 units of fuel in the generator.
  EXPECT_EQ(s.stats.coal_loaded, 10u);
  BuildingPlacedCounts placed;
  placed.generator = 1;
  placed.smelter = 1;
  // The whole struct is compared, so a count for any other building type would fail as well.
  EXPECT_EQ(s.stats.buildings_placed, placed);
  EXPECT_EQ(s.research, new_game(kDemoSeed).research);
}

TEST(Demo, ResearchHasItsLabsOnTheGridAndFiveTechnologiesDone) {
  const GameState s = create_research_demo(kDemoSeed);
  // Guards the two index accesses that follow; the exact count is asserted after them, before the
  // labs are read.
  ASSERT_GE(s.buildings.size(), 2u);
  EXPECT_EQ(s.buildings[0].kind, B::generator);
  EXPECT_EQ(s.buildings[1].kind, B::smelter);
  // The demo seed takes the first two candidate points.
  ASSERT_EQ(s.buildings.size(), 4u);
  EXPECT_EQ(s.next_building_id, 5u);
  EXPECT_EQ(s.buildings[2].kind, B::lab);
  EXPECT_EQ(s.buildings[2].x, -3.5f);
  EXPECT_EQ(s.buildings[2].z, 1.5f);
  EXPECT_EQ(s.buildings[3].kind, B::lab);
  EXPECT_EQ(s.buildings[3].x, 4.5f);
  EXPECT_EQ(s.buildings[3].z, 1.0f);
  for (const BuildingState& b : s.buildings) EXPECT_TRUE(b.connected) << b.id;
  for (const BuildingState& b : s.buildings) {
    if (b.kind == B::generator) {
      EXPECT_EQ(b.fuel, 10u);
      EXPECT_EQ(b.burn_kj, 0.0f);
      EXPECT_EQ(b.battery_kj, 24.0f);
    }
    if (b.kind == B::smelter) {
      EXPECT_EQ(b.input, inventory_of({{R::iron_ore, 4}}));
    }
  }
  // Recomputes the connections on a copy. No building may change, which shows that the stored
  // flags already agree with what the grid update works out.
  GameState regridded = s;
  update_grid_connections(regridded);
  EXPECT_EQ(regridded.buildings, s.buildings);

  EXPECT_EQ(s.research.completed,
            (std::vector<TechId>{TechId::thermal_processing, TechId::deep_drilling, TechId::assembly_robotics,
                                 TechId::power_storage, TechId::printed_circuits}));
  EXPECT_FALSE(s.research.current);
  // The map must match entry for entry, so the two unfinished technologies need entries holding 0
  // and may not simply be absent.
  const std::map<TechId, float> points = {{TechId::thermal_processing, 20.0f}, {TechId::deep_drilling, 30.0f},
                                          {TechId::assembly_robotics, 40.0f},  {TechId::power_storage, 40.0f},
                                          {TechId::printed_circuits, 50.0f},   {TechId::telemetry, 0.0f},
                                          {TechId::cosmonautics, 0.0f}};
  EXPECT_EQ(s.research.progress, points);

  EXPECT_EQ(s.inventory, inventory_of({{R::coal, 8},
                                       {R::stone, 8},
                                       {R::iron_ingot, 6},
                                       {R::copper_ingot, 4},
                                       {R::iron_plate, 14},
                                       {R::copper_wire, 8},
                                       {R::gear, 7},
                                       {R::circuit, 5}}));
  EXPECT_EQ(s.stats.gathered, inventory_of({{R::iron_ore, 10}, {R::copper_ore, 8}, {R::coal, 12}, {R::stone, 10}}));
  EXPECT_EQ(s.stats.produced, inventory_of({{R::iron_ingot, 10},
                                            {R::copper_ingot, 6},
                                            {R::iron_plate, 8},
                                            {R::copper_wire, 4},
                                            {R::gear, 4},
                                            {R::circuit, 3}}));
  EXPECT_EQ(s.stats.coal_loaded, 10u);
  BuildingPlacedCounts placed;
  placed.generator = 1;
  placed.smelter = 1;
  placed.lab = 2;
  EXPECT_EQ(s.stats.buildings_placed, placed);
}

TEST(Demo, ResearchOffersTelemetryAndKeepsCosmonauticsLocked) {
  const GameState s = create_research_demo(kDemoSeed);
  EXPECT_EQ(suggested_tech(s), TechId::telemetry);
  // nullopt means that research may start; otherwise the result names the reason for the refusal.
  EXPECT_EQ(can_research(s, TechId::telemetry), std::nullopt);
  EXPECT_EQ(can_research(s, TechId::cosmonautics), ResearchError::PrerequisitesMissing);
  EXPECT_EQ(can_research(s, TechId::deep_drilling), ResearchError::AlreadyCompleted);
}

TEST(Demo, TransportHasNothingLeftToResearch) {
  const GameState s = create_transport_demo(kDemoSeed);
  for (TechId t : kAllTechs) EXPECT_EQ(can_research(s, t), ResearchError::AlreadyCompleted);
  EXPECT_TRUE(building_unlocked(s, B::cosmodrome));
}

TEST(Demo, ResearchCountsTwoLabsWhateverStood) {
  // Other seeds give other terrain; the count of labs placed stays 2.
  for (u32 seed : {1u, 2u, 3u, 77u}) {
    const GameState s = create_research_demo(seed);
    EXPECT_EQ(s.stats.buildings_placed.lab, 2u) << seed;
    // Only an upper bound, because fewer labs may stand on other terrain while the counter above
    // still says 2. The state checks below have to accept that difference.
    EXPECT_LE(count_of(s, B::lab), 2u) << seed;
    EXPECT_EQ(testing::state_fault(s), std::nullopt) << seed;
    EXPECT_EQ(testing::play_fault(s), std::nullopt) << seed;
    EXPECT_EQ(validate_game_state(s), std::nullopt) << seed;
  }
}

TEST(Demo, TransportStandsReadyBeforeDuskWithEverythingResearched) {
  const GameState s = create_transport_demo(kDemoSeed);
  EXPECT_EQ(s.time, 187.0f);
  EXPECT_EQ(clock_text(s.time), "20:57");
  EXPECT_EQ(s.player.x, 0.0f);
  EXPECT_EQ(s.player.z, 1.5f);
  // At six columns to the metre, x = 0 is column 0 and z = 1.5 is column 9.
  EXPECT_EQ(s.player.y, expected_feet(s, 0, 9));
  EXPECT_EQ(s.player.facing, 3.1415927f / 2.0f);
  EXPECT_EQ(s.camera, (CameraState{-3.1415927f / 2.0f, 0.33f, 10.6f}));

  const B order[] = {B::generator, B::smelter, B::assembler, B::storage};
  ASSERT_LE(s.buildings.size(), 4u);
  // `next` only moves forward, so the buildings must follow the sequence in `order`, though kinds
  // may be left out. Generator then assembler passes, moving it from 0 to 2; a smelter after that
  // would run it to 4 and fail.
  std::size_t next = 0;
  for (const BuildingState& b : s.buildings) {
    while (next < 4 && order[next] != b.kind) ++next;
    // Stops the test once the sequence is used up. The bound in the loop above keeps the index
    // inside the array.
    ASSERT_LT(next, 4u) << "buildings out of order";
    if (b.kind == B::generator) {
      EXPECT_EQ(b.fuel, 10u);
    }
    if (b.kind == B::smelter) {
      EXPECT_EQ(b.input, inventory_of({{R::iron_ore, 4}}));
    }
    if (b.kind == B::assembler) {
      EXPECT_EQ(b.assembly_recipe, AssemblyRecipeId::iron_plate);
    }
  }
  // Checked after the loop, so that a missing building does not hide faults in those that stand.
  EXPECT_EQ(s.buildings.size(), 4u) << "the demo seed places all four";

  EXPECT_EQ(s.research.completed, std::vector<TechId>(kAllTechs.begin(), kAllTechs.end()));
  EXPECT_FALSE(s.research.current);
  // A finished technology keeps progress equal to its full cost. at() throws when an entry is
  // missing, which also fails the test.
  for (TechId t : kAllTechs) EXPECT_EQ(s.research.progress.at(t), static_cast<float>(tech_def(t).cost));
  EXPECT_EQ(s.inventory, inventory_of({{R::iron_ore, 6},
                                       {R::copper_ore, 2},
                                       {R::coal, 8},
                                       {R::stone, 6},
                                       {R::iron_ingot, 3},
                                       {R::copper_ingot, 2},
                                       {R::iron_plate, 12},
                                       {R::copper_wire, 8},
                                       {R::gear, 4},
                                       {R::circuit, 3}}));
  EXPECT_EQ(s.stats.gathered, inventory_of({{R::iron_ore, 14}, {R::copper_ore, 8}, {R::coal, 10}, {R::stone, 12}}));
  EXPECT_EQ(s.stats.produced, inventory_of({{R::iron_ingot, 6},
                                            {R::copper_ingot, 4},
                                            {R::iron_plate, 8},
                                            {R::copper_wire, 4},
                                            {R::gear, 4},
                                            {R::circuit, 3}}));
  BuildingPlacedCounts placed;
  // The chained assignment sets all four counters to 1.
  placed.generator = placed.smelter = placed.assembler = placed.storage = 1;
  EXPECT_EQ(s.stats.buildings_placed, placed);
  EXPECT_FALSE(s.vehicle);
}

}  // namespace
}  // namespace korvan
