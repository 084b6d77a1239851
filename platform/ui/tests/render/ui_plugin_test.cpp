// The UI through the game's renderer and engine: UI entities drawn over a scene of entities, in a
// real window under a private Xvfb, checked by pixels (and left as ui-plugin.png to look at).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <stb/stb_image_write.h>
#include "render/color.h"
#include "render/ecs_sync.h"
#include "render/primitives.h"
#include "ui/ecs_ui.h"
#include "ui_render/ui_plugin.h"
#include "window/testing/xvfb.h"

using namespace korvan;
using namespace korvan::ui;

namespace {

constexpr int W = 960, H = 600;

struct Ids {
  ecs::Entity panel, text;
};

TEST(UiPlugin, PanelOverTheRenderedScene) {
  korvan::testing::Xvfb x{1200, 800};
  ASSERT_TRUE(x.ok()) << x.error();
  window::WindowConfig wc;
  wc.width = W;
  wc.height = H;
  auto win = window::Window::create(wc);
  ASSERT_TRUE(win);
  render::RenderConfig rc;
  rc.native_window = win->native_handle().window;
  rc.width = W;
  rc.height = H;
  rc.msaa = 1;
  rc.clear_color = {0.0f, 0.0f, 0.02f, 1.0f};
  auto renderer = render::Renderer::create(rc);
  ASSERT_TRUE(renderer);
  render::Image before, after;
  Ids ids;
  {
    ecs::App app;
    render::add_render_plugin(app, *renderer);
    add_ui_plugin(app, *renderer);
    // The scene: a bright unlit box in front of the camera.
    const auto box = renderer->create_mesh(render::cuboid(3, 2, 0.5f));
    const auto mat =
        renderer->create_material({.base_color = render::srgb(0.9f, 0.35f, 0.15f), .unlit = true, .fog = false});
    app.world().spawn(render::Mesh3d{box}, render::MeshMaterial3d{mat}, ecs::Transform::from_xyz(0, 0, -8));
    app.world().spawn(render::Camera3d{}, ecs::Transform::from_xyz(0, 0, 0));
    app.add_startup(ecs::system("setup_font", setup_font),
                    ecs::system("setup_panel", [&](ecs::Commands c, ecs::Res<UiFont> font) {
                      Style s;
                      s.position = Position::Absolute;
                      s.inset.left = px(130);
                      s.inset.top = px(270);
                      s.width = px(700);
                      s.padding = Edges::lrtb(24, 24, 18, 18);
                      s.border.left = px(4);
                      Look l{rgba(0.016f, 0.032f, 0.064f, 0.6f)};
                      l.border_left = rgba(0.47f, 0.90f, 0.96f);
                      l.radius = Corners::all(14);
                      auto panel = c.spawn(s, l, Name{"HudRoot"});
                      ids.panel = panel.id();
                      panel.with_children([&](ecs::ChildSpawner& k) {
                        ids.text = k.spawn(Style{}, Text{{{"Энергосеть: 12 / 24 кВт — Тувелин «№»", font->handle, 27.0f,
                                                           rgba(0.93f, 0.965f, 1.0f)}}})
                                       .id();
                      });
                    }));
    auto capture = [&](bool show, render::Image& out) {
      bool done = false;
      // Bounded by time, not by tries: a skipped frame returns at once, and on a busy machine the
      // renderer may skip for seconds before it draws the frames this waits for.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!done && std::chrono::steady_clock::now() < deadline) {
        if (Style* st = app.world().get<Style>(ids.panel)) st->display = show ? Display::Flex : Display::None;
        app.update(1.0f / 60);
        // A few drawn frames first: the shaders compile, the UI's first frame is spent warming up.
        if (renderer->frames_rendered() > 3 && !renderer->capture_pending())
          renderer->request_capture([&](const render::Image& img) {
            out = img;
            done = true;
          });
        if (!renderer->render_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return done;
    };
    ASSERT_TRUE(capture(false, before));
    ASSERT_TRUE(capture(true, after));
    const UiLayer& ui = *app.world().resource<UiLayer>();
    const Rect pr = ui.rect(ids.panel), tr = ui.rect(ids.text);
    ASSERT_TRUE(stbi_write_png("ui-plugin.png", W, H, 4, after.rgba.data(), W * 4));

    auto at = [](const render::Image& im, int px_, int py_) {
      const uint8_t* p = &im.rgba[(size_t(py_) * W + size_t(px_)) * 4];
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Translucent: the panel colour blended over what the scene had there (the box, the sky).
    for (int mx : {int(pr.x + 400), int(pr.x + pr.w - 12)}) {
      const int my = int(pr.y + 8);
      const auto s = at(before, mx, my), p = at(after, mx, my);
      for (int k = 0; k < 3; ++k) {
        const int bg = k == 0 ? 4 : k == 1 ? 8 : 16;
        EXPECT_NEAR(p[k], int(bg * 0.6f + s[k] * 0.4f + 0.5f), 4) << mx << " channel " << k;
      }
    }
    // The border on the left side only, the rounded corner left to the scene, glyphs in the text.
    const auto left = at(after, int(pr.x + 2), int(pr.y + pr.h / 2));
    EXPECT_NEAR(left[0], 120, 4);
    EXPECT_NEAR(left[1], 230, 4);
    EXPECT_NEAR(left[2], 245, 4);
    EXPECT_EQ(at(after, int(pr.x + 1), int(pr.y + 1)), at(before, int(pr.x + 1), int(pr.y + 1)));
    int bright = 0, area = 0;
    for (int y = int(tr.y); y < int(tr.y + tr.h); ++y)
      for (int x0 = int(tr.x); x0 < int(tr.x + tr.w); ++x0, ++area) {
        const auto q = at(after, x0, y);
        bright += (q[0] > 180 && q[1] > 180 && q[2] > 180) ? 1 : 0;
      }
    EXPECT_GT(bright, area / 40);
  }
}

}  // namespace
