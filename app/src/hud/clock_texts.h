// The texts that tell time: the day clock and its forecast, the expedition time on the stage overlay,
// the autosave line and the frame line.
#pragma once

#include <string>

#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "hud/hud_snapshot.h"

namespace korvan::app {

// Whole seconds as "MM:SS", minutes not capped; negative and NaN count as 0.
std::string mm_ss(float seconds);

// Seconds into the 300 s day; 0 for a negative or non-finite game time.
float time_of_day(float time);

ShownText day_clock_text(float time);
ShownText day_forecast_text(float time);
ShownText overlay_stats_text(const GameState& s);
ShownText save_state_text(const SaveStatus& save);
ShownText fps_clock_text(const FrameStats& frame, float time);

}  // namespace korvan::app
