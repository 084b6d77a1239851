// The actions that save and load the game, close the overlays and drive the technology tree.
#pragma once

#include <cstdint>
#include <string>

#include "gameplay/actions.h"

namespace korvan::app {

// "HH:MM:SS" of the wall clock, shown three hours ahead of UTC; a clock before 1970 reads 03:00:00.
std::string save_clock_text(std::int64_t unix_seconds);
// "MM:SS" of a game time in seconds; minutes do not wrap.
std::string game_time_text(float seconds);

void save_to(ActionContext& ctx, bool bot);
void load_from(ActionContext& ctx, bool bot);
void dismiss_overlay(ActionContext& ctx);
void dismiss_m4_overlay(ActionContext& ctx);
void toggle_research(ActionContext& ctx);
void move_tech_cursor(ActionContext& ctx, std::int32_t delta);
void confirm_research(ActionContext& ctx);
void pick_tech(ActionContext& ctx, std::uint64_t index);

}  // namespace korvan::app
