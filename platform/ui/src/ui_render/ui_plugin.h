#pragma once
// The UI layer in an app drawn by the renderer: its resources, the pointer and the viewport from
// the window, update_ui, and the drawing over the 3D view, all in PostUpdate (set "Ui").
#include "ecs/ecs.h"

namespace korvan::render {
class Renderer;
}

namespace korvan::ui {

// The app's world holds the UI's Filament view: destroy the app before the renderer, or call
// remove_ui_drawing first.
void add_ui_plugin(ecs::App& app, render::Renderer& renderer);

// Destroys the UI's view and overlay while the renderer still lives, for an owner of the renderer
// that goes before the app. The UI's tree and font stay; nothing is drawn until the plugin is added
// again.
void remove_ui_drawing(ecs::World& world);

}  // namespace korvan::ui
