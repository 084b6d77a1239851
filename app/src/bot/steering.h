// Moving the player and the rover the way a player's keys would: frame inputs toward a point, along a
// path of waypoints with a sidestep when stuck, and the rover's drive toward a target.
#pragma once

#include <utility>
#include <vector>

#include "bot/bot_state.h"
#include "engine/model/state.h"
#include "engine/step.h"

namespace korvan::app {

// Forward and strafe toward (tx, tz) relative to the camera's yaw; all zero within 1e-4 m.
FrameInput steer_toward(const GameState& s, float tx, float tz);
// The same at half speed.
FrameInput steer_toward_slow(const GameState& s, float tx, float tz);

// Replaces the path and restarts the stuck watch from where the player stands.
void set_path(BotState& bot, const GameState& s, const std::vector<GroundPoint>& points);
// Sprints along the path, dropping waypoints closer than 0.24 m; done once it is empty. Too little progress
// for 0.3 s starts a 0.55 s sidestep, alternating sides.
std::pair<FrameInput, bool> follow_path(BotState& bot, const GameState& s, float dt);

// Fills the rover's throttle and steering (and the brake on arrival) toward (tx, tz); true once the rover
// is within `radius` and nearly still, or when there is no rover. Backs off for 1 s after 0.8 s stuck.
bool drive_toward(const GameState& s, float tx, float tz, float radius, FrameInput& out, RoverDrive& record, float dt);

}  // namespace korvan::app
