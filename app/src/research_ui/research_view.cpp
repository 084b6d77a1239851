/*
 * Gathers the game state, the selection and the panel's own state into one ResearchView. A pass
 * over the buildings gives the lab counts and the cosmodrome steps, and a pass over the
 * technologies gives their standings.
 */
#include "research_ui/research_view.h"

#include <algorithm>

#include "content/content.h"
#include "research/objectives.h"
#include "research/research.h"

namespace korvan::app {

std::size_t era_of(const ResearchState& research) {
  std::size_t era = 0;
  for (TechId t : research.completed) era = std::max<std::size_t>(era, tech_def(t).tier);
  return std::min(era, kEraCount - 1);
}

ResearchView research_view(const GameState& s, const Selection& selection, const ResearchUi& ui, const M4Overlay& m4) {
  ResearchView v;
  // Borrowed, not copied: the view must not outlive `s`.
  v.state = &s;
  v.current = s.research.current;
  v.percent = research_fraction(s) * 100.0f;
  v.rate = research_rate(s);
  v.era = era_of(s.research);
  for (const BuildingState& b : s.buildings) {
    if (b.kind == BuildingType::lab) {
      ++v.labs;
      if (b.connected) ++v.connected_labs;
    }
    if (b.kind == BuildingType::cosmodrome) {
      v.steps[1] = true;
      if (b.launch_started) v.steps[2] = true;
    }
  }
  v.done = static_cast<u32>(
      std::count_if(kAllTechs.begin(), kAllTechs.end(), [&](TechId t) { return is_completed(s.research, t); }));
  const GoalStatus goal = cosmic_goal(s);
  v.goal_progress = goal.progress;
  v.goal_completed = goal.completed;
  v.steps[0] = is_completed(s.research, TechId::cosmonautics);
  v.steps[3] = goal.completed;
  // A cursor past the table is held on the last row, so the rules may index `techs` with it
  // unchecked.
  v.cursor = std::min<std::size_t>(ui.cursor, kTechCount - 1);
  for (TechId t : kAllTechs) {
    TechStanding& st = v.techs[static_cast<std::size_t>(t)];
    st.completed = is_completed(s.research, t);
    st.current = s.research.current == t;
    st.points = progress_of(s.research, t);
    st.fraction = fraction_of(s.research, t);
    // A completed technology keeps an empty list, so the rules can read a non-empty `missing` as
    // locked.
    if (!st.completed) st.missing = missing_prerequisites(s, t);
  }
  // `kind` names a building only with the building tool, and its range is checked before the cast.
  if (selection.tool == static_cast<u8>(ToolKind::Building) && selection.kind < kBuildingTypeCount)
    v.building_in_hand = static_cast<BuildingType>(selection.kind);
  v.tree_open = ui.open;
  v.final_visible = m4.visible;
  return v;
}

}  // namespace korvan::app
