// States shared by the save tests: a hand-built state with every field away from its
// default, and checks that it really is.
#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/model/state.h"
#include "engine/new_game.h"

namespace korvan::testing {

// Built from a default state, field by field. The values are chosen to expose a field that is
// dropped, swapped or rounded on its way through the save format, not to make a playable world: it
// has a cosmodrome without the research for it, for example. A field added to the state should get
// a value here and a line in the test at the end.
GameState varied_state() {
  GameState s;
  s.version = 7;  // the only version a save may hold
  s.seed = 3141592653u;
  s.time = 1234.5f;
  s.player = {1.25f, 2.5f, -3.75f, 0.1f, -0.5f, false};
  s.camera = {0.3f, 0.9f, 12.0f};
  // Gives 1, 8, 15 and so on up to 71 for the eleventh resource. No two are equal and none is 0,
  // so two swapped or lost entries show up.
  for (std::size_t i = 0; i < kResourceCount; ++i) s.inventory.counts[i] = static_cast<u32>(i * 7 + 1);
  // The largest u32, which a reader going through a signed 32-bit value would break.
  s.inventory[ResourceId::circuit] = 4294967295u;
  // The ids need escaping and hold non-ASCII letters. The numbers include the largest finite float
  // and small negative ones that are likely to be written with an exponent.
  s.nodes = {
      {"start-\"iron\"\n1", OreKind::copper_ore, -12.5f, 7.25f, 3, 40, 2.75f, 999999, 6.25f},
      {"wild-уголь-1", OreKind::stone, 40.125f, -1e-7f, 0, 4294967295u, 3.4028235e38f, 1, -2.5e-8f},
  };
  BuildingState b;
  b.id = "b1";
  b.kind = BuildingType::cosmodrome;
  b.x = 3.5f;
  b.z = -4.5f;
  b.yaw = -1.5f;
  b.created_at = 10.0f;
  b.fuel = 3;
  b.burn_kj = 12.5f;
  b.battery_kj = 24.0f;
  b.input = inventory_of({{ResourceId::coal, 2}, {ResourceId::gear, 5}});
  b.output = inventory_of({{ResourceId::iron_plate, 8}});
  b.progress = 0.75f;
  b.active_recipe = RecipeId::copper;
  b.assembly_recipe = AssemblyRecipeId::gear;
  b.launch_started = true;
  b.connected = true;
  b.power_fraction = 0.5f;
  b.output_kw = 1e13f;
  b.battery_kw = -2.25f;
  // Copies the first building and changes what should differ, so the two records share the
  // remaining values.
  BuildingState b2 = b;
  b2.id = "b2";
  b2.kind = BuildingType::assembler;
  // Leaves one recipe empty here while b has both set, so the state covers an optional with a
  // value and one without.
  b2.active_recipe.reset();
  b2.assembly_recipe = AssemblyRecipeId::circuit;
  b2.x = 1e-40f;  // subnormal
  s.buildings = {b, b2};
  // One past the highest building number, b2.
  s.next_building_id = 3;
  s.stats.gathered = inventory_of({{ResourceId::iron_ore, 11}, {ResourceId::soil, 4}});
  s.stats.produced = inventory_of({{ResourceId::iron_ingot, 6}});
  s.stats.coal_loaded = 9;
  // code(t) may be 0, so adding 2 keeps the counts away from the default.
  for (BuildingType t : kAllBuildingTypes) s.stats.buildings_placed[t] = code(t) + 2u;
  s.stats.conveyors_placed = 5;
  s.stats.satellites_launched = 1;
  s.completed_objectives = {"gather", "fuel"};
  s.interact_cooldown = 0.25f;
  // Listed in ascending x, the order the save check demands, and reaching the world's edges at
  // -384 and 383.
  s.voxel_edits = {{-384, 1, 5, BlockKind::air}, {-2, 70, -300, BlockKind::stone}, {383, 143, 383, BlockKind::dirt}};
  s.conveyors = {
      {"c1", -64, 63, Dir::west, {{ResourceId::copper_wire, 0.0f}, {ResourceId::gear, 0.25f}}, 100.0f},
      {"c7", 12, -3, Dir::south, {}, 0.5f},
  };
  // The belts are c1 and c7, so the next number has to be at least 8. The ids may have gaps.
  s.next_conveyor_id = 8;
  s.research.completed = {TechId::thermal_processing, TechId::assembly_robotics};
  s.research.current = TechId::telemetry;
  // The + 1 keeps a technology with code 0 from getting zero points.
  for (TechId t : kAllTechs) s.research.progress[t] = 0.1f * static_cast<float>(code(t) + 1);
  s.vehicle =
      VehicleState{"v1", -20.5f, 30.25f, 3.14159f, -4.5f, 36.0f, inventory_of({{ResourceId::stone, 60}}), true, true};
  return s;
}

// A state far from a new game that the save check accepts, for the tests that save and
// load: varied_state() holds values no play can reach and is refused on saving.
GameState loadable_state() {
  // Starting from a new game brings generated nodes and a full progress map that already satisfy
  // the check. The lines below may then change only what stays within its rules.
  GameState s = new_game(3141592653u);
  s.time = 1234.5f;
  s.camera = {0.3f, 0.9f, 12.0f};
  for (std::size_t i = 0; i < kResourceCount; ++i) s.inventory.counts[i] = static_cast<u32>(i * 7 + 1);
  s.inventory[ResourceId::circuit] = 4294967295u;
  // Only the id and the remaining amount of this node change. Its place and the other nodes stay
  // as generated.
  s.nodes[0].id = "start-\"iron\"\n1";
  s.nodes[0].remaining = 1;
  BuildingState g;
  g.id = "b1";
  g.kind = BuildingType::generator;
  g.x = 3.5f;
  g.z = -4.5f;
  g.yaw = -1.5f;
  g.created_at = 10.0f;
  g.fuel = 3;
  g.burn_kj = 12.5f;
  g.battery_kj = 30.0f;  // above 24: the buffer is larger with power storage
  g.connected = true;
  g.power_fraction = 1.0f;
  g.output_kw = 4.0f;
  g.battery_kw = -2.25f;
  // Copied from a generator, so the fuel, burn and power values have to be cleared below: the
  // check refuses an assembler that holds fuel, for instance.
  BuildingState a = g;
  a.id = "b2";
  a.kind = BuildingType::assembler;
  a.x = 1e-40f;  // subnormal
  a.fuel = 0;
  a.burn_kj = 0;
  a.battery_kj = 0;
  // Three items in and one out, well within the assembler's limits, since the check refuses 13 and
  // 9.
  a.input = inventory_of({{ResourceId::iron_plate, 1}, {ResourceId::copper_wire, 2}});
  a.output = inventory_of({{ResourceId::circuit, 1}});
  a.progress = 0.75f;
  a.assembly_recipe = AssemblyRecipeId::circuit;
  a.power_fraction = 0.5f;
  a.output_kw = 0;
  a.battery_kw = 0;
  s.buildings = {g, a};
  s.next_building_id = 3;
  s.stats.gathered = inventory_of({{ResourceId::iron_ore, 11}, {ResourceId::soil, 4}});
  s.stats.produced = inventory_of({{ResourceId::iron_ingot, 6}});
  s.stats.coal_loaded = 9;
  for (BuildingType t : kAllBuildingTypes) s.stats.buildings_placed[t] = code(t) + 2u;
  s.stats.conveyors_placed = 5;
  s.completed_objectives = {"gather", "fuel"};
  s.interact_cooldown = 0.25f;
  s.voxel_edits = {{-384, 1, 5, BlockKind::stone}, {-2, 70, -300, BlockKind::stone}, {383, 143, 383, BlockKind::dirt}};
  // Both belts lie inside the building area, unlike the first belt of varied_state(). The two
  // items are 0.25 apart, a gap the check still accepts.
  s.conveyors = {
      {"c1", -20, 20, Dir::west, {{ResourceId::copper_wire, 0.0f}, {ResourceId::gear, 0.25f}}, 100.0f},
      {"c7", 12, -3, Dir::south, {}, 0.5f},
  };
  s.next_conveyor_id = 8;
  // power_storage has to be here for b1, whose 30 kJ would be refused without it. The technology
  // being researched next must not be in this list.
  s.research.completed = {TechId::thermal_processing, TechId::assembly_robotics, TechId::power_storage};
  s.research.current = TechId::printed_circuits;
  // A completed technology must have its full cost as progress, and one still in work must stay
  // below its cost, as the 12.5 points do.
  for (TechId t : s.research.completed) s.research.progress[t] = static_cast<float>(tech_def(t).cost);
  s.research.progress[TechId::printed_circuits] = 12.5f;
  // The hold carries 60 items, the most that passes, and the yaw is just under pi, the limit for
  // it.
  s.vehicle =
      VehicleState{"v1", -2.5f, 8.25f, 3.14159f, -4.5f, 36.0f, inventory_of({{ResourceId::stone, 60}}), true, true};
  // The rover is occupied, so the player must stand where it does: x and z repeat the rover's -2.5
  // and 8.25.
  s.player = {-2.5f, 2.5f, 8.25f, 0.1f, -0.5f, false};
  return s;
}

namespace {

// Guards the round-trip tests. A field left at its default would come back equal even if the
// writer or the reader forgot it, so each one is compared with a default-constructed object.
TEST(SaveStates, VariedStateLeavesNoFieldAtItsDefault) {
  const GameState s = varied_state();
  const GameState d;
  EXPECT_NE(s.seed, d.seed);
  EXPECT_NE(s.time, d.time);
  EXPECT_NE(s.player.x, d.player.x);
  EXPECT_NE(s.player.y, d.player.y);
  EXPECT_NE(s.player.z, d.player.z);
  EXPECT_NE(s.player.facing, d.player.facing);
  EXPECT_NE(s.player.vy, d.player.vy);
  EXPECT_NE(s.player.grounded, d.player.grounded);
  EXPECT_NE(s.camera.yaw, d.camera.yaw);
  EXPECT_NE(s.camera.pitch, d.camera.pitch);
  EXPECT_NE(s.camera.distance, d.camera.distance);
  for (u32 c : s.inventory.counts) EXPECT_NE(c, 0u);
  EXPECT_NE(s.next_building_id, d.next_building_id);
  EXPECT_NE(s.interact_cooldown, d.interact_cooldown);
  EXPECT_NE(s.next_conveyor_id, d.next_conveyor_id);
  EXPECT_TRUE(s.research.current.has_value());
  EXPECT_TRUE(s.vehicle.has_value());
  // The first building is the one to check, because the second has its active recipe cleared.
  const BuildingState& b = s.buildings[0];
  const BuildingState bd;
  EXPECT_NE(b.kind, bd.kind);
  EXPECT_NE(b.x, bd.x);
  EXPECT_NE(b.z, bd.z);
  EXPECT_NE(b.yaw, bd.yaw);
  EXPECT_NE(b.created_at, bd.created_at);
  EXPECT_NE(b.fuel, bd.fuel);
  EXPECT_NE(b.burn_kj, bd.burn_kj);
  EXPECT_NE(b.battery_kj, bd.battery_kj);
  EXPECT_NE(b.input, bd.input);
  EXPECT_NE(b.output, bd.output);
  EXPECT_NE(b.progress, bd.progress);
  EXPECT_NE(b.active_recipe, bd.active_recipe);
  EXPECT_NE(b.assembly_recipe, bd.assembly_recipe);
  EXPECT_NE(b.launch_started, bd.launch_started);
  EXPECT_NE(b.connected, bd.connected);
  EXPECT_NE(b.power_fraction, bd.power_fraction);
  EXPECT_NE(b.output_kw, bd.output_kw);
  EXPECT_NE(b.battery_kw, bd.battery_kw);
  EXPECT_NE(s.stats.gathered, d.stats.gathered);
  EXPECT_NE(s.stats.produced, d.stats.produced);
  EXPECT_NE(s.stats.coal_loaded, 0u);
  for (BuildingType t : kAllBuildingTypes) EXPECT_NE(s.stats.buildings_placed[t], 0u);
  EXPECT_NE(s.stats.conveyors_placed, 0u);
  EXPECT_NE(s.stats.satellites_launched, 0u);
  const VehicleState& v = *s.vehicle;
  const VehicleState vd;
  EXPECT_NE(v.x, vd.x);
  EXPECT_NE(v.z, vd.z);
  EXPECT_NE(v.yaw, vd.yaw);
  EXPECT_NE(v.speed, vd.speed);
  EXPECT_NE(v.battery_kj, vd.battery_kj);
  EXPECT_NE(v.cargo, vd.cargo);
  EXPECT_NE(v.occupied, vd.occupied);
  EXPECT_NE(v.lights_on, vd.lights_on);
  // Only the first node is compared. The second has deliberately extreme values, among them a
  // remaining amount of 0.
  const ResourceNodeState nd;
  EXPECT_NE(s.nodes[0].kind, nd.kind);
  EXPECT_NE(s.nodes[0].remaining, nd.remaining);
  EXPECT_NE(s.nodes[0].variant, nd.variant);
  EXPECT_NE(s.nodes[0].phase, nd.phase);
}

}  // namespace
}  // namespace korvan::testing
