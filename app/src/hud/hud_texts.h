// The Hud-set system that keeps every marked HUD text in step with the game: each node's kind says what
// it shows (hud_text_values.h); a text or colour is written only when it differs.
#pragma once

#include "ecs/ecs.h"
#include "factory/factory_resources.h"
#include "gameplay/gameplay_resources.h"
#include "hud/markers.h"
#include "hud/object_panel_texts.h"
#include "shared/resources.h"
#include "ui/text.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

// An object-panel information line: the label into section 0, the value and its colour into section
// 2; without a row both values are emptied. A text with fewer than three sections is left alone.
// Returns whether it wrote.
bool show_info_row(ui::Text& text, const ObjectRow* row);

void update_hud_texts(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::Res<GhostInfo> ghost,
                      ecs::Res<AimState> aim, ecs::Res<BlockGhost> block_ghost, ecs::Res<ConveyorGhost> conveyor_ghost,
                      ecs::Res<SaveStatus> save, ecs::Res<FrameStats> frame,
                      ecs::Query<ecs::Entity, const HudText, ui::Text> texts);

}  // namespace korvan::app
