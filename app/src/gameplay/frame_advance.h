// Moving the simulation forward by one frame: the only place the core's clock advances.
#pragma once

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "shared/resources.h"

namespace korvan::app {

// A frame longer than this advances the game by only this much; the game then runs slower than real time.
inline constexpr float kMaxFrameStep = 0.05f;

// One frame of `frame_time` seconds: steps the core with this frame's controls, queues its events behind
// those of the frame's actions, clears the controls and counts the dig cooldown down. A frame time of 0
// or less (or not a number) does nothing at all.
void advance_frame(Game& game, Intent& intent, EngineEvents& events, DigCooldown& cooldown, float frame_time);

void advance_simulation(ecs::Res<ecs::Time> time, ecs::ResMut<Game> game, ecs::ResMut<Intent> intent,
                        ecs::ResMut<EngineEvents> events, ecs::ResMut<DigCooldown> cooldown);

}  // namespace korvan::app
