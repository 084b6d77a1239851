// The object panel's content: which building it shows, that building's progress and information rows,
// and the texts of its name, state, progress and hint lines. The texts and the bars share these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/model/state.h"
#include "hud/hud_snapshot.h"
#include "ui/style.h"

namespace korvan::app {

// The building F would act on; otherwise (a deposit, the rover, nothing, or a target that names no
// building) the first smelter; none when there is no smelter either.
const BuildingState* focus_building(const GameState& s);

// Whether the building has a running process to show: a smelter with a recipe, an assembler with one, an
// auto-miner with a vein, a lab while something is researched, any cosmodrome.
bool shows_progress(const GameState& s, const BuildingState& b);
// That process's progress, 0..1; 0 for buildings without one.
float building_progress(const GameState& s, const BuildingState& b);

// One information line: the label on the left, the value on the right in its colour.
struct ObjectRow {
  std::string value;
  std::string_view label;
  ui::Color color;
  friend bool operator==(const ObjectRow&, const ObjectRow&) = default;
};
// One to four rows, by the building's kind.
std::vector<ObjectRow> object_rows(const GameState& s, const BuildingState& b);

ShownText object_name_text(const BuildingState* focus);
ShownText object_state_text(const GameState& s, const BuildingState* focus);
ShownText object_progress_text(const GameState& s, const BuildingState* focus);
ShownText object_hint_text(const BuildingState* focus);

}  // namespace korvan::app
