// The crosshair and the hint under it, coloured by what is aimed at and whether the held block or
// conveyor may go there; and the stage overlay's continue button, coloured by the pointer.
#pragma once

#include "ecs/ecs.h"
#include "factory/factory_resources.h"
#include "hud/markers.h"
#include "shared/continue_button.h"
#include "shared/resources.h"
#include "ui/ecs_ui.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

enum class CrosshairState : u8 { Idle, InReach, Refused };

struct CrosshairColors {
  ui::Color ring, fill;
  friend bool operator==(const CrosshairColors&, const CrosshairColors&) = default;
};
CrosshairColors crosshair_colors(CrosshairState state);

CrosshairState crosshair_state(const Selection& selection, const AimState& aim, const BlockGhost& block_ghost,
                               const ConveyorGhost& conveyor_ghost);
// Whether the hint under the crosshair shows.
bool aim_hint_shown(const GameState& s, const Selection& selection, const AimState& aim);

ui::Color continue_button_color(ui::Interaction interaction);

void update_aim_hud(ecs::Res<AimState> aim, ecs::Res<Game> game, ecs::Res<Selection> selection,
                    ecs::Res<BlockGhost> block_ghost, ecs::Res<ConveyorGhost> conveyor_ghost,
                    ecs::Query<ecs::Entity, ui::Style, ecs::With<AimHintRoot>> hint,
                    ecs::Query<ecs::Entity, ui::Look, ecs::With<CrosshairRing>> ring,
                    ecs::Query<ecs::Entity, ui::Look, ecs::With<CrosshairFill>> fills);

void update_continue_button(
    ecs::Query<ecs::Entity, const ui::Interaction, ui::Look, ecs::With<ContinueButton>, ecs::Changed<ui::Interaction>>
        buttons);

}  // namespace korvan::app
