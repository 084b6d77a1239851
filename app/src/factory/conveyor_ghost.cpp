/*
 * Aims, judges and draws the conveyor preview. update_conveyor_ghost works out the target tile and
 * the verdict and stores them in ConveyorGhost; update_conveyor_ghost_visual only reads that
 * resource, so it must run afterwards to show the current target. The model it moves is the root
 * spawned by setup_conveyor_ghost.
 */
#include "factory/conveyor_ghost.h"

#include <cmath>

#include "actors/turns.h"
#include "automation/conveyors.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// Handles that aren't set are skipped.
void recolour(const render::MaterialHandle& material, render::float4 color) {
  if (material) material->set_base_color(color);
}

}  // namespace

void update_conveyor_ghost(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::ResMut<ConveyorGhost> ghost) {
  if (selection->tool != static_cast<u8>(ToolKind::Conveyor)) {
    ghost->active = false;
    ghost->valid = false;
    ghost->reason = kAllowed;
    return;
  }
  const GameState& s = game->state;
  const float yaw = s.camera.yaw;
  // At yaw 0 the view runs along −z: a player at x = 10, z = 10 aims at z = 5.7 before the
  // position is reduced to a tile.
  ghost->x = floor_to_tile(s.player.x - std::sin(yaw) * kConveyorGhostReach);
  ghost->z = floor_to_tile(s.player.z - std::cos(yaw) * kConveyorGhostReach);
  ghost->active = true;
  ghost->dir = selection->conveyor_dir;
  // An empty result means the tile is allowed; otherwise it holds the refusal code. valid is
  // derived from reason, so the two can't disagree.
  const auto refusal = validate_conveyor_placement(s, ghost->x, ghost->z, ghost->dir);
  ghost->reason = refusal ? static_cast<u8>(*refusal) : kAllowed;
  ghost->valid = ghost->reason == kAllowed;
}

void setup_conveyor_ghost(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats) {
  commands.spawn(ecs::Name{"ConveyorGhostVisual"}, ConveyorGhostVisual{}, ecs::Transform{}, ecs::Visibility::Hidden)
      .with_children([&](ecs::ChildSpawner& parts) { spawn_conveyor_ghost_model(parts, *meshes, *mats); });
}

void update_conveyor_ghost_visual(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<ConveyorGhost> ghost,
                                  ecs::Res<Mats> mats,
                                  ecs::Query<ecs::Transform, ecs::Visibility, ecs::With<ConveyorGhostVisual>> roots) {
  // Half a tile is added to reach the centre, where the ground height is sampled and the model is
  // placed.
  const float cx = static_cast<float>(ghost->x) + 0.5f, cz = static_cast<float>(ghost->z) + 0.5f;
  const float h = ground_height(game->state, cx, cz);
  roots.each([&](ecs::Transform& t, ecs::Visibility& v) {
    if (!ghost->active) {
      if (v != ecs::Visibility::Hidden) v = ecs::Visibility::Hidden;
      return;
    }
    if (v != ecs::Visibility::Visible) v = ecs::Visibility::Visible;
    t = ecs::Transform{{cx, h + kConveyorGhostLift, cz}, turn_y(dir_yaw(ghost->dir))};
  });

  // The plate's opacity and the allowed arrow's green breathe; the studs hold still.
  const float p = 0.5f * std::sin(4.0f * static_cast<float>(time->elapsed)) + 0.5f;
  // p swings between 0 and 1 about every 1.57 s (2π / 4), so the plate's alpha runs from 0.42 to
  // 0.52 when allowed and from 0.46 to 0.56 when refused. This also runs while the ghost is
  // hidden.
  if (ghost->valid) {
    recolour(mats->conveyor_ghost, render::srgb(0.25f, 1.0f, 0.6f, 0.42f + 0.1f * p));
    recolour(mats->conveyor_ghost_arrow, render::linear(2.8f, 1.35f + 0.4f * p, 0.55f, 1.0f));
    recolour(mats->conveyor_ghost_edge, render::linear(0.45f, 2.2f, 1.1f, 1.0f));
  } else {
    recolour(mats->conveyor_ghost, render::srgb(1.0f, 0.25f, 0.2f, 0.46f + 0.1f * p));
    recolour(mats->conveyor_ghost_arrow, render::linear(3.2f, 0.55f, 0.4f, 1.0f));
    recolour(mats->conveyor_ghost_edge, render::linear(2.8f, 0.6f, 0.45f, 1.0f));
  }
}

}  // namespace korvan::app
