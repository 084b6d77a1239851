// The building placement ghost: while a building is in hand, a translucent model of that kind floats
// where it would be placed, bobbing and breathing, green where the core would take it and red where not.
// Where it stands and whether it may be placed is the shell's GhostInfo; this only shows it.
#pragma once

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// On each of the seven ghost roots: the BuildingType code of the model below it.
struct GhostVisual {
  u8 kind = 0;
};

// The ghost material's colour at elapsed time t (s), as sRGB with alpha.
glm::vec4 ghost_color(bool valid, float t);

// Start-up: the seven ghost models, one per kind in kind order, all hidden.
void setup_ghost(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats);

// The parts of the ghost of `kind` below the spawner's parent.
void spawn_ghost_model(ecs::ChildSpawner& children, const Meshes3d& meshes, const Mats& mats, u8 kind);

// Shows the model GhostInfo names (none while no building is in hand), stands it on the ground at the
// ghost's point and recolours the one material all ghosts share.
void update_ghost_visual(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<GhostInfo> ghost, ecs::Res<Mats> mats,
                         ecs::Query<const GhostVisual, ecs::Transform, ecs::Visibility> roots);

}  // namespace korvan::app
