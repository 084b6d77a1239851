// Turning the core's events into what the player notices: toasts, camera shake, terrain remesh marks,
// the milestone overlays, the launch effect clock and the counters the self-play reports read.
#pragma once

#include <vector>

#include "ecs/ecs.h"
#include "resources.h"
#include "scene_resources.h"
#include "visual_resources.h"

namespace korvan::app {

// Everything one event may change. The state is read only.
struct FeedbackTargets {
  std::vector<ToastEvent>& toasts;
  CameraRig& rig;
  VoxelDirty& dirty;
  EventCounters& counters;
  Overlay& overlay;
  M4Overlay& m4;
  LaunchFx& launch;
};

// Marks the chunk holding voxel column (x, z) for remeshing, and the edge-adjacent chunk when the column
// lies on a chunk border (that neighbour culls its faces against this column). Columns outside the
// world mark nothing.
void mark_voxel_dirty(VoxelDirty& dirty, i32 x, i32 z);

// One event: counters, effects, toasts, log, in that order.
void feedback_event(const GameState& state, const EngineEvent& event, FeedbackTargets& out);

void handle_engine_events(ecs::ResMut<EngineEvents> events, ecs::Res<Game> game,
                          ecs::EventWriter<ToastEvent> toasts, ecs::ResMut<CameraRig> rig,
                          ecs::ResMut<VoxelDirty> dirty, ecs::ResMut<EventCounters> counters,
                          ecs::ResMut<Overlay> overlay, ecs::ResMut<M4Overlay> m4, ecs::ResMut<LaunchFx> launch);

}  // namespace korvan::app
