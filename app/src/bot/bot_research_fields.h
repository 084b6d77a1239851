// The research scenario's part of BotState: its checks, its measurements and the once-flags and clock
// marks of its stages. Everything starts zero, empty, none or false.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bot/report_check.h"
#include "engine/model/state.h"

namespace korvan::app {

// Once-flags and remembered bot-clock values, named for the stage that sets them.
struct ResearchMarks {
  bool telemetry_started = false;  // 122
  float telemetry_start_clock = 0;
  float rate_base_clock = 0, rate_base_progress = 0;                 // 122 for Telemetry, 125 for Cosmonautics
  bool telemetry_rate_checked = false, progress_shot_taken = false;  // 123
  float progress_shot_clock = 0;
  bool cosmonautics_picked = false, cosmonautics_started = false;            // 125
  bool cosmonautics_rate_checked = false;                                    // 126
  bool pause_queued = false, pause_checked = false, resume_checked = false;  // 127
  float pause_clock = 0, resume_clock = 0;
  bool mid_saved = false, mid_load_checked = false, after_load_rate_checked = false;  // 128
  float mid_save_clock = 0, load_check_clock = 0, load_check_progress = 0;
  float view_clock = 0;                                 // 129, 130
  bool launch_seen = false, launch_shot_taken = false;  // 131
  float launch_shot_clock = 0;
  bool launch_done = false;                                   // 132
  bool flight_shot_tried = false, flight_shot_taken = false;  // 133
  bool dismiss_queued = false;                                // 134
  float reload_clock = 0;                                     // 135, 136
  bool orbit_prompt_checked = false;                          // 137
  bool final_done = false;                                    // 138
};

struct ResearchBotFields {
  std::vector<ReportCheck> research_checks;
  std::vector<float> smelt_times;  // game time of each smelting counted
  std::uint32_t smelt_seen = 0;
  std::pair<float, float> cosmodrome_spot{0.0f, 0.0f};
  std::uint64_t view_candidate = 0;
  std::optional<std::pair<float, float>> view_point;
  float telemetry_rate = 0, cosmonautics_rate = 0;
  float peak_demand_kw = 0, min_satisfaction = 0, battery_min_kj = 0, battery_max_kj = 0, peak_supply_kw = 0;
  float pause_request_progress = 0, pause_progress = 0, pause_rate = 0, pause_demand_kw = 0, resume_progress = 0;
  float mid_save_progress = 0;
  float launch_f_time = 0, launch_time = 0, overlay_visible_time = 0;
  std::optional<GameState> mid_snapshot, launch_snapshot;
  std::uint32_t base_satellite_launched = 0, base_m4_completed = 0;
  // Stages whose limit ran out with an error, and the overall limit: the check such a stage would have
  // recorded is missing, so the run cannot pass however many others did.
  std::uint32_t research_timeouts = 0;
  ResearchMarks research_marks;
};

}  // namespace korvan::app
