/*
 * Gathers the objectives' progress in one pass over the game state, and take_snapshot adds the
 * grid summary and the focused building on top.
 */
#include "hud/hud_snapshot.h"

#include <algorithm>

#include "hud/object_panel_texts.h"

namespace korvan::app {

HudSnapshot objective_snapshot(const GameState& s) {
  HudSnapshot snap;
  snap.goals = goal_statuses(s);
  const auto open =
      std::find_if(snap.goals.begin(), snap.goals.end(), [](const GoalStatus& g) { return !g.completed; });
  // Equals goals.size() when nothing is open, so has_current must be checked before it is used as
  // an index. With objectives 0 and 2 completed, current is 1 and done is 2.
  snap.current = static_cast<std::size_t>(open - snap.goals.begin());
  snap.has_current = open != snap.goals.end();
  snap.done = static_cast<std::size_t>(
      std::count_if(snap.goals.begin(), snap.goals.end(), [](const GoalStatus& g) { return g.completed; }));
  return snap;
}

HudSnapshot take_snapshot(const GameState& s) {
  HudSnapshot snap = objective_snapshot(s);
  snap.power = power_summary(s);
  snap.focus = focus_building(s);
  return snap;
}

}  // namespace korvan::app
