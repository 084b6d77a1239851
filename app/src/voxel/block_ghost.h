// The block ghost: while the block tool is in hand, the cell in front of the aimed face and the core's
// verdict on placing the selected block there (BlockGhost, for the actions, the HUD and the self-play
// driver), shown as a translucent cube, green when allowed and red when refused.
#pragma once

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "render/material.h"
#include "shared/resources.h"
#include "voxel/voxel_overlays.h"
#include "voxel/voxel_resources.h"
#include "world/assets.h"

namespace korvan::app {

// This frame's ghost from the aim of the previous frame (the aim is cast later, in Visuals). Reach is
// left to the core's verdict, so a ghost too far away is shown refused. Without the block tool or a hit,
// the ghost goes inactive and keeps its last cell and block.
void block_ghost_from(BlockGhost& ghost, const GameState& state, const Selection& selection, const AimState& aim);

// Events set.
void update_block_ghost(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::Res<AimState> aim,
                        ecs::ResMut<BlockGhost> ghost);

// The ghost's shell (sRGB) and frame (linear, above 1 where it glows) colours at time t.
struct GhostColors {
  render::float4 shell, edge;
};
GhostColors block_ghost_colors(bool valid, float t);

// Visuals set: moves and shows the ghost on its cell and recolours its two materials every frame; while
// hidden it is never valid, so the materials then carry the refusal's red.
void update_block_ghost_visual(ecs::Res<ecs::Time> time, ecs::Res<BlockGhost> ghost, ecs::Res<Mats> mats,
                               ecs::Query<ecs::Transform, ecs::Visibility, ecs::With<BlockGhostVisual>> visuals);

}  // namespace korvan::app
