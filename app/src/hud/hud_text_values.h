// What each marked HUD text shows this frame, by its kind: objectives, grid, automation, backpack,
// prompt, hints, clock, rover and frame line. The object panel's kinds come from object_panel_texts.h;
// its information lines, which have sections of their own, are written by update_hud_texts.
#pragma once

#include <optional>

#include "automation/interaction.h"
#include "engine/status_texts.h"
#include "gameplay/gameplay_resources.h"
#include "hud/hint_texts.h"
#include "hud/hud_snapshot.h"
#include "hud/markers.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

// Everything the texts are made from in one frame.
struct HudTextInputs {
  ToolView tool;
  const AimState& aim;
  const SaveStatus& save;
  const FrameStats& frame;
  const HudSnapshot& snap;
  const std::optional<InteractionPrompt>& prompt;
  const GameState& state() const { return tool.state; }
};

// None leaves the node as it is this frame.
std::optional<ShownText> hud_text_value(const HudText& marker, const HudTextInputs& in);

}  // namespace korvan::app
