// The first-stage objectives, their recording and events, and the satellite goal.
#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/new_game.h"
#include "research/objectives.h"
#include "test_buildings.h"

namespace korvan {
namespace {

using testing::add_building;

GameState fresh() { return new_game(20261221); }

// Returns a copy, because goal_statuses hands back a temporary list. An unknown id is recorded as
// a test failure, but the test goes on with an empty status.
GoalStatus status(const GameState& s, std::string_view id) {
  for (GoalStatus& g : goal_statuses(s))
    if (g.id == id) return g;
  ADD_FAILURE() << "no objective " << id;
  return {};
}

// Builds the expected event with its own strings, so the views passed in need not outlive the
// call.
ev::ObjectiveCompleted done(std::string_view id, std::string_view title) {
  return ev::ObjectiveCompleted{std::string(id), std::string(title)};
}

TEST(Objectives, FreshGame) {
  const std::vector<GoalStatus> goals = goal_statuses(fresh());
  ASSERT_EQ(goals.size(), 5u);
  // The order is part of the contract: other tests index objective_table() by these positions, 0
  // for gather up to 4 for ingot.
  const char* ids[] = {"gather", "generator", "fuel", "smelter", "ingot"};
  for (std::size_t i = 0; i < goals.size(); ++i) {
    EXPECT_EQ(goals[i].id, ids[i]);
    EXPECT_EQ(goals[i].title, objective_table()[i].title);
    EXPECT_EQ(goals[i].hint, objective_table()[i].hint);
    EXPECT_EQ(goals[i].progress, 0.0f);
    EXPECT_FALSE(goals[i].completed);
    // Only gather, at index 0, is split into requirement rows; the other four report a single
    // progress value.
    EXPECT_EQ(goals[i].requirements.empty(), i != 0);
  }
  // Neither generator nor smelter yet.
  EXPECT_EQ(goals[3].note, "Сначала постройте угольный генератор.");
  EXPECT_FALSE(goals[0].note);
  GameState s = fresh();
  // Checking a fresh state must neither report nor record anything, so a new game starts without
  // completion events.
  EXPECT_TRUE(check_objectives(s).empty());
  EXPECT_TRUE(s.completed_objectives.empty());
}

// Progress is the mean of the three rows' shares, each capped at 1. The rows show the amount held,
// the amount needed and whether the row is met.
TEST(Objectives, GatherRequirements) {
  GameState s = fresh();
  s.stats.gathered[ResourceId::stone] = 3;
  s.stats.gathered[ResourceId::iron_ore] = 4;
  const GoalStatus g = status(s, "gather");
  EXPECT_EQ(g.progress, 0.5f);  // (0.5 + 1 + 0) / 3
  EXPECT_FALSE(g.completed);
  const std::vector<GoalRequirement> rows = {
      {"Камень", 3, 6, false, ResourceId::stone},
      {"Железная руда", 4, 4, true, ResourceId::iron_ore},
      {"Медная руда", 0, 2, false, ResourceId::copper_ore},
  };
  EXPECT_EQ(g.requirements, rows);

  s.stats.gathered[ResourceId::stone] = 60;  // more than needed counts as met, no more
  s.stats.gathered[ResourceId::copper_ore] = 1;
  // Stone counts as 1 and not as 60 / 6 = 10, so the sum is 1 + 1 + 0.5. The result, about 0.833,
  // has no exact float form, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(status(s, "gather").progress, static_cast<float>(2.5 / 3.0));
  s.stats.gathered[ResourceId::copper_ore] = 2;
  EXPECT_EQ(status(s, "gather").progress, 1.0f);
  EXPECT_TRUE(status(s, "gather").completed);
}

// Building the smelter gives half of the progress and being inside a generator's radius gives the
// other half. Exactly 18 m still counts as inside.
TEST(Objectives, SmelterNeedsAGeneratorWithin18Metres) {
  struct Case {
    bool generator;
    float smelter_distance;  // < 0: no smelter
    float progress;
    std::optional<std::string> note;
  };
  const std::string outside = "Печь построена, но находится вне радиуса энергосети (18 м).";
  // The notes depend on what is built. A smelter outside any radius gets the range note even when
  // no generator exists, and the hint to build a generator first appears only when both are
  // missing.
  const Case cases[] = {
      {true, 20.0f, 0.5f, outside},      {true, 17.0f, 1.0f, std::nullopt},
      {true, 18.0f, 1.0f, std::nullopt}, {true, -1.0f, 0.0f, std::nullopt},
      {false, 5.0f, 0.5f, outside},      {false, -1.0f, 0.0f, "Сначала постройте угольный генератор."},
  };
  for (const Case& c : cases) {
    GameState s = fresh();
    if (c.generator) add_building(s, BuildingType::generator, 0.0f, 0.0f);
    // The generator is at the origin and the smelter is moved along z only, so the case value is
    // the distance itself.
    if (c.smelter_distance >= 0) add_building(s, BuildingType::smelter, 0.0f, c.smelter_distance);
    const GoalStatus g = status(s, "smelter");
    EXPECT_EQ(g.progress, c.progress) << c.generator << " " << c.smelter_distance;
    EXPECT_EQ(g.note, c.note) << c.generator << " " << c.smelter_distance;
    EXPECT_EQ(g.completed, c.progress >= 1.0f);
  }
}

TEST(Objectives, Fuel) {
  struct Case {
    u32 coal_loaded, fuel;
    float burn_kj;
    bool complete;
  };
  // Any one of three signs is enough: coal was loaded at some time, fuel lies in the generator, or
  // a burn remainder is above a small threshold. The last two rows place that threshold between
  // 0.00005 and 0.0002 kJ, so rounding dust does not count as fuel.
  const Case cases[] = {
      {0, 0, 0.0f, false}, {1, 0, 0.0f, true},  // the coal burned away, but it was loaded
      {0, 2, 0.0f, true},  {0, 0, 0.0002f, true}, {0, 0, 0.00005f, false},
  };
  for (const Case& c : cases) {
    GameState s = fresh();
    BuildingState& g = add_building(s, BuildingType::generator, 0.0f, 0.0f);
    g.fuel = c.fuel;
    g.burn_kj = c.burn_kj;
    s.stats.coal_loaded = c.coal_loaded;
    EXPECT_EQ(status(s, "fuel").completed, c.complete) << c.coal_loaded << " " << c.fuel << " " << c.burn_kj;
  }
}

// A first stage played in order: each check records what just became complete, once.
TEST(Objectives, CompletedInOrderWithEachEventOnce) {
  GameState s = fresh();
  const auto& table = objective_table();

  s.stats.gathered[ResourceId::stone] = 6;
  s.stats.gathered[ResourceId::iron_ore] = 4;
  s.stats.gathered[ResourceId::copper_ore] = 2;
  EXPECT_EQ(check_objectives(s), Events{done("gather", table[0].title)});
  // The first call stored the id in completed_objectives, so the unchanged state gives no second
  // event.
  EXPECT_TRUE(check_objectives(s).empty());

  add_building(s, BuildingType::generator, 0.0f, -4.0f);
  EXPECT_EQ(check_objectives(s), Events{done("generator", table[1].title)});

  s.stats.coal_loaded = 3;
  s.buildings[0].fuel = 3;
  EXPECT_EQ(check_objectives(s), Events{done("fuel", table[2].title)});

  // The smelter stands 6 m from the generator, so one check sees both halves of its objective met.
  add_building(s, BuildingType::smelter, 6.0f, -4.0f);
  EXPECT_EQ(check_objectives(s), Events{done("smelter", table[3].title)});
  EXPECT_TRUE(check_objectives(s).empty());

  // This is the last open objective, so the stage event follows it in the same batch, after the
  // objective's own event.
  s.stats.produced[ResourceId::iron_ingot] = 1;
  EXPECT_EQ(check_objectives(s),
            (Events{ev::ObjectiveCompleted{"ingot", "Выплавите первый железный слиток"}, ev::Stage1Completed{}}));
  EXPECT_EQ(s.completed_objectives, (std::vector<std::string>{"gather", "generator", "fuel", "smelter", "ingot"}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(check_objectives(s).empty());
}

// An objective does not wait for earlier ones: ingots count without a smelter or gathered ore. Two
// of five are recorded here, so no stage event comes.
TEST(Objectives, CompletedTogetherInTableOrder) {
  GameState s = fresh();
  // The ingot and the generator first, in one check: recorded in table order.
  add_building(s, BuildingType::generator, 0.0f, 0.0f);
  s.stats.produced[ResourceId::iron_ingot] = 2;
  EXPECT_EQ(check_objectives(s),
            (Events{done("generator", objective_table()[1].title), done("ingot", objective_table()[4].title)}));
  EXPECT_EQ(s.completed_objectives, (std::vector<std::string>{"generator", "ingot"}));
}

TEST(Objectives, RecordedStayCompleted) {
  GameState s = fresh();
  // Ids written by hand stand for progress made earlier. A goal is complete if it is recorded or
  // its conditions hold now, so losing the buildings cannot undo it.
  s.completed_objectives = {"generator", "smelter"};
  // Nothing is built any more: the generator shows 0 but stays complete; the smelter row
  // keeps its recorded progress beside its note.
  const GoalStatus gen = status(s, "generator");
  EXPECT_EQ(gen.progress, 0.0f);
  EXPECT_TRUE(gen.completed);
  const GoalStatus smelter = status(s, "smelter");
  EXPECT_EQ(smelter.progress, 1.0f);
  EXPECT_EQ(smelter.note, "Сначала постройте угольный генератор.");
  EXPECT_TRUE(smelter.completed);
  EXPECT_TRUE(check_objectives(s).empty());
}

TEST(Objectives, AllRecordedGiveNoEvents) {
  GameState s = fresh();
  s.completed_objectives = {"gather", "generator", "fuel", "smelter", "ingot"};
  // The ingot condition holds as well, yet neither its event nor the stage event may repeat once
  // all five ids are recorded.
  s.stats.produced[ResourceId::iron_ingot] = 9;
  EXPECT_TRUE(check_objectives(s).empty());
  EXPECT_EQ(s.completed_objectives.size(), 5u);
  for (const GoalStatus& g : goal_statuses(s)) EXPECT_TRUE(g.completed) << g.id;
}

// Four steps add 0.25 each: the technology, a built cosmodrome, a started launch and a launched
// satellite. Only the last one completes the goal, so a started launch stays at 0.75.
TEST(Objectives, SatelliteGoal) {
  GameState s = fresh();
  GoalStatus g = cosmic_goal(s);
  EXPECT_EQ(g.id, "m4-satellite");
  EXPECT_EQ(g.title, "Первый спутник на орбите");
  EXPECT_EQ(g.hint, "Исследуйте «Космонавтику», постройте Космодром «Заря», нажмите F и подайте 3.0 кВт.");
  EXPECT_TRUE(g.requirements.empty());
  EXPECT_FALSE(g.note);
  EXPECT_EQ(g.progress, 0.0f);
  EXPECT_FALSE(g.completed);

  s.research.completed.push_back(TechId::cosmonautics);
  EXPECT_EQ(cosmic_goal(s).progress, 0.25f);
  BuildingState& c = add_building(s, BuildingType::cosmodrome, 5.0f, 0.0f);
  EXPECT_EQ(cosmic_goal(s).progress, 0.5f);
  c.launch_started = true;
  EXPECT_EQ(cosmic_goal(s).progress, 0.75f);
  EXPECT_FALSE(cosmic_goal(s).completed);
  s.stats.satellites_launched = 1;
  EXPECT_EQ(cosmic_goal(s).progress, 1.0f);
  EXPECT_TRUE(cosmic_goal(s).completed);
  // Never recorded with the stage objectives.
  check_objectives(s);
  // The satellite goal is complete at this point, so its absence from the list shows that
  // check_objectives leaves it out, not that it was unmet.
  for (const std::string& id : s.completed_objectives) EXPECT_NE(id, "m4-satellite");
}

}  // namespace
}  // namespace korvan
