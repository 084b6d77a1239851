// A new game played through the frame step: walking to the start deposits, gathering by
// hand, building a generator and a smelter, fuelling, loading ore and smelting the first
// ingot; and the order in which one step reports its parts.
#include <gtest/gtest.h>

#include <cmath>

#include "automation/placement.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "engine/step.h"
#include "research/objectives.h"
#include "research/research.h"
#include "test_buildings.h"

namespace korvan {
namespace {

using testing::add_building;

constexpr float kFrame = 0.05f;

struct Play {
  GameState s = new_game(20261221);
  Events log;
  int frames = 0;

  void frame(const FrameInput& in) {
    append_events(log, step(s, kFrame, in));
    ++frames;
  }

  float distance_to(float x, float z) const { return std::hypot(x - s.player.x, z - s.player.z); }

  // Walks straight at (x, z), turning the camera so that W leads there, until within `near`.
  void walk_to(float x, float z, float near) {
    for (int i = 0; i < 400 && distance_to(x, z) > near; ++i) {
      s.camera.yaw = std::atan2(-(x - s.player.x), -(z - s.player.z));
      frame(FrameInput{.forward = 1.0f});
    }
    ASSERT_LE(distance_to(x, z), near) << "stuck on the way to " << x << ", " << z;
  }

  // Holds F until the given deposit is empty.
  void gather(const std::string& node) {
    walk_to(find_node(s, node)->x, find_node(s, node)->z, 2.2f);
    for (int i = 0; i < 200 && find_node(s, node)->remaining > 0; ++i) frame(FrameInput{.interact = true});
    ASSERT_EQ(find_node(s, node)->remaining, 0u) << node;
  }

  // One press of F: held until something happens, then let go.
  void press_f() {
    const std::size_t before = log.size();
    for (int i = 0; i < 20 && log.size() == before; ++i) frame(FrameInput{.interact = true});
    ASSERT_GT(log.size(), before);
  }

  void place(BuildingType kind, float x, float z) {
    BuildingPlacement p = place_building(s, kind, x, z, 0.0f);
    ASSERT_TRUE(p.ok()) << placement_error_name(*p.error);
    append_events(log, std::move(p.events));
  }
};

ev::ObjectiveCompleted objective(std::size_t row) {
  const ObjectiveDef& d = objective_table()[row];
  return ev::ObjectiveCompleted{std::string(d.id), std::string(d.title)};
}

TEST(FirstStage, PlayedThroughTheFrameStep) {
  Play run;
  // The start deposits in the order they are emptied; the stone objective (6) is met by the
  // second stone of stone-a, the iron (4) and copper (2) ones earlier.
  const std::string route[] = {"iron-a", "copper-a", "stone-b", "iron-b", "coal-a", "stone-a"};
  Events expected;
  u32 stone = 0;
  for (const std::string& id : route) {
    const ResourceNodeState& n = *find_node(run.s, id);
    for (u32 left = n.remaining; left-- > 0;) {
      expected.push_back(ev::Gathered{ore_item(n.kind), left == 0, 1, id});
      if (n.kind == OreKind::stone && ++stone == 6) expected.push_back(objective(0));
    }
  }
  for (const std::string& id : route) run.gather(id);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_GT(run.frames, 100);  // it walked there

  // Backpack: 8 iron, 3 copper, 8 stone, 5 coal.
  run.place(BuildingType::generator, 4.0f, 1.0f);
  expected.push_back(ev::BuildingPlaced{BuildingType::generator, "b1"});
  expected.push_back(objective(1));

  run.walk_to(4.0f, 1.0f, 2.6f);
  run.press_f();
  expected.push_back(ev::FuelLoaded{3, "b1"});
  expected.push_back(objective(2));

  run.place(BuildingType::smelter, -3.0f, 1.0f);
  expected.push_back(ev::BuildingPlaced{BuildingType::smelter, "b2"});
  expected.push_back(objective(3));

  run.walk_to(-3.0f, 1.0f, 2.7f);
  run.press_f();
  expected.push_back(ev::OreLoaded{ResourceId::iron_ore, 4, "b2"});

  // The smelter has power at once; the first cycle takes 4.2 s.
  const float loaded_at = run.s.time;
  for (int i = 0; i < 200 && run.s.stats.produced[ResourceId::iron_ingot] == 0; ++i) run.frame(FrameInput{});
  EXPECT_NEAR(run.s.time - loaded_at, 4.2f, 0.051f);
  expected.push_back(ev::Smelted{ResourceId::iron_ingot, RecipeId::iron, 1, "b2"});
  expected.push_back(objective(4));
  expected.push_back(ev::Stage1Completed{});

  EXPECT_EQ(run.log, expected);
  EXPECT_EQ(run.s.completed_objectives, (std::vector<std::string>{"gather", "generator", "fuel", "smelter", "ingot"}));
  // The stage is over: nothing more is reported by further frames.
  const std::size_t n = run.log.size();
  for (int i = 0; i < 20; ++i) run.frame(FrameInput{});
  for (std::size_t i = n; i < run.log.size(); ++i)
    EXPECT_FALSE(std::holds_alternative<ev::ObjectiveCompleted>(run.log[i]) ||
                 std::holds_alternative<ev::Stage1Completed>(run.log[i]));
}

// One frame in which every part reports: the held F first (with the objective it completes),
// then the machines, the belts, research, and the objectives checked at the end.
TEST(FrameStep, ReportsItsPartsInOrder) {
  GameState s = new_game(20261221);
  s.completed_objectives = {"generator", "fuel", "smelter"};
  s.stats.gathered[ResourceId::stone] = 6;
  s.stats.gathered[ResourceId::iron_ore] = 4;
  s.stats.gathered[ResourceId::copper_ore] = 1;
  s.player.x = -5.6f;  // 1.5 m from copper-a
  s.player.z = -6.1f;

  BuildingState& gen = add_building(s, BuildingType::generator, 14.0f, 5.0f);
  gen.fuel = 10;
  gen.battery_kj = 24.0f;
  BuildingState& smelter = add_building(s, BuildingType::smelter, 10.0f, 5.0f);
  smelter.input[ResourceId::iron_ore] = 1;
  smelter.active_recipe = RecipeId::iron;
  smelter.progress = 0.999f;
  add_building(s, BuildingType::lab, 10.0f, 9.0f);
  add_building(s, BuildingType::storage, 21.5f, 0.5f);  // on the tile ahead of the belt
  ConveyorState belt;
  belt.id = conveyor_id(s.next_conveyor_id++);
  belt.tx = 20;
  belt.tz = 0;
  belt.dir = Dir::east;
  belt.items = {BeltItem{ResourceId::stone, 0.99f}};
  s.conveyors.push_back(belt);
  s.research.progress[TechId::thermal_processing] = 19.99f;
  ASSERT_EQ(start_research(s, TechId::thermal_processing).size(), 1u);

  const Events out = step(s, kFrame, FrameInput{.interact = true});
  const Events expected = {
      ev::Gathered{ResourceId::copper_ore, false, 1, "copper-a"},
      objective(0),
      ev::Smelted{ResourceId::iron_ingot, RecipeId::iron, 1, "b2"},
      ev::BeltDelivered{ResourceId::stone, 1, "c1", "b4"},
      ev::ResearchCompleted{TechId::thermal_processing},
      objective(4),
      ev::Stage1Completed{},
  };
  EXPECT_EQ(out, expected);
  // The lab drew its power from this frame's machine step.
  EXPECT_EQ(s.buildings[2].power_fraction, 1.0f);
}

}  // namespace
}  // namespace korvan
