// The five first-stage objectives and the satellite goal, judged afresh from the state.
// An objective once complete is recorded by id and stays complete.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

// One requirement line of an objective: an item gathered so far against its need.
struct GoalRequirement {
  std::string label;
  u32 have = 0;
  u32 need = 0;
  bool met = false;
  ResourceId resource = ResourceId::iron_ore;
  friend bool operator==(const GoalRequirement&, const GoalRequirement&) = default;
};

struct GoalStatus {
  std::string id;
  std::string title;
  std::string hint;
  std::vector<GoalRequirement> requirements;
  std::optional<std::string> note;
  float progress = 0;  // 0..1
  bool completed = false;
  friend bool operator==(const GoalStatus&, const GoalStatus&) = default;
};

namespace objectives {
inline constexpr double kGridReach = 18.000000001;
inline constexpr float kFuelLeftKj = 0.0001f;
inline constexpr std::string_view kSmelterOutsideGrid = "Печь построена, но находится вне радиуса энергосети (18 м).";
inline constexpr std::string_view kBuildGeneratorFirst = "Сначала постройте угольный генератор.";
}  // namespace objectives

// The five objectives in table order.
std::vector<GoalStatus> goal_statuses(const GameState& s);
// The satellite goal, never recorded.
GoalStatus cosmic_goal(const GameState& s);
// Records every objective that has just become complete and reports it.
Events check_objectives(GameState& s);

}  // namespace korvan
