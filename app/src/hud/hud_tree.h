// The whole HUD, spawned once at start-up: a full-screen root with the three corner columns, the
// bottom bar, the help panel, the crosshair, the aim hint, the toast column and the stage-complete
// overlay. Later the per-frame updates rewrite the marked nodes in place; only toasts come and go.
#pragma once

#include "ecs/ecs.h"
#include "ui/ecs_ui.h"

namespace korvan::app {

// Start-up, ninth in the chain, once UiFont is in. Reads no game state.
void setup_hud(ecs::Commands commands, ecs::Res<ui::UiFont> font);

// The stage-complete overlay, last child of the root; hidden until the stage is complete.
void spawn_overlay(ecs::ChildSpawner& root, ui::FontId font);

}  // namespace korvan::app
