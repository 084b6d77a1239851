// The hint bar's line and the hint under the crosshair: what the held tool would do where it points,
// or why it may not. Both read the tool in hand and the ghost of that tool.
#pragma once

#include <optional>
#include <string_view>

#include "engine/model/state.h"
#include "factory/factory_resources.h"
#include "hud/hud_snapshot.h"
#include "shared/resources.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

// The line shown when nothing more particular applies: every key of the build bar.
inline constexpr std::string_view kKeyLegend =
    "1–2 — энергия · 5–6 — автоматизация · 7 — конвейер (R) · 8 — склад · X — копать · 3/4 — блоки";

// Said of an invalid ghost that records no reason (or one the game has no words for).
inline constexpr std::string_view kNoReason = "место не подходит";

// Why a ghost may not be placed, by its stored code: building, block and conveyor refusals.
std::string_view placement_refusal_text(u8 code);
std::string_view block_refusal_text(u8 code);
std::string_view conveyor_refusal_text(u8 code);

// The HUD's names of buildings, blocks and directions; empty for a code outside the table.
std::string_view building_name(u8 kind);
std::string_view block_name(u8 kind);
std::string_view direction_name(Dir dir);

struct ToolView {
  const GameState& state;
  const Selection& selection;
  const GhostInfo& ghost;
  const BlockGhost& block_ghost;
  const ConveyorGhost& conveyor_ghost;
};

ShownText build_hint_text(const ToolView& tool);
// None leaves the hint as it is (no tool, nothing aimed, and reported in reach).
std::optional<ShownText> aim_hint_text(const ToolView& tool, const AimState& aim);

}  // namespace korvan::app
