// The order in which one frame step reports its parts.
#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/new_game.h"
#include "engine/step.h"
#include "research/objectives.h"
#include "research/research.h"

namespace korvan {
namespace {

constexpr float kFrame = 0.05f;

ev::ObjectiveCompleted objective(std::size_t row) {
  const ObjectiveDef& d = objective_table()[row];
  return ev::ObjectiveCompleted{std::string(d.id), std::string(d.title)};
}

BuildingState& put(GameState& s, BuildingType kind, float x, float z) {
  BuildingState b;
  b.id = building_id(s.next_building_id++);
  b.kind = kind;
  b.x = x;
  b.z = z;
  s.buildings.push_back(b);
  return s.buildings.back();
}

// One frame in which the machines, research and the objectives all report, in that order.
TEST(FrameStep, ReportsItsPartsInOrder) {
  GameState s = new_game(20261221);
  s.completed_objectives = {"gather", "generator", "fuel", "smelter"};
  BuildingState& gen = put(s, BuildingType::generator, 14.0f, 5.0f);
  gen.fuel = 10;
  gen.battery_kj = 24.0f;
  BuildingState& smelter = put(s, BuildingType::smelter, 10.0f, 5.0f);
  smelter.input[ResourceId::iron_ore] = 1;
  smelter.active_recipe = RecipeId::iron;
  smelter.progress = 0.999f;
  put(s, BuildingType::lab, 10.0f, 9.0f);
  s.research.progress[TechId::thermal_processing] = 19.99f;
  ASSERT_EQ(start_research(s, TechId::thermal_processing).size(), 1u);

  const Events out = step(s, kFrame, FrameInput{});
  const Events expected = {
      ev::Smelted{ResourceId::iron_ingot, RecipeId::iron, 1, "b2"},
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
