// Deposits in the scene: one model per resource node of the state, kept by id and rebuilt after a load,
// and its animation. Taking ore makes the pile hop and squash; as the ore runs out the pile shrinks and
// loses crystals, and an empty deposit is hidden.
#pragma once

#include <cstdint>

#include "actors/actor_components.h"
#include "actors/deposit_model.h"
#include "ecs/ecs.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// Spawns a model, hidden for its first frame, for every node id without one; despawns the models of ids
// gone from the state. A model never follows a node that moves: only a load rebuilds them.
void sync_ore_visuals(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                      ecs::Res<WorldReset> reset, ecs::Local<u32> generation,
                      ecs::Query<ecs::Entity, const OreVisual> roots);

// Taking ore restarts the hop: 0.46 s up and down, 0.24 m high, the pile squashing by up to a tenth at the
// top. The pile shrinks with the square root of its fill and shows ceil(6 × fill) crystals; an empty one is
// hidden, scaled to 0.02, but kept until its node goes.
void update_ore_visuals(
    ecs::Res<ecs::Time> time, ecs::Res<Game> game,
    ecs::Query<ecs::Transform, ecs::Visibility, OreVisual, ecs::Opt<const ecs::Children>> roots,
    ecs::Query<const OreCrystal, ecs::Visibility, ecs::Without<OreVisual>, ecs::Without<OreMarker>> crystals,
    ecs::Query<ecs::Transform, const OreMarker, ecs::Without<OreVisual>, ecs::Without<OreCrystal>> markers);

}  // namespace korvan::app
