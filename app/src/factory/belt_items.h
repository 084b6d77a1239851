// What moves on the belts: every segment's chevrons scroll along it in step, and every item lying on a
// belt is shown as a small spinning cube in its resource's colour, sliding along the tile with its
// progress. Item cubes are top-level entities matched to the belts by (conveyor, list index) each frame.
#pragma once

#include <cstddef>
#include <vector>

#include "ecs/ecs.h"
#include "factory/conveyor_index.h"
#include "factory/conveyor_models.h"
#include "render/ecs_components.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

inline constexpr float kItemLift = 0.16f;  // an item's centre above its segment's root
inline constexpr float kItemSize = 0.22f;

// Kept only so that the lists keep their room from frame to frame; nothing in it outlives the frame.
struct BeltScratch {
  ConveyorIndex index;
  std::vector<float> belt_y;            // per conveyor of the state: where its segment's root stands
  std::vector<std::size_t> first_item;  // per conveyor: its first item's place in `shown`
  std::vector<ecs::Entity> shown;       // per item on a belt: its cube, or null
};

// The x of a chevron pivot along its belt at elapsed time t: one pass from −0.36 to +0.36 a second, the
// four of a segment a quarter period apart.
float chevron_x(float t, std::uint64_t index);

// Items ride at the height of the segment that carries them, not of the ground under it: a belt whose
// ground is dug away keeps its items on it. Until the segment exists (the frame a tile is laid or a save
// loaded) they take the height the segment is being built at.
void update_belt_visuals(ecs::Commands commands, ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats,
                         ecs::Res<Meshes3d> meshes, ecs::Local<BeltScratch> scratch,
                         ecs::Query<const BeltChevron, ecs::Transform, ecs::Without<BeltItemVisual>> chevrons,
                         ecs::Query<ecs::Entity, const BeltItemVisual> items,
                         ecs::Query<ecs::Transform, render::MeshMaterial3d, ecs::Visibility, ecs::With<BeltItemVisual>,
                                    ecs::Without<BeltChevron>>
                             item_looks,
                         ecs::Query<const ConveyorVisual, const ecs::Transform> segments);

}  // namespace korvan::app
