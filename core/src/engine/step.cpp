#include "engine/step.h"

#include <algorithm>
#include <cmath>

#include "automation/conveyors.h"
#include "automation/interaction.h"
#include "automation/machines.h"
#include "automation/rover.h"
#include "engine/walk.h"
#include "research/objectives.h"
#include "research/research.h"

namespace korvan {

Events step(GameState& s, float dt, const FrameInput& input) {
  if (!std::isfinite(dt) || !(dt > 0.0f)) return {};
  // A clock that would overflow could never be saved again: such a frame is no frame.
  const float time = s.time + dt;
  if (!std::isfinite(time)) return {};
  s.time = time;

  const float cooldown = s.interact_cooldown - dt;
  s.interact_cooldown = cooldown > 0.0f ? cooldown : 0.0f;

  if (s.vehicle && s.vehicle->occupied) {
    update_vehicle(s, input, dt);
  } else {
    // The turn is a rate factor and is not clamped; a turn so large that the yaw would stop being
    // finite leaves the camera where it is, so the state stays saveable.
    const float turn = std::isfinite(input.turn) ? input.turn : 0.0f;
    const float yaw = s.camera.yaw + turn * kCameraTurnRate * dt;
    if (std::isfinite(yaw)) s.camera.yaw = yaw;
    walk_player(s, input, dt);
  }

  Events events;
  // Held F acts whenever the cooldown has run out; the interaction sets its own cooldown.
  if (input.interact && s.interact_cooldown <= 0.0f) events = perform_interaction(s, InteractMode::Normal);
  append_events(events, tick_machines(s, dt));
  append_events(events, tick_conveyors(s, dt));
  append_events(events, tick_research(s, dt));
  append_events(events, check_objectives(s));
  return events;
}

}  // namespace korvan
