// The conveyor placement ghost: while the conveyor tool is held, a translucent tile on the ground 4.3 m
// ahead of the player along the camera's view, with an arrow the way the belt would run, coloured by the
// core's verdict on laying it there. ConveyorGhost carries the target and verdict to the placement
// action, the HUD and the self-play driver as well.
#pragma once

#include "ecs/ecs.h"
#include "factory/conveyor_models.h"
#include "factory/factory_resources.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

inline constexpr float kConveyorGhostReach = 4.3f;
inline constexpr float kConveyorGhostLift = 0.055f;  // 0.02 above where a laid segment's root stands

// Events set: the target tile and the core's verdict on it. Without the conveyor tool the ghost is
// inactive and allowed, and keeps its last tile and direction.
void update_conveyor_ghost(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::ResMut<ConveyorGhost> ghost);

// Start-up: the ghost model, spawned once and hidden; it lives for the whole run.
void setup_conveyor_ghost(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats);

// Visuals set: shows the model on the target tile while the tool is held and recolours its three
// materials every frame. The materials are shared, so the edit goes through the handles in Mats.
void update_conveyor_ghost_visual(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<ConveyorGhost> ghost,
                                  ecs::Res<Mats> mats,
                                  ecs::Query<ecs::Transform, ecs::Visibility, ecs::With<ConveyorGhostVisual>> roots);

}  // namespace korvan::app
