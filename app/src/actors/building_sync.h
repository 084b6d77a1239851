// Keeps exactly one model per game building: a root named "Building:{id}" with a BuildingVisual, at the
// building's place and turn on the ground, and the model's parts below it. Models are only made and
// removed here; everything that moves on them is the animation's.
#pragma once

#include <vector>

#include "actors/actor_components.h"
#include "ecs/ecs.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// Below this a position difference still counts as the same place (m).
inline constexpr float kSamePlace = 0.01f;

// Whether a model still shows this building: the same id, kind and place. The turn is not compared, so
// a building that only turns keeps its model.
bool shows(const BuildingVisual& visual, const BuildingState& building);

// The root's BuildingVisual for a building about to get a model.
BuildingVisual building_visual_for(const GameState& state, const BuildingState& building);

// Once per frame. After a load (a new WorldReset generation) it removes every model and spawns none; the
// next frame then builds one for every building of the loaded state.
void sync_buildings(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                    ecs::Res<WorldReset> reset, ecs::Local<u32> seen_generation,
                    ecs::Local<std::vector<const BuildingVisual*>> scratch,
                    ecs::Query<ecs::Entity, const BuildingVisual> visuals);

}  // namespace korvan::app
