// The Hud-set systems that show, hide, size and colour the marked layout nodes: the interaction prompt
// with its hold bar, the other HudStyle nodes (overlay, objective and buffer bars, the object panel's
// blocks, the bottom bar's rows and the rover's meters), and the objective rows with their markers.
#pragma once

#include <optional>

#include "ecs/ecs.h"
#include "engine/status_texts.h"
#include "gameplay/gameplay_resources.h"
#include "hud/markers.h"
#include "shared/resources.h"
#include "ui/style.h"

namespace korvan::app {

// How the prompt's nodes should be for this prompt (none: nothing to interact with).
struct PromptLayout {
  bool root = false, key_badge = false, hold_track = false;
  float hold_fill = 0;  // percent
  friend bool operator==(const PromptLayout&, const PromptLayout&) = default;
};
PromptLayout prompt_layout(const std::optional<InteractionPrompt>& prompt);

void update_hud_prompt_layout(ecs::Res<Game> game, ecs::Query<ecs::Entity, const HudStyle, ui::Style> nodes);

void update_hud_bars(ecs::Res<Game> game, ecs::Res<Overlay> overlay,
                     ecs::Query<ecs::Entity, const HudStyle, ui::Style, ui::Look> nodes);

void update_hud_objective_colors(ecs::Res<Game> game,
                                 ecs::Query<ecs::Entity, const ObjMarker, ui::Look, ecs::Without<ObjRow>> markers,
                                 ecs::Query<ecs::Entity, const ObjRow, ui::Look, ecs::Without<ObjMarker>> rows);

}  // namespace korvan::app
