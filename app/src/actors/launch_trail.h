// The exhaust under the climbing rocket: for 2.4 s after a launch, a puff of flame and one of smoke every
// 0.075 s of frame time, at the height the rocket's base has reached.
#pragma once

#include "ecs/ecs.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

inline constexpr float kLaunchClimb = 2.4f;      // s the rocket climbs, and the trail lasts
inline constexpr float kTrailInterval = 0.075f;  // s of frame time per emission

// The height of the rocket's base over a cosmodrome whose ground is `ground`, `timer` s after the launch:
// from the pad up 7.5 m, easing out as it goes.
float rocket_base_height(float ground, float timer);

// `credit` holds the frame time not yet emitted; it stays 0 while no launch is being shown.
void fx_launch_trail(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<LaunchFx> launch, ecs::Commands commands,
                     ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats, ecs::Local<float> credit);

}  // namespace korvan::app
