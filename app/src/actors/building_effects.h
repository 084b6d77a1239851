// A building model's own life: its pop-in when it appears, and the smoke, sparks, dust and motes a
// working building gives off, spawned as particle bursts at a steady rate per building.
#pragma once

#include <cstdint>

#include "actors/actor_components.h"
#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "world/assets.h"

namespace korvan::app {

// The root's uniform scale `age` seconds after the model appeared: 0.84 at first, swelling past 1 and
// settling at 1 from 0.45 s on.
float pop_in_scale(float age);

// The seed of one building's bursts in one frame: from its place in the game state and the frame's
// seed_t = u32(t × 1000).
std::uint32_t building_burst_seed(const BuildingState& b, std::uint32_t seed_t);

// Advances the visual's emission timers by `step` while the building's effects are on and spawns every
// burst that is due, at the model's place and turn. A long frame catches up with several bursts.
void emit_building_effects(ecs::Commands& commands, const Meshes3d& meshes, const Mats& mats, BuildingVisual& visual,
                           const BuildingState& building, bool research_current, float step, std::uint32_t seed);

}  // namespace korvan::app
