// Walking and jumping on foot, the walkability test, and the day clock.
#pragma once

#include <string>

#include "engine/model/state.h"
#include "engine/step.h"

namespace korvan {

inline constexpr float kWalkSpeed = 4.9f;
inline constexpr float kSprintSpeed = 7.7f;
inline constexpr float kJumpSpeed = 6.5f;
inline constexpr float kGravity = 18.5f;
inline constexpr float kWorldRadius = 39.5f;
inline constexpr float kMinGround = 0.3f;  // lower ground is water
inline constexpr float kStepUpGrounded = 1.05f;
inline constexpr float kStepUpAirborne = 0.2f;
inline constexpr float kPlayerRadius = 0.42f;
inline constexpr float kNodeClearanceFactor = 0.88f;
inline constexpr float kRoverClearance = 0.6f;
inline constexpr float kDaySeconds = 300.0f;

// One step of the player on foot: x then z (sliding along obstacles), then the vertical motion.
void walk_player(GameState& s, const FrameInput& input, float dt);

// Whether the body may stand at (x, z) coming from feet height y.
bool is_walkable(const GameState& s, float x, float z, float y, bool grounded);

// "HH:MM"; a day begins at 06:00.
std::string clock_text(float time);
// 1 by day, 0 by night, smooth at dusk and dawn.
float daylight(float time);

}  // namespace korvan
