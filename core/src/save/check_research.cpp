// The research section: completed technologies with their prerequisites, the current
// one, and the points of every technology.
#include <cmath>

#include "content/content.h"
#include "save/value_checks.h"

namespace korvan {

using nlohmann::json;

namespace {

const char* const kResearchFault = "Данные сохранения повреждены: исследования.";

ResearchCheck fault() { return ResearchCheck{{}, std::string(kResearchFault)}; }

// Looks at direct prerequisites only. Applied to each completed technology, that covers whole
// chains.
bool prerequisites_done(TechId t, const std::set<TechId>& done) {
  for (TechId p : tech_def(t).prerequisites)
    if (!done.contains(p)) return false;
  return true;
}

}  // namespace

ResearchCheck check_research_value(const json& state) {
  const json* research = member(state, "research");
  if (!research || !has_exact_keys(*research, {"completed", "current", "progress"})) return fault();

  const json& completed = (*research)["completed"];
  if (!completed.is_array()) return fault();
  std::set<TechId> done;
  for (const auto& e : completed) {
    const auto t = enum_value<TechId>(e);
    // Refuses an unknown technology and one listed twice.
    if (!t || !done.insert(*t).second) return fault();
  }
  // Waits for the full set, so the order in which the save lists technologies does not matter.
  for (TechId t : done)
    if (!prerequisites_done(t, done)) return fault();

  const json& current = (*research)["current"];
  if (!current.is_null()) {
    const auto t = enum_value<TechId>(current);
    // The current technology must be one that can_research would allow.
    if (!t || done.contains(*t) || !prerequisites_done(*t, done)) return fault();
  }

  const json& progress = (*research)["progress"];
  if (!progress.is_object()) return fault();
  for (const auto& [key, value] : progress.items())
    if (!tech_from_name(key)) return fault();
  for (TechId t : kAllTechs) {
    const json* v = member(progress, snake_name(t));
    // A missing entry counts as 0 points, which suits an unfinished technology; a completed one
    // must have its entry.
    double points = 0.0;
    if (v) {
      const auto p = f32_value(*v);
      if (!p) return fault();
      points = *p;
    }
    const double cost = static_cast<double>(tech_def(t).cost);
    if (done.contains(t)) {
      // With a cost of 40, a completed technology needs points within 0.0001 of 40, while an
      // unfinished one must stay below 39.9999, since more would already have completed it.
      if (!v || !(std::fabs(points - cost) <= 0.0001)) return fault();
    } else if (!(points >= 0.0 && points < cost - 0.0001)) {
      return fault();
    }
  }
  return ResearchCheck{std::move(done), std::nullopt};
}

}  // namespace korvan
