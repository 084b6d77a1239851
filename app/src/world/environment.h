// The backdrop kept alive: the ocean bobs and its glow drifts, the motes circle and bob. A pure function
// of the frame clock (not the game time), so it neither pauses with the simulation nor resets on a load.
#pragma once

#include "ecs/ecs.h"
#include "world/assets.h"
#include "world/backdrop.h"

namespace korvan::app {

void animate_environment(ecs::Res<ecs::Time> time, ecs::Res<Mats> mats,
                         ecs::Query<ecs::Transform, ecs::With<WaterPlane>, ecs::Without<Mote>> water,
                         ecs::Query<ecs::Transform, const Mote, ecs::Without<WaterPlane>> motes);

}  // namespace korvan::app
