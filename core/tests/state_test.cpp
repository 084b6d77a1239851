/*
 * Pins the equality rules of GameState, the saturating inventory arithmetic, the name and event
 * code mappings, and selected rows of the content tables. Most tests build small values by hand
 * and compare whole objects, so they depend on operator== and on inventory_of, which has its own
 * checks in the Inventory test. Codes, enum order and table order are treated as one contract:
 * adding or moving an enumerator means changing the expected values here as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/content.h"
#include "engine/model/events.h"
#include "engine/model/inventory.h"
#include "engine/model/names.h"
#include "engine/model/state.h"

namespace korvan {
namespace {

// Lists compare element by element, so two states holding the same edits or objectives in a
// different order are different states. Code that fills these lists must keep a stable order.
TEST(State, OrderOfListsMatters) {
  GameState a;
  a.voxel_edits = {{1, 2, 3, BlockKind::air}, {2, 2, 3, BlockKind::stone}};
  a.completed_objectives = {"gather", "generator"};
  GameState b = a;
  EXPECT_EQ(a, b);
  std::swap(b.voxel_edits[0], b.voxel_edits[1]);
  EXPECT_NE(a, b);
  b = a;
  std::swap(b.completed_objectives[0], b.completed_objectives[1]);
  EXPECT_NE(a, b);
}

// Fields compare with float semantics, not bit by bit. The copy carries the same NaN yet differs,
// while 0.0f and -0.0f have different bits yet match.
TEST(State, NanNeverEqualsAndSignedZeroDoes) {
  GameState a;
  a.buildings.push_back(BuildingState{.id = "b1", .x = std::nanf("")});
  GameState copy = a;
  EXPECT_NE(a, copy);
  a.buildings[0].x = 0.0f;
  copy.buildings[0].x = -0.0f;
  EXPECT_EQ(a, copy);
}

TEST(State, OptionalsCompareByPresenceThenValue) {
  GameState a, b;
  b.vehicle = VehicleState{};
  EXPECT_NE(a, b);
  a.vehicle = VehicleState{};
  EXPECT_EQ(a, b);
  a.vehicle->lights_on = true;
  EXPECT_NE(a, b);
}

TEST(State, IdentifiersAndDefaults) {
  EXPECT_EQ(building_id(1), "b1");
  // The largest u32 proves that the number is formatted as unsigned; a signed conversion would
  // print c-1.
  EXPECT_EQ(conveyor_id(4294967295u), "c4294967295");
  ResearchState r = default_research_state();
  EXPECT_TRUE(r.completed.empty());
  EXPECT_FALSE(r.current.has_value());
  ASSERT_EQ(r.progress.size(), kTechCount);
  for (TechId t : kAllTechs) EXPECT_EQ(r.progress.at(t), 0.0f);
}

TEST(Names, RoundTripAndInventoryOrder) {
  // Listed in kAllResources order. The loop indexes this array up to kResourceCount, so a new
  // resource needs its name here at the same position.
  const char* expected[] = {"iron_ore", "copper_ore", "coal",        "stone", "iron_ingot", "copper_ingot",
                            "soil",     "iron_plate", "copper_wire", "gear",  "circuit"};
  for (std::size_t i = 0; i < kResourceCount; ++i) {
    EXPECT_EQ(snake_name(kAllResources[i]), expected[i]);
    EXPECT_EQ(parse_name<ResourceId>(expected[i]), kAllResources[i]);
  }
  EXPECT_EQ(snake_name(BuildingType::auto_miner), "auto_miner");
  EXPECT_EQ(diag_name(TechId::printed_circuits), "PrintedCircuits");
  EXPECT_EQ(parse_name<Dir>("west"), Dir::west);
  EXPECT_FALSE(parse_name<Dir>("up").has_value());
  // Ore codes coincide with the items of the same name.
  for (OreKind k : kAllOres) EXPECT_EQ(snake_name(k), snake_name(ore_item(k)));
}

TEST(Inventory, Arithmetic) {
  Inventory zero;
  Inventory one_more = inventory_of({{ResourceId::stone, 1}});
  EXPECT_TRUE(inventory_covers(zero, zero));
  EXPECT_TRUE(inventory_covers(one_more, zero));
  EXPECT_FALSE(inventory_covers(zero, one_more));

  Inventory soil = inventory_of({{ResourceId::soil, 1}});
  for (ResourceId r : kAllResources) EXPECT_EQ(soil[r], r == ResourceId::soil ? 1u : 0u);
  // A repeated resource adds up, 2 + 3 = 5, instead of the last entry winning.
  EXPECT_EQ(inventory_of({{ResourceId::stone, 2}, {ResourceId::stone, 3}})[ResourceId::stone], 5u);
  // Sums stop at kU32Max; wrapping would turn kU32Max + 7 into 6.
  EXPECT_EQ(inventory_of({{ResourceId::gear, kU32Max}, {ResourceId::gear, 7}})[ResourceId::gear], kU32Max);

  EXPECT_FALSE(inventory_is_empty(inventory_of({{ResourceId::circuit, 1}})));
  EXPECT_TRUE(inventory_is_empty(zero));
  EXPECT_EQ(inventory_total(inventory_of({{ResourceId::coal, 3}, {ResourceId::gear, 4}})), 7u);
  EXPECT_EQ(inventory_total(inventory_of({{ResourceId::coal, kU32Max}, {ResourceId::gear, 4}})), kU32Max);

  Inventory have = inventory_of({{ResourceId::stone, 2}});
  // Subtraction clamps each count at zero. Stone goes from 2 - 5 to 0 and coal from 0 - 1 to 0,
  // where unsigned wrapping would leave 4294967293 stone.
  inventory_subtract(have, inventory_of({{ResourceId::stone, 5}, {ResourceId::coal, 1}}));
  EXPECT_TRUE(inventory_is_empty(have));
}

TEST(Events, CodesFollowTheCatalogue) {
  EXPECT_EQ(event_code(ev::Gathered{}), 0);
  EXPECT_EQ(event_code(ev::BlockDug{}), 6);
  EXPECT_EQ(event_code(ev::Stage1Completed{}), 9);
  EXPECT_EQ(event_code(ev::M4Completed{}), 22);
  EXPECT_EQ(event_code(ev::CargoUnloaded{}), 29);
  EXPECT_EQ(event_kind_name(15), "BeltDelivered");
  // A code without an event yields an empty name, so callers can look up a number without checking
  // its range first.
  EXPECT_EQ(event_kind_name(30), "");
}

// Row i must describe the enumerator with value i, so rows cannot be sorted or regrouped freely.
// For buildings only the row count is checked here.
TEST(Content, TablesAreIndexedByCode) {
  for (std::size_t i = 0; i < kResourceCount; ++i) EXPECT_EQ(idx(item_table()[i].id), i);
  for (std::size_t i = 0; i < kTechCount; ++i) EXPECT_EQ(idx(tech_table()[i].id), i);
  for (std::size_t i = 0; i < kAssemblyRecipeCount; ++i) EXPECT_EQ(idx(assembly_recipes()[i].id), i);
  EXPECT_EQ(building_table().size(), kBuildingTypeCount);
}

TEST(Content, StartDepositsMatchOreAmounts) {
  // The amount is stored both per deposit and per ore kind, and the two must agree. The id is
  // printed to identify the row that broke.
  for (const StartDeposit& d : start_deposits()) EXPECT_EQ(d.amount, ore_def(d.kind).amount) << d.id;
}

TEST(Content, OnlyGatherHasRequirements) {
  auto objectives = objective_table();
  ASSERT_EQ(objectives.size(), 5u);
  EXPECT_EQ(objectives[0].id, "gather");
  EXPECT_EQ(objectives[0].requirements.size(), 3u);
  for (std::size_t i = 1; i < objectives.size(); ++i) EXPECT_TRUE(objectives[i].requirements.empty());
}

TEST(Content, SampleRows) {
  EXPECT_EQ(item_def(ResourceId::gear).description, "Фрезерованная шестерня. Привод для автобура «Крот».");
  EXPECT_EQ(building_def(BuildingType::cosmodrome).cost, inventory_of({{ResourceId::stone, 4},
                                                                       {ResourceId::iron_plate, 5},
                                                                       {ResourceId::copper_wire, 2},
                                                                       {ResourceId::gear, 2},
                                                                       {ResourceId::circuit, 2}}));
  EXPECT_EQ(tech_def(TechId::cosmonautics).prerequisites.size(), 2u);
  // Prerequisites are an ordered list, so the position of telemetry is fixed too.
  EXPECT_EQ(tech_def(TechId::cosmonautics).prerequisites[1], TechId::telemetry);
  EXPECT_EQ(assembly_recipe(AssemblyRecipeId::circuit).inputs[1].count, 2u);
  EXPECT_EQ(conveyor_def().cost, inventory_of({{ResourceId::iron_plate, 1}}));
  EXPECT_EQ(rover_def().cargo_capacity, 60u);
}

}  // namespace
}  // namespace korvan
