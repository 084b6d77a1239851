// Deposits in the scene: one model per resource node of the state, kept by id and rebuilt after a load,
// and its animation. Taking ore makes the pile hop and squash; as the ore runs out the pile shrinks and
// loses crystals, and an empty deposit is hidden.
#pragma once

#include <cstdint>

#include "ecs/ecs.h"
#include "shared/assets.h"
#include "shared/resources.h"
#include "shared/visual_components.h"
#include "visuals/deposit_model.h"

namespace korvan::app {

inline constexpr float kOreHopTime = 0.46f;    // s, up and down
inline constexpr float kOreHopHeight = 0.24f;  // m

// The pile's lift at `hit_timer` seconds after ore was taken.
float ore_hop(float hit_timer);
// The pile's uniform scale for the node's fill and the current hop; 0.02 once it is empty.
float ore_scale(const ResourceNodeState& node, float hop);
// How many crystals an amount of ore left shows: ceil(6 × fill) within 1 to 6, none when empty.
std::uint64_t ore_crystals_shown(const ResourceNodeState& node);

// Spawns a model, hidden for its first frame, for every node id without one; despawns the models of ids
// gone from the state. A model never follows a node that moves: only a load rebuilds them.
void sync_ore_visuals(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                      ecs::Res<WorldReset> reset, ecs::Local<u32> generation,
                      ecs::Query<ecs::Entity, const OreVisual> roots);

void update_ore_visuals(ecs::Res<ecs::Time> time, ecs::Res<Game> game,
                        ecs::Query<ecs::Transform, ecs::Visibility, OreVisual, ecs::Opt<const ecs::Children>> roots,
                        ecs::Query<const OreCrystal, ecs::Visibility, ecs::Without<OreVisual>, ecs::Without<OreMarker>>
                            crystals,
                        ecs::Query<ecs::Transform, const OreMarker, ecs::Without<OreVisual>, ecs::Without<OreCrystal>>
                            markers);

}  // namespace korvan::app
