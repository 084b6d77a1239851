// What every HUD update reads of the game once per run before it visits its nodes: the objectives
// with the one being worked on, the grid summary and the building the object panel shows. Made afresh
// each frame; nothing of it is kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "automation/power.h"
#include "engine/model/state.h"
#include "research/objectives.h"
#include "ui/style.h"

namespace korvan::app {

struct HudSnapshot {
  std::vector<GoalStatus> goals;  // the five objectives, in table order
  std::size_t current = 0;        // index of the first objective not completed
  bool has_current = false;       // some objective is still open
  std::size_t done = 0;           // completed objectives, wherever they stand
  PowerSummary power;
  const BuildingState* focus = nullptr;  // the object panel's building

  // The objective being worked on is i.
  bool is_current(std::size_t i) const { return has_current && i == current; }
  // Objective i exists and is completed.
  bool completed(std::size_t i) const { return i < goals.size() && goals[i].completed; }
};

HudSnapshot take_snapshot(const GameState& s);
// Only the objectives' part; the grid and the focus are left empty.
HudSnapshot objective_snapshot(const GameState& s);

// A text a node should show, with the colour to give it; no colour leaves the node's colour as it is.
struct ShownText {
  std::string text;
  std::optional<ui::Color> color;
  friend bool operator==(const ShownText&, const ShownText&) = default;
};

}  // namespace korvan::app
