// The research scenario's stage handlers: the technologies (120–128) and the cosmodrome, the launch and
// the end (129–138). Each reads this frame's power summary through `demand`.
#pragma once

#include "bot/bot_frame.h"

namespace korvan::app {

struct ResearchFrame {
  BotFrame& f;
  float demand = 0;           // kW of this frame's power summary
  bool launch_frame = false;  // the one frame of F in stage 131
};

void research_tree_stage(ResearchFrame& r);    // 120–128
void research_launch_stage(ResearchFrame& r);  // 129–138

}  // namespace korvan::app
