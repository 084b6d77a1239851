// One segment model per conveyor tile of the state, matched by id, tile and direction: a tile that is
// laid gets its segment, one that goes loses it, and a changed one is rebuilt. A load rebuilds them all.
#pragma once

#include <cstdint>
#include <vector>

#include "ecs/ecs.h"
#include "factory/conveyor_index.h"
#include "factory/conveyor_models.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

struct ConveyorSyncMemory {
  u32 generation = 0;  // the WorldReset generation last seen; start-up's is 0 too
  ConveyorIndex index;
  std::vector<bool> shown;  // per conveyor of the state: a segment matches it
};

// The root stands at the ground under the tile centre at the moment it is spawned and never moves.
void sync_conveyors(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<WorldReset> reset, ecs::Res<Mats> mats,
                    ecs::Res<Meshes3d> meshes, ecs::Local<ConveyorSyncMemory> memory,
                    ecs::Query<ecs::Entity, const ConveyorVisual> segments);

}  // namespace korvan::app
