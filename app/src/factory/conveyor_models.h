// The conveyor segment model and the conveyor placement ghost's model, with the components that mark
// their parts. Both are laid out with the belt along local X and the goods travelling towards +X; a turn
// about +Y by the direction's yaw points them the way the tile runs.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "world/assets.h"

namespace korvan::app {

// On a segment's root: the identity of the conveyor the segment was built for.
struct ConveyorVisual {
  std::string id;
  i32 tx = 0, tz = 0;
  Dir dir = Dir::north;
};

// On each of a segment's four chevron pivots.
struct BeltChevron {
  std::string conveyor;
  std::uint64_t index = 0;  // its place in the scroll cycle, 0 to 3
};

// On each belt item cube: the item at `index` of the conveyor's item list, whichever item that is now.
struct BeltItemVisual {
  std::string conveyor;
  std::uint64_t index = 0;
};

// On the conveyor ghost's root.
struct ConveyorGhostVisual {};

inline constexpr float kSegmentLift = 0.035f;  // a segment's root above the ground at its tile centre
inline constexpr float kChevronLift = 0.075f;  // the chevrons above the root

// Where a segment's root stands when it is built for the conveyor: the tile centre, kSegmentLift above the
// ground there as it is at that moment.
glm::vec3 segment_origin(const GameState& state, const ConveyorState& conveyor);

// The turn about +Y that takes local +X onto the direction's step: north π/2, east 0, south −π/2, west −π.
float dir_yaw(Dir dir);

// The five belt parts and the four chevron pivots (two arms each) under a segment's root.
void spawn_conveyor_segment(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats,
                            const ConveyorState& conveyor);

// The ghost's eleven parts: plate, chevron, arrow on its post, corner studs.
void spawn_conveyor_ghost_model(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats);

}  // namespace korvan::app
