/*
 * Turns positions into frame inputs by comparing the target with the state's current position and
 * yaw. Walking is steered relative to the camera, the rover relative to its own heading.
 * follow_path and drive_toward keep their timers between calls in BotState and RoverDrive, so they
 * are meant to be called once per frame with that frame's dt. Both detect too little movement and
 * then override the normal steering for a fixed time.
 */
#include "bot/steering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvan::app {

namespace {

constexpr float kWaypointReached = 0.24f;
constexpr float kWalkSpeed = 5.5f;       // m/s, the reference for "too little progress"
constexpr float kStuckProgress = 0.35f;  // share of that speed
constexpr float kStuckAfter = 0.3f;
constexpr float kBackoffTime = 0.55f;
constexpr float kBackoffForward = 0.25f;

// The forward component toward (tx, tz), clamped; 0 when the target is under the player.
float forward_toward(const GameState& s, float tx, float tz) { return steer_toward(s, tx, tz).forward; }

}  // namespace

FrameInput steer_toward(const GameState& s, float tx, float tz) {
  const float dx = tx - s.player.x;
  const float dz = tz - s.player.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  FrameInput in;
  // Leaves the input neutral and keeps the division below away from zero.
  if (d < 1e-4f) return in;
  const float yaw = s.camera.yaw;
  const float ux = dx / d, uz = dz / d;
  // At yaw 0 forward points to -z: a target straight toward -z gives forward 1 and strafe 0, one
  // toward +x gives forward 0 and strafe 1. The clamp takes off rounding errors just beyond 1.
  in.forward = std::clamp(-std::cos(yaw) * uz - std::sin(yaw) * ux, -1.0f, 1.0f);
  in.strafe = std::clamp(ux * std::cos(yaw) - uz * std::sin(yaw), -1.0f, 1.0f);
  return in;
}

FrameInput steer_toward_slow(const GameState& s, float tx, float tz) {
  FrameInput in = steer_toward(s, tx, tz);
  in.forward *= 0.5f;
  in.strafe *= 0.5f;
  return in;
}

void set_path(BotState& bot, const GameState& s, const std::vector<GroundPoint>& points) {
  bot.path.assign(points.begin(), points.end());
  // Without this, the first progress test would measure from wherever the previous path left off.
  bot.last_pos = {s.player.x, s.player.z};
  bot.stuck_timer = 0;
  bot.backoff_timer = 0;
}

std::pair<FrameInput, bool> follow_path(BotState& bot, const GameState& s, float dt) {
  const auto distance_to = [&](const GroundPoint& p) {
    return std::hypot(p.first - s.player.x, p.second - s.player.z);
  };
  while (!bot.path.empty() && distance_to(bot.path.front()) < kWaypointReached) bot.path.pop_front();
  if (bot.path.empty()) return {FrameInput{}, true};

  const auto [tx, tz] = bot.path.front();
  // Read before last_pos is overwritten. The update also happens during a sidestep, so that the
  // first test afterwards measures one frame's movement.
  const GroundPoint prev = bot.last_pos;
  bot.last_pos = {s.player.x, s.player.z};
  FrameInput in;
  if (bot.backoff_timer > 0) {
    bot.backoff_timer -= dt;
    in.forward = kBackoffForward * forward_toward(s, tx, tz);
    in.strafe = bot.sidestep;
    in.sprint = true;
    return {in, false};
  }
  const float moved = std::hypot(s.player.x - prev.first, s.player.z - prev.second);
  // At dt = 0.02 the threshold is 5.5 * 0.02 * 0.35 = 0.0385 m. Good frames drain the timer 2.5
  // times as fast as bad ones fill it, so short snags do not add up.
  if (moved < kWalkSpeed * dt * kStuckProgress) bot.stuck_timer += dt;
  else bot.stuck_timer = std::max(0.0f, bot.stuck_timer - 2.5f * dt);
  if (bot.stuck_timer > kStuckAfter) {
    bot.stuck_timer = 0;
    bot.backoff_timer = kBackoffTime;
    // Only the sign changes and set_path leaves it alone, so sides keep alternating across paths;
    // a value of 0 would give no sidestep.
    bot.sidestep = -bot.sidestep;
    in.forward = kBackoffForward * forward_toward(s, tx, tz);
    in.strafe = bot.sidestep;
    in.sprint = true;
    return {in, false};
  }
  in = steer_toward(s, tx, tz);
  in.sprint = true;
  return {in, false};
}

bool drive_toward(const GameState& s, float tx, float tz, float radius, FrameInput& out, RoverDrive& record, float dt) {
  if (!s.vehicle) return true;
  const VehicleState& v = *s.vehicle;
  const float d = std::hypot(tx - v.x, tz - v.z);
  // Arrival is tested first and leaves the record untouched. The driving branches below never
  // write jump, so it stays as the caller passed it.
  if (d <= radius) {
    out.forward = 0;
    out.strafe = 0;
    out.jump = true;
    return std::fabs(v.speed) <= 0.3f;
  }
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  // Yaw 0 points to +z here, hence atan2(x, z). The remainder takes the short way round: a bearing
  // of -3.0 and a yaw of 3.0 give about 0.28, not -6.0.
  float e = std::remainder(std::atan2(tx - v.x, tz - v.z) - v.yaw, kTwoPi);
  if (!std::isfinite(e)) e = 0;
  // Full lock is reached at an error of about 0.45 rad.
  const float steer = std::clamp(2.2f * e, -1.0f, 1.0f);
  if (record.backoff_timer > 0) {
    record.backoff_timer -= dt;
    out.forward = -0.8f;
    out.strafe = steer;
  } else if (std::fabs(e) > 2.05f) {
    // A target more than 2.05 rad (about 117 degrees) off the nose is approached in reverse, with
    // the steering sign opposite to that of driving forward.
    out.forward = -0.7f;
    out.strafe = steer;
  } else {
    out.forward = std::fabs(e) < 0.8f ? 1.0f : 0.3f;
    out.strafe = -steer;
    // Stuck time builds up only while driving forward, and one frame at 0.35 or faster clears it.
    if (std::fabs(v.speed) < 0.35f) {
      record.stuck_timer += dt;
      if (record.stuck_timer > 0.8f) {
        record.stuck_timer = 0;
        record.backoff_timer = 1.0f;
      }
    } else {
      record.stuck_timer = 0;
    }
  }
  return false;
}

}  // namespace korvan::app
