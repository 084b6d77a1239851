// Turning the core's events into what the player notices: toasts, particle bursts, camera shake,
// terrain remesh marks, the hit animations of deposits and buildings, the milestone overlays, the launch
// effect clock and the counters the self-play reports read.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "actors/actor_components.h"
#include "actors/actor_resources.h"
#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "shared/resources.h"
#include "voxel/voxel_resources.h"
#include "world/assets.h"

namespace korvan::app {

// Where the effects go: bursts through deferred commands, model roots looked up by their game id
// (null when no model carries that id, as for a building placed this very frame).
struct FeedbackScene {
  ecs::Commands& commands;
  const Meshes3d& meshes;
  const Mats& mats;
  std::function<OreVisual*(std::string_view)> ore_visual;
  std::function<BuildingVisual*(std::string_view)> building_visual;
};

// Everything one event may change. The state is read only. Without a scene only the effects that
// need one are left out.
struct FeedbackTargets {
  std::vector<ToastEvent>& toasts;
  CameraRig& rig;
  VoxelDirty& dirty;
  EventCounters& counters;
  Overlay& overlay;
  M4Overlay& m4;
  LaunchFx& launch;
  FeedbackScene* scene = nullptr;
};

// One event: counters, effects, toasts, log, in that order.
void feedback_event(const GameState& state, const EngineEvent& event, FeedbackTargets& out);

void handle_engine_events(ecs::Commands commands, ecs::ResMut<EngineEvents> events, ecs::Res<Game> game,
                          ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats, ecs::EventWriter<ToastEvent> toasts,
                          ecs::ResMut<CameraRig> rig, ecs::ResMut<VoxelDirty> dirty,
                          ecs::ResMut<EventCounters> counters, ecs::ResMut<Overlay> overlay, ecs::ResMut<M4Overlay> m4,
                          ecs::ResMut<LaunchFx> launch, ecs::Query<OreVisual> ores,
                          ecs::Query<BuildingVisual> buildings);

}  // namespace korvan::app
