/*
 * Works out how the crosshair, the hint under it and the continue button look, then writes that to
 * the UI nodes. Pure functions turn the selection, aim and ghosts into a state, a colour or a
 * yes/no, and two systems apply the results. A node is marked changed only when the style helper
 * reports a write, so a frame that alters nothing leaves no change marks.
 */
#include "hud/aim_hud.h"

#include "hud/style_writes.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

bool holds(const Selection& s, ToolKind tool) { return s.tool == static_cast<u8>(tool); }

}  // namespace

// Idle breaks out to the final return, which also gives a value outside the enum a colour pair.
CrosshairColors crosshair_colors(CrosshairState state) {
  switch (state) {
    case CrosshairState::InReach: return {ui::rgba(0.47f, 0.90f, 0.96f), ui::rgba(0.96f, 1.0f, 1.0f)};
    case CrosshairState::Refused: return {ERROR, ERROR};
    case CrosshairState::Idle: break;
  }
  return {ui::rgba(0.85f, 0.95f, 1.0f, 0.55f), ui::rgba(0.92f, 0.97f, 1.0f, 0.8f)};
}

// Refusal is tested first, so it wins over a target in reach. A ghost counts only while it is
// active and its own tool is held: an invalid block ghost no longer refuses once the conveyor is
// in hand.
CrosshairState crosshair_state(const Selection& selection, const AimState& aim, const BlockGhost& block_ghost,
                               const ConveyorGhost& conveyor_ghost) {
  // A building ghost in a refused spot says so in the hints only.
  const bool block_refused = holds(selection, ToolKind::Block) && block_ghost.active && !block_ghost.valid;
  const bool belt_refused = holds(selection, ToolKind::Conveyor) && conveyor_ghost.active && !conveyor_ghost.valid;
  if (block_refused || belt_refused) return CrosshairState::Refused;
  if (aim.in_reach && aim.block != kAllowed) return CrosshairState::InReach;
  return CrosshairState::Idle;
}

bool aim_hint_shown(const GameState& s, const Selection& selection, const AimState& aim) {
  // Being in the vehicle hides the hint even with a block or conveyor in hand.
  if (s.vehicle && s.vehicle->occupied) return false;
  if (holds(selection, ToolKind::Block) || holds(selection, ToolKind::Conveyor)) return true;
  return aim.block != kAllowed;
}

ui::Color continue_button_color(ui::Interaction interaction) {
  switch (interaction) {
    case ui::Interaction::Pressed: return GOLD;
    case ui::Interaction::Hovered: return ui::rgba(1.0f, 0.78f, 0.46f);
    case ui::Interaction::None: break;
  }
  return WARN;
}

void update_aim_hud(ecs::Res<AimState> aim, ecs::Res<Game> game, ecs::Res<Selection> selection,
                    ecs::Res<BlockGhost> block_ghost, ecs::Res<ConveyorGhost> conveyor_ghost,
                    ecs::Query<ecs::Entity, ui::Style, ecs::With<AimHintRoot>> hint,
                    ecs::Query<ecs::Entity, ui::Look, ecs::With<CrosshairRing>> ring,
                    ecs::Query<ecs::Entity, ui::Look, ecs::With<CrosshairFill>> fills) {
  // With no single hint root this step is skipped, and the crosshair below is still coloured.
  if (auto root = hint.single()) {
    auto& [e, style] = *root;
    if (set_shown(style, aim_hint_shown(game->state, *selection, *aim))) hint.mark_changed<ui::Style>(e);
  }
  const CrosshairColors colors = crosshair_colors(crosshair_state(*selection, *aim, *block_ghost, *conveyor_ghost));
  ring.each([&](ecs::Entity e, ui::Look& look) {
    if (set_border_color(look, colors.ring)) ring.mark_changed<ui::Look>(e);
  });
  fills.each([&](ecs::Entity e, ui::Look& look) {
    if (set_background(look, colors.fill)) fills.mark_changed<ui::Look>(e);
  });
}

void update_continue_button(
    ecs::Query<ecs::Entity, const ui::Interaction, ui::Look, ecs::With<ContinueButton>, ecs::Changed<ui::Interaction>>
        buttons) {
  // The Changed filter limits this to buttons whose interaction was just written.
  buttons.each([&](ecs::Entity e, const ui::Interaction& interaction, ui::Look& look) {
    if (set_background(look, continue_button_color(interaction))) buttons.mark_changed<ui::Look>(e);
  });
}

}  // namespace korvan::app
