// The primary window and the renderer behind it, and the frame loop they drive.
#pragma once

#include <memory>
#include <string>

#include "ecs/ecs.h"
#include "render/renderer.h"
#include "window/window.h"

namespace korvan::app {

// Title, 1440 × 900 logical pixels, resizable down to 1360 × 780, vertical sync where available.
window::WindowConfig game_window_config();

// The app it was opened for must outlive it: going first, it takes the HUD's drawing out of that app
// before the renderer goes, whichever of the two is declared first.
struct GameWindow {
  std::unique_ptr<window::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  ecs::App* app = nullptr;

  GameWindow() = default;
  GameWindow(GameWindow&& other) noexcept;
  GameWindow& operator=(GameWindow&&) = delete;
  ~GameWindow();
};

// Opens the window and the renderer with the settings start-up inserted (clear colour, multisampling,
// shadow map size) and hands the app's frame loop to the window. Null window with `error` set when
// there is no display or no graphics.
GameWindow open_game_window(ecs::App& app, std::string* error);

}  // namespace korvan::app
