/*
 * Runs one frame of the scenario: the stage number picks the step, the step fills a local input,
 * and only afterwards is the intent written and the stage timer advanced.
 */
#include "bot/full_scenario.h"

#include "bot/full_stages.h"
#include "voxel/voxel.h"

namespace korvan::app {

// A stage change restarts the timer at 0. Otherwise it grows by at least 1e-5, so it leaves 0 even
// when dt is 0.
void advance_stage_timer(BotState& bot, std::uint32_t stage_before, float dt) {
  if (bot.stage == stage_before) bot.stage_timer += std::max(dt, 1e-5f);
  else bot.stage_timer = 0;
}

bool full_scenario_step(BotFrame& f, FrameInput& input) {
  const std::uint32_t stage = f.bot.stage;
  if (stage <= kFullTakeIngot) return full_survival_step(f, input);
  if (stage >= kFullWalkToAimStand && stage <= kFullCheckStoneDig) {
    full_voxel_step(f, input);
    return true;
  }
  if (stage == kFullSaveCheck) full_save_check(f);
  else if (stage == kFullReport) full_finish(f);
  return true;
}

void full_scenario_frame(BotFrame& f) {
  const std::uint32_t before = f.bot.stage;
  FrameInput input;
  const bool write = full_scenario_step(f, input);
  if (write && f.bot.stage != kBotFinished) f.intent.frame = input;
  advance_stage_timer(f.bot, before, f.dt);
}

std::tuple<float, float, float> voxel_centre(const VoxelCell& c) {
  // Indices may be negative: x = 30 gives 30.5 / 6 = 5.0833 and z = -1 gives -0.5 / 6 = -0.0833.
  const auto [x, y, z] = c;
  return {(static_cast<float>(x) + 0.5f) / 6.0f, (static_cast<float>(y) + 0.5f) / 6.0f,
          (static_cast<float>(z) + 0.5f) / 6.0f};
}

float column_height(const GameState& s, const VoxelCell& c) {
  const auto [cx, cy, cz] = voxel_centre(c);
  (void)cy;
  return ground_height(s, cx, cz);
}

}  // namespace korvan::app
