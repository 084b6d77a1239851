// Applying the queued player actions to the game, one after another, in queue order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/ecs.h"
#include "factory/factory_resources.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"
#include "gameplay/refusal_texts.h"
#include "shared/resources.h"
#include "voxel/voxel.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

// Everything one frame's actions may read or change. Toasts are collected here and sent by the system.
struct ActionContext {
  Game& game;
  Intent& intent;
  Selection& selection;
  EngineEvents& events;
  const Mode& mode;
  Overlay& overlay;
  SaveStatus& save;
  WorldReset& reset;
  LastLoaded& last_loaded;
  ResearchUi& research;
  M4Overlay& m4;
  DigCooldown& dig;
  const AimState& aim;
  const ConveyorGhost& conveyor_ghost;
  std::function<std::int64_t()> now;  // wall-clock seconds since 1970
  std::vector<ToastEvent> toasts;
};

inline constexpr float kPlaceAhead = 4.3f;
inline constexpr float kDigPause = 0.15f;   // after a dig
inline constexpr float kDigRefusal = 0.3f;  // after a refusal or with nothing aimed

// The building tool's spot: 4.3 m ahead of the player along the camera's view, tile-centred for the
// kinds that sit on the tile grid.
struct PlaceSpot {
  float x, z, yaw;
};
PlaceSpot building_spot(const GameState& s, BuildingType kind);

// The conveyor direction a freshly picked conveyor tool takes from the camera yaw.
Dir conveyor_dir_for_yaw(float yaw);

// Takes the whole queue and applies it.
void apply_queued_actions(ActionContext& ctx);

// Applies one action (the save, load and panel actions go to save_actions.h).
void apply_action(ActionContext& ctx, const GameAction& action);

void apply_actions(ecs::ResMut<Game> game, ecs::ResMut<Intent> intent, ecs::ResMut<Selection> selection,
                   ecs::ResMut<EngineEvents> events, ecs::Res<Mode> mode, ecs::ResMut<Overlay> overlay,
                   ecs::ResMut<SaveStatus> save, ecs::ResMut<WorldReset> reset, ecs::ResMut<LastLoaded> last_loaded,
                   ecs::ResMut<ResearchUi> research, ecs::ResMut<M4Overlay> m4, ecs::ResMut<DigCooldown> dig,
                   ecs::Res<AimState> aim, ecs::Res<ConveyorGhost> conveyor_ghost, ecs::EventWriter<ToastEvent> toasts);

}  // namespace korvan::app
