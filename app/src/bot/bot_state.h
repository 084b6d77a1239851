// The self-play driver's script state, inserted at start-up and never reset. The driver owns its contents:
// the shared bookkeeping every scenario uses (clock, stage machine, log, screenshot pipeline, frame-rate
// samples, path following) and each scenario's own progress.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bot/bot_automation_fields.h"
#include "bot/bot_research_fields.h"
#include "bot/bot_transport_fields.h"
#include "engine/model/ids.h"
#include "shared/voxel_cell.h"

namespace korvan::app {

// A point on the ground plane, x and z in metres.
using GroundPoint = std::pair<float, float>;

inline constexpr std::uint32_t kBotFinished = 99;

// A screenshot asked for but not yet handed to the ScreenshotQueue.
struct PendingShot {
  std::string path;
  float delay = 0;  // seconds until it is handed over
  friend bool operator==(const PendingShot&, const PendingShot&) = default;
};

// A handed-over screenshot whose file is still being checked on disk.
struct ShotVerify {
  std::string path;
  float age = 0;  // seconds since it was handed over
  std::uint32_t retries = 0;
  friend bool operator==(const ShotVerify&, const ShotVerify&) = default;
};

// The rover's own unsticking timers, used only by drive_toward.
struct RoverDrive {
  float stuck_timer = 0;
  float backoff_timer = 0;
};

// The research, automation and transport scenarios keep their own fields in the three bases.
struct BotState : ResearchBotFields, AutomationBotFields, TransportBotFields {
  // Shared bookkeeping.
  float clock = 0;  // bot seconds: the sum of the clamped frame times
  std::uint32_t stage = 0;
  float stage_timer = 0;  // exactly 0 on the first frame of a stage
  std::vector<std::string> log;
  std::vector<PendingShot> pending_shots;
  std::vector<std::string> requested_shots;  // handed over, no duplicates, in order
  std::vector<ShotVerify> verifying_shots;
  std::vector<std::string> failed_shots;  // given up after three retries
  std::vector<float> fps_samples;
  float fps_timer = 0;
  std::deque<GroundPoint> path;  // waypoints, front first
  GroundPoint last_pos{0.0f, 0.0f};
  float stuck_timer = 0;
  float backoff_timer = 0;
  float sidestep = 1.0f;
  bool report_written = false;
  RoverDrive rover;

  // The full first-stage scenario.
  std::uint64_t gather_index = 0;
  std::optional<GroundPoint> generator_site, smelter_site;
  bool overlay_seen = false, overlay_dismissed = false, finished = false;
  std::optional<bool> save_load_ok;
  std::optional<VoxelCell> dig_cell, dirt_cell, stone_cell, stone_dig_cell;
  std::optional<float> dirt_confirm_at;
  std::uint64_t aim_attempt = 0, stone_stand = 0, loaded_edit_count = 0;
  float dig_surface = 0, stone_top = 0;
  std::uint32_t soil_before_dig = 0, soil_after_dig = 0, stone_before_dig = 0;
  std::uint8_t dug_block = 255;  // a BlockKind code; 255 none
  std::optional<ResourceId> dig_drop;
  bool dig_ok = false, dig_checked = false, dirt_selected = false, dirt_ok = false, stone_ok = false,
       stone_dig_ok = false, stone_dig_checked = false, edits_persisted = false, save_load_checked = false,
       voxel_done = false;
};

// Stage 0, empty lists, zero timers, no sites or cells, every flag false; the automation scenario's power
// extremes at their own starting values.
inline BotState default_bot_state() { return BotState{}; }

}  // namespace korvan::app
