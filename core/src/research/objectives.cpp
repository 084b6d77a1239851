/*
 * Measures the player's goals from the game state and records those reached. goal_statuses gathers
 * shared facts once, then gives each table row a progress and a completed flag; check_objectives
 * writes new completions into completed_objectives and returns their events. That list feeds back
 * into the next evaluation, so a recorded goal stays completed even if its conditions later fail.
 * The satellite goal is computed separately and is never recorded here.
 */
#include "research/objectives.h"

#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "research/research.h"

namespace korvan {

namespace {

// Three milestones add up to 0.75; the last quarter comes only with the launched satellite.
constexpr float kSatelliteStep = 0.25f;

bool recorded(const GameState& s, std::string_view id) {
  return std::find(s.completed_objectives.begin(), s.completed_objectives.end(), id) != s.completed_objectives.end();
}

// What the objectives measure, gathered once per evaluation.
struct Facts {
  u32 generators = 0;
  bool smelter_built = false;
  bool smelter_in_grid = false;  // by distance alone: power need not flow yet
  bool fuelled = false;
  bool ingot_made = false;
};

Facts gather_facts(const GameState& s) {
  Facts f;
  for (const BuildingState& g : s.buildings) {
    if (g.kind != BuildingType::generator) continue;
    ++f.generators;
    // A generator with no fuel left still counts while enough energy from its last burn remains.
    if (g.fuel > 0 || g.burn_kj > objectives::kFuelLeftKj) f.fuelled = true;
  }
  for (const BuildingState& m : s.buildings) {
    if (m.kind != BuildingType::smelter) continue;
    f.smelter_built = true;
    for (const BuildingState& g : s.buildings)
      if (g.kind == BuildingType::generator &&
          std::hypot(static_cast<double>(m.x) - g.x, static_cast<double>(m.z) - g.z) <= objectives::kGridReach)
        f.smelter_in_grid = true;
  }
  // A running total, so coal that has since burnt away still satisfies the goal.
  if (s.stats.coal_loaded > 0) f.fuelled = true;
  f.ingot_made = s.stats.produced[ResourceId::iron_ingot] > 0;
  return f;
}

float gather_progress(const GameState& s, const ObjectiveDef& def, GoalStatus& g) {
  bool all_met = true;
  double sum = 0.0;
  for (const ObjectiveRequirement& row : def.requirements) {
    const u32 have = s.stats.gathered[row.resource];
    const bool met = have >= row.need;
    g.requirements.push_back(GoalRequirement{std::string(row.label), have, row.need, met, row.resource});
    all_met = all_met && met;
    // Each share is capped at 1, so a surplus cannot cover another row: 5 of 10 and 20 of 10
    // average to 0.75. A need of 0 counts as met and avoids dividing by zero.
    sum += row.need == 0 ? 1.0 : std::min(static_cast<double>(have) / row.need, 1.0);
  }
  // Returns exactly 1 without relying on the rounding of the sum, and keeps an empty list away
  // from the division by its size.
  if (all_met) return 1.0f;
  return static_cast<float>(sum / static_cast<double>(def.requirements.size()));
}

}  // namespace

std::vector<GoalStatus> goal_statuses(const GameState& s) {
  const Facts f = gather_facts(s);
  std::vector<GoalStatus> out;
  for (const ObjectiveDef& def : objective_table()) {
    GoalStatus g;
    g.id = def.id;
    g.title = def.title;
    g.hint = def.hint;
    const bool was_recorded = recorded(s, def.id);
    // This start value survives for ids not handled below, and for the smelter goal when neither a
    // smelter nor a generator stands.
    float p = was_recorded ? 1.0f : 0.0f;
    if (def.id == "gather") {
      p = gather_progress(s, def, g);
    } else if (def.id == "generator") {
      p = f.generators > 0 ? 1.0f : 0.0f;
    } else if (def.id == "fuel") {
      p = f.fuelled ? 1.0f : 0.0f;
    } else if (def.id == "smelter") {
      if (f.smelter_in_grid) {
        p = 1.0f;
      } else if (f.smelter_built) {
        p = 0.5f;
        g.note = std::string(objectives::kSmelterOutsideGrid);
      } else if (f.generators > 0) {
        p = 0.0f;
      } else {
        g.note = std::string(objectives::kBuildGeneratorFirst);
      }
    } else if (def.id == "ingot") {
      p = f.ingot_made ? 1.0f : 0.0f;
    }
    g.progress = std::clamp(p, 0.0f, 1.0f);
    // Progress may drop back while completed holds: with the generator gone, a recorded goal shows
    // 0 but remains done.
    g.completed = was_recorded || g.progress >= 1.0f;
    out.push_back(std::move(g));
  }
  return out;
}

GoalStatus cosmic_goal(const GameState& s) {
  GoalStatus g;
  g.id = kSatelliteGoalId;
  g.title = kSatelliteGoalTitle;
  g.hint = kSatelliteGoalHint;
  g.completed = s.stats.satellites_launched > 0;
  if (g.completed) {
    g.progress = 1.0f;
    return g;
  }
  // With false any cosmodrome counts; with true only one whose launch has started.
  const auto any_cosmodrome = [&](bool need_launch) {
    return std::any_of(s.buildings.begin(), s.buildings.end(), [&](const BuildingState& b) {
      return b.kind == BuildingType::cosmodrome && (!need_launch || b.launch_started);
    });
  };
  if (is_completed(s.research, TechId::cosmonautics)) g.progress += kSatelliteStep;
  if (any_cosmodrome(false)) g.progress += kSatelliteStep;
  if (any_cosmodrome(true)) g.progress += kSatelliteStep;
  return g;
}

Events check_objectives(GameState& s) {
  // Kept for the stage test below, which fires when the count crosses from at most 4 to above: 3
  // to 5 in one call reports it, starting at 5 does not.
  const std::size_t before = s.completed_objectives.size();
  Events out;
  for (GoalStatus& g : goal_statuses(s)) {
    // Tested against the live list, so an id pushed earlier in this loop is not recorded twice.
    if (!g.completed || recorded(s, g.id)) continue;
    // Copies the id, which has to happen before the next line moves it into the event.
    s.completed_objectives.push_back(g.id);
    out.push_back(ev::ObjectiveCompleted{std::move(g.id), std::move(g.title)});
  }
  // The fifth recording ends the first stage, reported once.
  if (before <= 4 && s.completed_objectives.size() > 4) out.push_back(ev::Stage1Completed{});
  return out;
}

}  // namespace korvan
