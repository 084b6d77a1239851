// The two wire-frame cubes over the voxel grid: the aim highlight on the aimed voxel, and the block ghost
// in the cell where a block would go (moved and coloured by block_ghost.h). Spawned hidden at start-up,
// they live for the whole run; a load leaves them alone.
#pragma once

#include "ecs/ecs.h"
#include "render/material.h"
#include "render/mesh.h"
#include "voxel/voxel_resources.h"
#include "world/assets.h"

namespace korvan::app {

struct AimHighlight {};
struct BlockGhostVisual {};

// A voxel is 1/6 m; the highlight's shell is 5 mm larger, the ghost's 2.5 mm smaller.
inline constexpr float kAimShell = 0.17166667f;
inline constexpr float kAimEdgeHalf = 0.09533334f;
inline constexpr float kAimEdgeThickness = 0.016f;
inline constexpr float kGhostShell = 0.16416667f;
inline constexpr float kGhostEdgeHalf = 0.08933333f;
inline constexpr float kGhostEdgeThickness = 0.012f;

// Twelve bars under `parent` along the edges of a cube of half-width h centred on it: four along x,
// four along y, four along z, each `thickness` thick and `length` long.
void spawn_edge_frame(ecs::Commands& commands, ecs::Entity parent, const render::MeshHandle& mesh,
                      const render::MaterialHandle& material, float h, float thickness, float length);

// Start-up: the aim highlight, then the block ghost, each root followed by its shell and its frame.
void setup_voxel_overlays(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats);

// Shows the highlight on the aimed voxel while it is within reach, breathing by ±2 %.
void update_aim_visuals(ecs::Res<ecs::Time> time, ecs::Res<AimState> aim,
                        ecs::Query<ecs::Transform, ecs::Visibility, ecs::With<AimHighlight>> highlights);

// Visibility is compared before it is written, so an unchanged overlay is not marked as changed.
inline void show_if(ecs::Visibility& v, bool show) {
  const ecs::Visibility want = show ? ecs::Visibility::Visible : ecs::Visibility::Hidden;
  if (v != want) v = want;
}

}  // namespace korvan::app
