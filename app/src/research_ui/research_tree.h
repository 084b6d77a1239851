// The research part of the interface, built once at start-up under its own root "ResearchHudRoot":
// the research, goal and buildings cards beside the HUD, the technology tree overlay and the final
// overlay. Nothing is spawned or despawned afterwards; update_research_hud rewrites the marked nodes,
// also after a load.
#pragma once

#include "ecs/ecs.h"
#include "ui/ecs_ui.h"

namespace korvan::app {

// Start-up, last in the chain, once UiFont is in. Reads no game state.
void setup_research_hud(ecs::Commands commands, ecs::Res<ui::UiFont> font);

// The root's children, in their order.
void spawn_research_tree(ecs::ChildSpawner& root, ui::FontId font);

}  // namespace korvan::app
