// Turning the keyboard and the mouse into this frame's controls, queued actions and camera moves.
#pragma once

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"
#include "shared/resources.h"
#include "window/input.h"

namespace korvan::app {

inline constexpr float kWheelLineZoom = 0.8f;  // metres per wheel line
inline constexpr float kOrbitYawPerPixel = -0.0045f;
inline constexpr float kOrbitPitchPerPixel = 0.0025f;
inline constexpr float kMinPitch = 0.12f, kMaxPitch = 1.05f;
inline constexpr float kMinDistance = 6.2f, kMaxDistance = 15.5f;

struct PanelState {
  const Selection& selection;
  const Overlay& overlay;
  const ResearchUi& research;
  const M4Overlay& m4;
};

// One frame of input. The motion and wheel sums belong to this frame only (the window starts each
// frame with them at zero), so nothing here can carry them over.
void collect_frame_input(const window::Input& in, bool bot, const PanelState& panels, GameState& state, Intent& intent);

void collect_input(ecs::Res<Mode> mode, ecs::Res<window::Input> input, ecs::ResMut<Game> game,
                   ecs::ResMut<Intent> intent, ecs::Res<Selection> selection, ecs::Res<Overlay> overlay,
                   ecs::Res<ResearchUi> research, ecs::Res<M4Overlay> m4);

}  // namespace korvan::app
