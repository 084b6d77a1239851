// The transport scenario's part of BotState: the rover's drive targets and timings, its speed and
// battery figures, the once-guards of the steps, the checks and the copy of the state saved.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bot/report_check.h"
#include "engine/model/state.h"

namespace korvan::app {

struct TransportBotFields {
  std::vector<ReportCheck> transport_checks;
  std::pair<float, float> drive_target{0.0f, 0.0f};
  float arrive_radius = 0;
  float stamp_clock = 0;  // bot clock at the start of the drive back, then at the bot save
  float out_started = 0, out_secs = 0, back_started = 0, back_secs = 0;  // game time
  float max_speed = 0, speed_sum = 0;
  std::uint32_t speed_frames = 0;  // frames moving faster than 0.2 m/s
  float battery_built = 0, battery_at_deposit = 0, battery_at_night = 0, battery_at_base = 0, battery_at_end = 0;
  float stop_time = 0;
  float load_clock = 0, time_before_load = 0, unload_shot_clock = 0;
  std::int32_t last_fps_tenths = 0;
  bool out_rescued = false, back_rescued = false;
  bool drive_shot_taken = false, night_shot_taken = false;
  bool built_checked = false, base_checked = false, cargo_checked = false, boarded_checked = false,
       day_drill_checked = false, returned_checked = false, exit_queued = false, exit_checked = false,
       save_queued = false, load_queued = false, reload_checked = false, unload_checked = false, transport_done = false;
  std::optional<GameState> transport_snapshot;
};

}  // namespace korvan::app
