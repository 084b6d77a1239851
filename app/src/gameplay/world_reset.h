// Clearing the shell's own transient effect state once per load in play, so nothing of the old game
// carries over into the loaded one.
#pragma once

#include "actors/actor_resources.h"
#include "actors/particles.h"
#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "shared/resources.h"

namespace korvan::app {

// Returns whether this generation was new (and the state cleared). The stage-complete overlay and the
// power watch are deliberately left as they are.
bool reset_on_new_generation(u32& seen, u32 generation, VehicleAnim& anim, LaunchFx& launch, M4Overlay& m4,
                             ResearchUi& research);

// Also removes every particle and shock ring alive when it runs, with that frame's commands.
void reset_world_visuals(ecs::Commands commands, ecs::Res<WorldReset> reset, ecs::Local<u32> seen,
                         ecs::ResMut<VehicleAnim> anim, ecs::ResMut<LaunchFx> launch, ecs::ResMut<M4Overlay> m4,
                         ecs::ResMut<ResearchUi> research, ecs::Query<ecs::Entity, ecs::With<Particle>> particles,
                         ecs::Query<ecs::Entity, ecs::With<ShockRing>> rings);

}  // namespace korvan::app
