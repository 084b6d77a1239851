/*
 * Connects the UI tree to the window and the renderer. ui_input copies the mouse state and the
 * viewport size into resources, update_ui works on the UI, and draw_ui hands the tree to the
 * overlay. UiDraw owns the overlay and its view, and its destructor calls the renderer, which must
 * therefore outlive it.
 */
#include "ui_render/ui_plugin.h"

#include <filament/Engine.h>
#include <filament/View.h>
#include <filament/Viewport.h>

#include <memory>

#include "render/ecs_components.h"
#include "render/renderer.h"
#include "ui/ecs_ui.h"
#include "ui/overlay.h"
#include "window/input.h"

namespace korvan::ui {
namespace {

// The drawing side: the overlay and the view it draws into, made on the first frame (after the
// start-up chain has loaded the font, which the atlas is baked from).
struct UiDraw {
  render::Renderer* renderer = nullptr;
  filament::View* view = nullptr;
  std::unique_ptr<UiOverlay> overlay;

  explicit UiDraw(render::Renderer* r) : renderer(r) {}
  // Clearing o.view keeps the moved-from object's destructor from destroying the view that now
  // belongs here.
  UiDraw(UiDraw&& o) noexcept : renderer(o.renderer), view(o.view), overlay(std::move(o.overlay)) { o.view = nullptr; }
  // The swap leaves the old view and overlay in o, whose destructor releases them through the
  // renderer they came from.
  UiDraw& operator=(UiDraw&& o) noexcept {
    std::swap(renderer, o.renderer);
    std::swap(view, o.view);
    std::swap(overlay, o.overlay);
    return *this;
  }
  ~UiDraw() {
    // The overlay was built on this view, so it goes first. The renderer then lets go of the view
    // before the engine destroys it.
    overlay.reset();
    if (view) {
      renderer->set_overlay(nullptr);
      renderer->engine().destroy(view);
    }
  }
};

void ui_input(ecs::ResMut<UiPointer> pointer, ecs::ResMut<UiViewport> viewport, ecs::Res<window::Input> input,
              ecs::Res<render::RenderContext> context) {
  // Without a renderer the previous pointer and viewport values stay as they are.
  if (!context->renderer) return;
  viewport->width = float(context->renderer->width());
  viewport->height = float(context->renderer->height());
  pointer->x = input->mouse_x();
  pointer->y = input->mouse_y();
  pointer->inside = pointer->x >= 0 && pointer->y >= 0 && pointer->x < viewport->width && pointer->y < viewport->height;
  pointer->left_down = input->pressed(window::MouseButton::Left);
}

void draw_ui(ecs::World& world) {
  UiDraw* draw = world.resource<UiDraw>();
  UiLayer* ui = world.resource<UiLayer>();
  if (!draw || !ui || !draw->renderer) return;
  render::Renderer& r = *draw->renderer;
  if (!draw->overlay) {
    draw->view = r.engine().createView();
    draw->overlay = std::make_unique<UiOverlay>(r.engine(), *draw->view, ui->fonts());
    r.set_overlay(draw->view);
  }
  const uint32_t w = r.width(), h = r.height();
  draw->view->setViewport({0, 0, w, h});
  const ecs::Time* time = world.resource<ecs::Time>();
  // A missing clock or a zero step counts as 1/60 s, so the overlay gets a positive dt.
  const float dt = time && time->delta > 0 ? time->delta : 1.0f / 60.0f;
  draw->overlay->frame(ui->tree(), int(w), int(h), dt);
}

}  // namespace

void remove_ui_drawing(ecs::World& world) { world.remove_resource<UiDraw>(); }

void add_ui_plugin(ecs::App& app, render::Renderer& renderer) {
  add_ui_resources(app.world());
  // Input and render context already in the world are kept, so an app can supply its own before
  // adding the plugin.
  if (!app.world().has_resource<window::Input>()) app.insert_resource(window::Input{});
  if (!app.world().has_resource<render::RenderContext>()) app.insert_resource(render::RenderContext{&renderer});
  app.insert_resource(UiDraw(&renderer));
  app.add_systems(ecs::Stage::PostUpdate, ecs::Label("Ui"), ecs::system("ui_input", ui_input),
                  ecs::system("update_ui", update_ui), ecs::system("draw_ui", draw_ui));
}

}  // namespace korvan::ui
