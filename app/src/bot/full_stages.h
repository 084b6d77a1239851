// The Full scenario's steps, one group per file: survival (0–23), voxels (30–41), closing (24, 25).
// Each returns false when this frame's input must not be written.
#pragma once

#include "bot/bot_frame.h"
#include "engine/step.h"

namespace korvan::app {

bool full_survival_step(BotFrame& f, FrameInput& input);
void full_voxel_step(BotFrame& f, FrameInput& input);
void full_save_check(BotFrame& f);
void full_finish(BotFrame& f);

}  // namespace korvan::app
