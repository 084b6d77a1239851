/*
 * Keeps the block ghost in two steps: one writes the cell, block and verdict into the BlockGhost
 * resource, the other reads that resource to pose the cube and tint its materials. The rules and
 * colours sit in plain functions that the two systems call with their resources.
 */
#include "voxel/block_ghost.h"

#include <cmath>

#include "render/color.h"
#include "voxel/voxel.h"
#include "voxel/voxel_aim.h"

namespace korvan::app {

void block_ghost_from(BlockGhost& ghost, const GameState& state, const Selection& selection, const AimState& aim) {
  if (selection.tool != static_cast<u8>(ToolKind::Block) || aim.block == kAllowed) {
    // The verdict is cleared along with the flag, so kAllowed in `reason` permits placing only
    // while `valid` is set too.
    ghost.active = false;
    ghost.valid = false;
    ghost.reason = kAllowed;
    return;
  }
  const VoxelCell cell = cell_in_front(aim);
  ghost.x = cell.x;
  ghost.y = cell.y;
  ghost.z = cell.z;
  ghost.active = true;
  ghost.block = selection.kind;
  ghost.reason = validate_block_placement(state, static_cast<BlockKind>(ghost.block), cell.x, cell.y, cell.z);
  ghost.valid = ghost.reason == kAllowed;
}

void update_block_ghost(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::Res<AimState> aim,
                        ecs::ResMut<BlockGhost> ghost) {
  block_ghost_from(*ghost, game->state, *selection, *aim);
}

GhostColors block_ghost_colors(bool valid, float t) {
  // Pulses between 0 and 1 about every 1.5 s; at t = 0 it is 0.5, giving the valid shell an alpha
  // of 0.35.
  const float v = 0.5f + 0.5f * std::sin(4.2f * t);
  if (valid)
    return {render::srgb(0.22f, 1.0f, 0.55f, 0.3f + 0.1f * v),
            render::linear(0.35f + 0.25f * v, 2.2f + 0.6f * v, 1.0f + 0.3f * v, 0.95f)};
  return {render::srgb(1.0f, 0.24f, 0.2f, 0.32f + 0.1f * v),
          render::linear(2.6f + 0.6f * v, 0.55f + 0.2f * v, 0.4f, 0.95f)};
}

void update_block_ghost_visual(ecs::Res<ecs::Time> time, ecs::Res<BlockGhost> ghost, ecs::Res<Mats> mats,
                               ecs::Query<ecs::Transform, ecs::Visibility, ecs::With<BlockGhostVisual>> visuals) {
  const float t = static_cast<float>(time->elapsed);
  const BlockGhost& g = *ghost;
  visuals.each([&](ecs::Transform& tf, ecs::Visibility& v) {
    // Visibility is set before the early return, otherwise an inactive ghost would stay on screen.
    show_if(v, g.active);
    if (!g.active) return;
    tf.translation = voxel_centre(g.x, g.y, g.z);
    // Breathes between 0.97 and 1.03 of full size.
    tf.scale = glm::vec3(1.0f + 0.03f * std::sin(4.0f * t));
  });
  const GhostColors c = block_ghost_colors(g.valid, t);
  // Either handle may be empty, so each is checked by itself.
  if (mats->block_ghost) mats->block_ghost->set_base_color(c.shell);
  if (mats->block_ghost_edge) mats->block_ghost_edge->set_base_color(c.edge);
}

}  // namespace korvan::app
