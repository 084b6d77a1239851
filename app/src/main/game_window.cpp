/*
 * Opens the window, creates the renderer on its native handle, then gives the app that handle, the
 * two drawing plugins and the frame runner. A failure at either creation step returns a null
 * window, the one thing the caller tests.
 */
#include "main/game_window.h"

#include <utility>

#include "render/ecs_components.h"
#include "render/ecs_sync.h"
#include "ui_render/ui_plugin.h"
#include "winwatch/primary_window.h"
#include "winwatch/winwatch.h"

namespace korvan::app {

window::WindowConfig game_window_config() {
  window::WindowConfig c;
  c.title = "PROJECT KORVAN — Тувелин";
  c.width = 1440;
  c.height = 900;
  c.min_width = 1360;
  c.min_height = 780;
  c.resizable = true;
  c.present_mode = window::PresentMode::AutoVsync;
  return c;
}

// The exchange leaves the source with a null app, so its destructor touches no world and the HUD's
// drawing is removed once.
GameWindow::GameWindow(GameWindow&& other) noexcept
    : window(std::move(other.window)), renderer(std::move(other.renderer)), app(std::exchange(other.app, nullptr)) {}

GameWindow::~GameWindow() {
  if (window) suspend_window_watch();  // the self-play watchdog must not be looking at it as it goes
  // This body runs before the members go, in reverse order of declaration: the renderer first,
  // then the window whose handle it was given.
  if (app && renderer) ui::remove_ui_drawing(app->world());
}

GameWindow open_game_window(ecs::App& app, std::string* error) {
  GameWindow g;
  g.window = window::Window::create(game_window_config(), error);
  if (!g.window) return g;
  const ecs::World& w = app.world();
  render::RenderConfig rc;
  rc.native_window = g.window->native_handle().window;
  rc.width = static_cast<uint32_t>(g.window->width());
  rc.height = static_cast<uint32_t>(g.window->height());
  if (const auto* m = w.resource<render::Msaa>()) rc.msaa = m->samples;
  if (const auto* c = w.resource<render::ClearColor>()) rc.clear_color = c->color;
  if (const auto* s = w.resource<render::DirectionalShadowMap>()) rc.shadow_map_size = s->size;
  g.renderer = render::Renderer::create(rc, error);
  if (!g.renderer) {
    // Dropping the window turns a renderer failure into the same result as a window failure.
    g.window.reset();
    return g;
  }
  app.insert_resource(PrimaryWindow{g.window->native_handle().window});
  render::add_render_plugin(app, *g.renderer);
  ui::add_ui_plugin(app, *g.renderer);  // the HUD, drawn over the 3D view
  g.app = &app;
  render::set_window_runner(app, *g.window, *g.renderer);
  return g;
}

}  // namespace korvan::app
