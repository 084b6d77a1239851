// The frame step: one call per rendered frame advances the whole simulation.
#pragma once

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

// One frame's controls, filled by the shell's input collection or by the self-play driver.
struct FrameInput {
  float forward = 0;  // +1 forward, -1 back; the rover's throttle
  float strafe = 0;   // +1 right, -1 left; the rover's steering
  float turn = 0;     // camera turn rate factor, +1 or -1
  bool sprint = false;
  bool jump = false;      // pressed this frame; the rover's brake
  bool interact = false;  // F held without Shift
  friend bool operator==(const FrameInput&, const FrameInput&) = default;
};

inline constexpr float kCameraTurnRate = 2.15f;  // rad/s

// Advances the clock, the player or the rover, the held interaction, the machines, belts,
// research and objectives by dt seconds. A dt that is not finite or not above 0, or one that
// would push the clock past the largest float, changes nothing and reports nothing.
Events step(GameState& s, float dt, const FrameInput& input);

}  // namespace korvan
