// The automation scenario's part of BotState: the power extremes of the line, its sub-step timer, the
// moments its shots were asked for, the copy of the state saved, and its check flags.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/model/state.h"

namespace korvan::app {

struct AutomationBotFields {
  float line_peak_demand_kw = 0.0f;
  float line_min_satisfaction = 1.0f;  // over frames with a demand above 0.05 kW
  float line_min_stored_kj = 24.0f;
  float line_max_stored_kj = 24.0f;
  float step_timer = 0;                                             // since the last step of the recipe cycle
  float line_shot_at = 0, storage_shot_at = 0, reload_shot_at = 0;  // stage times of shots 11, 13, 14
  bool assembler_loaded_ok = false;
  bool press_shot_taken = false;
  bool press_ok = false;
  bool collect_ok = false;
  bool recipe_cycle_ok = false;
  std::uint8_t recipe_step = 0;  // 0..5
  bool ghost_ok = false;
  bool ghost_shot_taken = false;
  bool conveyor_selected = false;
  bool conveyor_rotated = false;
  bool line_ok = false;
  bool extra_load_ok = false;
  bool line_shot_taken = false;
  bool storage_ok = false;
  bool storage_shot_taken = false;
  std::optional<GameState> line_snapshot;  // the state just before the bot save
  bool reload_save_ok = false;
  bool reload_load_ok = false;
  bool reload_queued = false;
  bool reload_shot_taken = false;
  bool collect_checked = false;  // the collect check of the recipe stage runs once
};

}  // namespace korvan::app
