#include "gameplay/frame_advance.h"

#include <algorithm>

#include "engine/step.h"

namespace korvan::app {

void advance_frame(Game& game, Intent& intent, EngineEvents& events, DigCooldown& cooldown, float frame_time) {
  // max(0, NaN) must not let a NaN through: compare so that NaN lands on 0.
  const float dt = std::min(kMaxFrameStep, frame_time > 0.0f ? frame_time : 0.0f);
  if (!(dt > 0.0f)) return;
  append_events(events.events, step(game.state, dt, intent.frame));
  intent.frame = FrameInput{};
  cooldown.seconds = std::max(0.0f, cooldown.seconds - dt);
}

void advance_simulation(ecs::Res<ecs::Time> time, ecs::ResMut<Game> game, ecs::ResMut<Intent> intent,
                        ecs::ResMut<EngineEvents> events, ecs::ResMut<DigCooldown> cooldown) {
  advance_frame(*game, *intent, *events, *cooldown, time->delta);
}

}  // namespace korvan::app
