/*
 * Moves the player on foot and turns the clock into a time of day and a light level. walk_player
 * converts input to a world direction, asks is_walkable about each axis in turn, then settles the
 * height against the ground under the new position. The grounded flag and vertical speed in
 * PlayerState carry a jump from frame to frame. clock_text and daylight depend on the time alone
 * and share the same day length.
 */
#include "engine/walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "content/content.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr double kVoxelD = static_cast<double>(kVoxelSize);

float finite_clamped(float v) {
  // Infinite input counts as no input, not as full deflection.
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, -1.0f, 1.0f);
}

// Highest solid voxel row of the column under (x, z), the column addressed in double precision.
std::optional<i32> top_solid_row_at(const GameState& s, double x, double z) {
  // floor, not truncation: x = -0.1 belongs to column -1, while a plain cast would put it in
  // column 0.
  const double fx = std::floor(x / kVoxelD), fz = std::floor(z / kVoxelD);
  // Checked while still double, so the casts below stay within i32.
  if (fx < kGridMinXZ || fx > kGridMaxXZ || fz < kGridMinXZ || fz > kGridMaxXZ) return std::nullopt;
  return top_solid_row(s, static_cast<i32>(fx), static_cast<i32>(fz));
}

double widened(float v) { return static_cast<double>(v); }

}  // namespace

bool is_walkable(const GameState& s, float xf, float zf, float yf, bool grounded) {
  // NaN would pass the radius test below, since comparisons with it are false.
  if (!std::isfinite(xf) || !std::isfinite(zf)) return false;
  const double x = xf, z = zf, y = yf;
  if (std::hypot(x, z) > widened(kWorldRadius)) return false;

  const std::optional<i32> top = top_solid_row_at(s, x, z);
  if (!top) return false;
  // The + 1 gives the upper face of the row: a top row of 3 means ground at 4 voxel heights.
  const double g = static_cast<double>(*top + 1) * kVoxelD;
  if (g < widened(kMinGround)) return false;
  // Only climbing is limited. From y = 2, a grounded player reaches ground up to 3.05 and an
  // airborne one up to 2.2; a drop of any depth passes.
  if (grounded ? g - y > widened(kStepUpGrounded) : g > y + widened(kStepUpAirborne)) return false;

  for (const ResourceNodeState& n : s.nodes) {
    // Exhausted nodes stay in the list but no longer block the way.
    if (n.remaining == 0) continue;
    const double clearance = widened(n.radius) * widened(kNodeClearanceFactor) + widened(kPlayerRadius);
    if (std::hypot(x - widened(n.x), z - widened(n.z)) < clearance) return false;
  }
  for (const BuildingState& b : s.buildings) {
    const double clearance = widened(building_def(b.kind).footprint) + widened(kPlayerRadius);
    if (std::hypot(x - widened(b.x), z - widened(b.z)) < clearance) return false;
  }
  if (s.vehicle && !s.vehicle->occupied) {
    const double clearance = widened(kRoverClearance) + widened(kPlayerRadius);
    if (std::hypot(x - widened(s.vehicle->x), z - widened(s.vehicle->z)) < clearance) return false;
  }
  return true;
}

void walk_player(GameState& s, const FrameInput& input, float dt) {
  PlayerState& p = s.player;
  const double f = finite_clamped(input.forward), st = finite_clamped(input.strafe);
  const double yaw = s.camera.yaw;
  // At yaw 0, forward input gives (0, -1) and right strafe gives (1, 0).
  double dx = std::cos(yaw) * st - std::sin(yaw) * f;
  double dz = -std::sin(yaw) * st - std::cos(yaw) * f;
  const double length = std::hypot(dx, dz);
  if (length > 0.001) {
    // Only longer vectors are shortened: a diagonal of 1.41 is no faster than a straight walk, and
    // half input keeps half speed.
    if (length > 1.0) {
      dx /= length;
      dz /= length;
    }
    const double v = widened(input.sprint ? kSprintSpeed : kWalkSpeed);
    const double step_time = dt;
    // One axis after the other, so a blocked move slides along the free axis.
    const float nx = p.x + static_cast<float>(dx * v * step_time);
    if (is_walkable(s, nx, p.z, p.y, p.grounded)) p.x = nx;
    const float nz = p.z + static_cast<float>(dz * v * step_time);
    if (is_walkable(s, p.x, nz, p.y, p.grounded)) p.z = nz;
    // Follows the requested direction, so the player turns even when both axes are blocked.
    p.facing = static_cast<float>(std::atan2(dx, dz));
  }

  const float g = ground_height(s, p.x, p.z);
  float speed;
  if (p.grounded && input.jump) {
    p.grounded = false;
    speed = kJumpSpeed;
  } else if (p.grounded) {
    // A grounded player is set on the ground each frame, so stepping off a ledge lowers them at
    // once without a fall.
    p.y = g;
    p.vy = 0.0f;
    return;
  } else {
    speed = p.vy;
  }
  // Speed changes before position. A jump with dt = 0.1 gives 6.5 - 1.85 = 4.65 and a rise of
  // 0.465.
  p.vy = speed - kGravity * dt;
  p.y = p.y + p.vy * dt;
  // A fall of any length ends on the ground (an overlong frame makes y run to -inf, never NaN).
  if (!(p.y > g)) {
    p.y = g;
    p.vy = 0.0f;
    p.grounded = true;
  }
}

std::string clock_text(float time) {
  std::int64_t minutes = 360;
  if (std::isfinite(time)) {
    // Time 0 gives minute 360, or 06:00, and 150 s gives 1080, or 18:00.
    const float m = std::fmod(time, kDaySeconds) / kDaySeconds * 1440.0f + 360.0f;
    if (m >= 9.2233720e18f) minutes = INT64_MAX;
    else if (m <= -9.2233720e18f) minutes = INT64_MIN;
    else minutes = static_cast<std::int64_t>(m);
    minutes %= 1440;
    // Negative times keep their sign through fmod and %: -150 s gives -360, which becomes 1080.
    if (minutes < 0) minutes += 1440;
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

float daylight(float time) {
  if (!std::isfinite(time) || time < 0.0f) return 1.0f;
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float s = std::fmod(time, kDaySeconds);
  // Dusk runs from 195 to 210 s, night lasts until 255 s, and dawn reaches 1 at 300 s, where the
  // next day starts. At 202.5 s the light is 0.5.
  if (s < 195.0f) return 1.0f;
  if (s < 210.0f) return 1.0f - smooth(std::clamp((s - 195.0f) / 15.0f, 0.0f, 1.0f));
  if (s < 255.0f) return 0.0f;
  return smooth(std::clamp((s - 255.0f) / 45.0f, 0.0f, 1.0f));
}

}  // namespace korvan
