/*
 * Checks how generator power is shared out, stored and reported, with figures small enough to work
 * out by hand. Most tests build a GameState from the helpers, run tick_machines for one or more
 * steps and compare what it left in the buildings with the expected kW and kJ. power_summary is
 * read after a tick, so that it reports the grid the tick left behind; only the grid without
 * generators is summarised unticked. The reach test calls update_grid_connections directly. Tests
 * find buildings by index, so the order passed to grid matters.
 */
#include <gtest/gtest.h>

#include "automation/machines.h"
#include "automation/power.h"

namespace korvan {
namespace {

BuildingState building(std::string id, BuildingType kind, float x, float z) {
  return BuildingState{.id = std::move(id), .kind = kind, .x = x, .z = z};
}

// Only fuel (whole coals) and the buffer are set here. No coal is opened yet, so the first tick
// that burns has to take one from fuel.
BuildingState generator(std::string id, float x, u32 fuel, float battery) {
  BuildingState g = building(std::move(id), BuildingType::generator, x, 0.0f);
  g.fuel = fuel;
  g.battery_kj = battery;
  return g;
}

// A smelter with ore, so it wants 4 kW.
BuildingState smelter(std::string id, float x, float z) {
  // The ore is what creates the demand: the smelter without ore in IdleGridOnlyChargesBuffers is
  // given a fraction of 0.
  BuildingState b = building(std::move(id), BuildingType::smelter, x, z);
  b.input[ResourceId::iron_ore] = 8;
  return b;
}

GameState grid(std::vector<BuildingState> buildings) {
  GameState s;
  s.research = default_research_state();
  s.buildings = std::move(buildings);
  return s;
}

TEST(Power, SharingWhenDemandMeetsOrExceedsSupply) {
  struct Case {
    const char* what;
    std::vector<BuildingState> generators;
    float dt;
    float fraction;
  };
  const Case cases[] = {
      // 12 kW of smelters on two generators of 6 kW.
      {"two generators", {generator("g1", 0, 10, 0), generator("g2", 1, 10, 0)}, 0.1f, 1.0f},
      // One generator with an empty buffer: 6 of 12 kW.
      {"one generator", {generator("g1", 0, 10, 0)}, 0.1f, 0.5f},
      // Its buffer of 0.3 kJ covers 3 kW more over 0.1 s: 9 of 12 kW.
      {"small buffer", {generator("g1", 0, 10, 0.3f)}, 0.1f, 0.75f},
      // A full buffer discharges at most 6 kW: coal 6 + buffer 6 = 12 kW.
      {"full buffer", {generator("g1", 0, 10, 24.0f)}, 0.1f, 1.0f},
  };
  // The three smelters stand 4 m out in x and at most 2 m in z, well inside the grid's reach, so a
  // fraction below 1 can only come from short supply.
  for (const Case& c : cases) {
    std::vector<BuildingState> all = c.generators;
    for (int i = 0; i < 3; ++i)
      all.push_back(smelter(std::string("s").append(std::to_string(i)), 4.0f, static_cast<float>(i)));
    GameState s = grid(all);
    tick_machines(s, c.dt);
    for (const BuildingState& b : s.buildings) {
      if (b.kind == BuildingType::generator) EXPECT_EQ(b.power_fraction, 1.0f) << c.what;
      else EXPECT_FLOAT_EQ(b.power_fraction, c.fraction) << c.what << " " << b.id;
    }
    const PowerSummary p = power_summary(s);
    EXPECT_FLOAT_EQ(p.demand_kw, 12.0f) << c.what;
    EXPECT_FLOAT_EQ(p.delivered_kw, 12.0f * c.fraction) << c.what;
    EXPECT_FLOAT_EQ(p.satisfaction, c.fraction) << c.what;
    // A smelter on a reduced share still counts as working; even the 0.5 case reports all three.
    EXPECT_EQ(p.smelters_connected, 3u);
    EXPECT_EQ(p.smelters_working, 3u);
  }
}

TEST(Power, EveryKindOfConsumerGetsTheSameShare) {
  // Smelter 4 + auto-miner 2 + gear assembler 3 + lab 1 + launching cosmodrome 3 = 13 kW on 6 kW.
  GameState s = grid({generator("b1", 0, 10, 0), smelter("b2", 4, 0), building("b3", BuildingType::auto_miner, -4, 0),
                      building("b4", BuildingType::assembler, 0, 4), building("b5", BuildingType::lab, 0, -4),
                      building("b6", BuildingType::cosmodrome, 6, 6), building("b7", BuildingType::storage, -6, 0)});
  // The deposit lies about 2.8 m from the miner at (-4, 0). It has ore left, so the miner has work
  // and asks for its 2 kW.
  s.nodes = {ResourceNodeState{.id = "iron-a", .x = -6.0f, .z = 2.0f, .remaining = 4, .max = 4, .radius = 1.05f}};
  s.buildings[3].assembly_recipe = AssemblyRecipeId::gear;
  s.buildings[3].input[ResourceId::iron_plate] = 2;
  // Set directly, without start_research: a current technology is enough to make the lab ask for
  // power.
  s.research.current = TechId::deep_drilling;
  s.buildings[5].launch_started = true;
  tick_machines(s, 0.25f);
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(s.buildings[i].power_fraction, 6.0f / 13.0f) << i;
  EXPECT_EQ(s.buildings[6].power_fraction, 0.0f);  // a storage never wants power
  EXPECT_FLOAT_EQ(s.buildings[0].output_kw, 6.0f);

  const PowerSummary p = power_summary(s);
  EXPECT_FLOAT_EQ(p.demand_kw, 13.0f);
  EXPECT_FLOAT_EQ(p.delivered_kw, 6.0f);
  EXPECT_EQ(p.assemblers_working, 1u);
  EXPECT_EQ(p.miners_working, 1u);
  // The lab and the cosmodrome only take their fraction here.
  EXPECT_EQ(s.buildings[4].progress, 0.0f);
  EXPECT_EQ(s.buildings[5].progress, 0.0f);
}

TEST(Power, OneCoalLastsNineSecondsAtFourKilowatts) {
  // The buffer starts full, so no coal goes into charging and the burn equals the smelter's draw:
  // 36 kJ / 4 kW = 9 s.
  GameState s = grid({generator("b1", 0, 1, 24.0f), smelter("b2", 5, 0)});
  tick_machines(s, 0.5f);
  const BuildingState& g = s.buildings[0];
  EXPECT_EQ(g.fuel, 0u);
  EXPECT_EQ(g.burn_kj, 34.0f);  // 36 - 4 × 0.5: the opened coal
  EXPECT_EQ(g.battery_kj, 24.0f);
  EXPECT_EQ(g.output_kw, 4.0f);
  // Starts at 2 because the first tick ran above. The values are whole numbers that a float holds
  // exactly, hence EXPECT_EQ.
  for (int tick = 2; tick <= 18; ++tick) {
    tick_machines(s, 0.5f);
    EXPECT_EQ(g.burn_kj, 36.0f - 2.0f * static_cast<float>(tick)) << tick;
  }
  EXPECT_EQ(g.burn_kj, 0.0f);  // 18 ticks of 0.5 s
  EXPECT_EQ(g.battery_kj, 24.0f);
  // The last tick still ran on coal, so the grid counts as producing, but nothing is left to burn.
  EXPECT_TRUE(power_summary(s).producing);
  EXPECT_FALSE(power_summary(s).burning);
}

TEST(Power, WithoutCoalTheBufferDrainsThenNothingIsDelivered) {
  GameState s = grid({generator("b1", 0, 0, 24.0f), smelter("b2", 5, 0)});
  const BuildingState& g = s.buildings[0];
  const BuildingState& m = s.buildings[1];
  // 24 kJ at 4 kW lasts 6 s, which is 12 ticks of 0.5 s. battery_kw is negative while the buffer
  // discharges, and output_kw stays 0 because it leaves out buffer power.
  for (int tick = 1; tick <= 12; ++tick) {
    tick_machines(s, 0.5f);
    EXPECT_EQ(g.battery_kj, 24.0f - 2.0f * static_cast<float>(tick)) << tick;
    EXPECT_EQ(g.battery_kw, -4.0f);
    EXPECT_EQ(g.output_kw, 0.0f);
    EXPECT_EQ(m.power_fraction, 1.0f);
  }
  // Kept to show that a smelter without power holds its progress instead of losing it.
  const float progress = m.progress;
  tick_machines(s, 0.5f);
  EXPECT_EQ(g.battery_kj, 0.0f);
  EXPECT_EQ(g.battery_kw, 0.0f);
  EXPECT_EQ(m.power_fraction, 0.0f);
  EXPECT_EQ(m.progress, progress);
  const PowerSummary p = power_summary(s);
  EXPECT_FALSE(p.producing);
  EXPECT_EQ(p.satisfaction, 0.0f);
  // Demand is what the smelter asks for, so it stays at 4 kW although nothing is delivered.
  EXPECT_FLOAT_EQ(p.demand_kw, 4.0f);
}

TEST(Power, IdleGridOnlyChargesBuffers) {
  // The smelter has no ore and wants nothing, so the whole 6 kW of b1 goes into its own buffer. b2
  // has no coal and stays empty: the surplus of b1 does not charge it.
  GameState s = grid({generator("b1", 0, 1, 0), generator("b2", 1, 0, 0), building("b3", BuildingType::smelter, 5, 0)});
  tick_machines(s, 1.0f);
  const BuildingState& g = s.buildings[0];
  EXPECT_EQ(g.battery_kj, 6.0f);
  EXPECT_EQ(g.output_kw, 6.0f);
  EXPECT_EQ(g.battery_kw, 6.0f);
  EXPECT_EQ(g.fuel, 0u);
  EXPECT_EQ(g.burn_kj, 30.0f);
  EXPECT_EQ(s.buildings[1].battery_kj, 0.0f);  // no coal at all
  EXPECT_EQ(s.buildings[2].power_fraction, 0.0f);
  // Six ticks in all. The first four store 4 × 6 = 24 kJ, and the last two burn nothing, which
  // leaves 36 - 24 = 12 kJ of the opened coal.
  for (int i = 0; i < 5; ++i) tick_machines(s, 1.0f);
  EXPECT_EQ(g.battery_kj, 24.0f);  // 24 kJ is full: it stops burning
  EXPECT_EQ(g.burn_kj, 12.0f);
  EXPECT_EQ(g.output_kw, 0.0f);
}

TEST(Power, PowerStorageEnlargesTheBuffer) {
  GameState s = grid({generator("b1", 0, 10, 0)});
  s.research.completed = {TechId::thermal_processing, TechId::power_storage};
  // The buffer reaches 36 kJ after six ticks; the other four show that it stops there.
  for (int i = 0; i < 10; ++i) tick_machines(s, 1.0f);
  EXPECT_EQ(s.buildings[0].battery_kj, 36.0f);
  EXPECT_EQ(power_summary(s).capacity_kj, 36.0f);
}

TEST(Power, GridReachIsEighteenMetres) {
  struct Case {
    float x, z;
    bool connected;
  };
  // The limit itself is inside. The last case rules out a square reach: both offsets are below 18,
  // but the distance is about 18.1 m.
  const Case cases[] = {{18.0f, 0.0f, true}, {0.0f, -18.0f, true}, {18.001f, 0.0f, false}, {12.8f, 12.8f, false}};
  for (const Case& c : cases) {
    GameState s = grid({generator("b1", 0, 0, 0), building("b2", BuildingType::lab, c.x, c.z)});
    // Cleared first so that the update has to set it. This generator has neither coal nor charge,
    // so being connected does not depend on having power.
    s.buildings[0].connected = false;
    update_grid_connections(s);
    EXPECT_TRUE(s.buildings[0].connected);
    EXPECT_EQ(s.buildings[1].connected, c.connected) << c.x << "," << c.z;
  }
  GameState lone = grid({building("b1", BuildingType::smelter, 0, 0)});
  // A stale flag must be cleared once no generator is in reach.
  lone.buildings[0].connected = true;
  update_grid_connections(lone);
  EXPECT_FALSE(lone.buildings[0].connected);
}

TEST(Power, RoverChargesWhenParkedNearAGenerator) {
  struct Case {
    float x;
    float speed;
    float battery;
    bool charges;
  };
  // In turn: parked; too fast; creeping backwards slowly enough to count as parked; out of reach;
  // near enough to full to be left alone; nearly full, where 35.5 + 1 is capped at 36.
  const Case cases[] = {{5, 0, 10, true},      {5, 0.05f, 10, false},  {5, -0.04f, 10, true},
                        {18.5f, 0, 10, false}, {5, 0, 35.999f, false}, {5, 0, 35.5f, true}};
  for (const Case& c : cases) {
    GameState s = grid({generator("b1", 0, 10, 0)});
    s.vehicle = VehicleState{.x = c.x, .speed = c.speed, .battery_kj = c.battery};
    tick_machines(s, 0.5f);
    const float expected = c.charges ? std::min(c.battery + 1.0f, 36.0f) : c.battery;  // 2 kW × 0.5 s
    EXPECT_FLOAT_EQ(s.vehicle->battery_kj, expected) << c.x << " " << c.speed << " " << c.battery;
    if (c.charges && expected < 35.999f) {  // a full battery stops asking
      const PowerSummary p = power_summary(s);
      EXPECT_FLOAT_EQ(p.demand_kw, 2.0f);
      EXPECT_FLOAT_EQ(p.delivered_kw, 2.0f);
      EXPECT_FLOAT_EQ(p.satisfaction, 1.0f);
    }
  }
}

TEST(Power, RoverShareFollowsTheGrid) {
  // Two smelters (8 kW) and the rover (2 kW) on 6 kW: 0.6 each.
  GameState s = grid({generator("b1", 0, 10, 0), smelter("b2", 4, 0), smelter("b3", -4, 0)});
  // The rover gains 2 kW × 0.6 × 0.5 s = 0.6 kJ, and at 10.6 kJ it still asks for its 2 kW when
  // the summary is read.
  s.vehicle = VehicleState{.x = 0.0f, .z = 5.0f, .battery_kj = 10.0f};
  tick_machines(s, 0.5f);
  EXPECT_FLOAT_EQ(s.buildings[1].power_fraction, 0.6f);
  EXPECT_FLOAT_EQ(s.vehicle->battery_kj, 10.6f);
  const PowerSummary p = power_summary(s);
  EXPECT_FLOAT_EQ(p.demand_kw, 10.0f);
  EXPECT_FLOAT_EQ(p.delivered_kw, 6.0f);
}

TEST(Power, SummaryOfAnEmptyAndAFuelledGrid) {
  GameState none = grid({building("b1", BuildingType::storage, 0, 0)});
  PowerSummary p = power_summary(none);
  // With no demand the satisfaction is 1, not 0, and all other fields keep their defaults.
  EXPECT_EQ(p, PowerSummary{.satisfaction = 1.0f});

  GameState s = grid({generator("b1", 0, 4, 5.0f), generator("b2", 2, 3, 7.0f), smelter("b3", 4, 0),
                      building("b4", BuildingType::assembler, 30, 0)});
  // The assembler has a recipe and plates and would ask for power if connected, so a demand of 4
  // kW shows that it is left out.
  s.buildings[3].assembly_recipe = AssemblyRecipeId::gear;
  s.buildings[3].input[ResourceId::iron_plate] = 2;
  tick_machines(s, 0.5f);
  p = power_summary(s);
  EXPECT_EQ(p.generators, 2u);
  EXPECT_EQ(p.fuel_capacity, 20u);
  EXPECT_FLOAT_EQ(p.capacity_kj, 48.0f);
  EXPECT_EQ(p.smelters_connected, 1u);
  EXPECT_EQ(p.assemblers_connected, 0u);  // 30 m away
  EXPECT_FLOAT_EQ(p.demand_kw, 4.0f);
  // The first generator makes 3 kJ: 2 to the smelter, 1 into its buffer; the second fills 3 kJ.
  EXPECT_FLOAT_EQ(p.stored_kj, 16.0f);
  EXPECT_FLOAT_EQ(p.supply_kw, 12.0f);
  EXPECT_EQ(p.fuel, 5u);  // one coal opened in each
  EXPECT_TRUE(p.burning);
  EXPECT_TRUE(p.producing);
}

}  // namespace
}  // namespace korvan
