// ECS entities reach the screen: a shown cube is drawn, a cube under a hidden parent is not.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <glm/gtc/quaternion.hpp>

#include "render/color.h"
#include "render/ecs_sync.h"
#include "render/primitives.h"
#include "window/testing/xvfb.h"

using namespace korvan;
using namespace korvan::render;

// Runs the whole path from ECS components to captured pixels in a real window on a virtual X
// display, then shows the hidden parent and captures again.
TEST(EcsPixels, ShownAndHiddenEntities) {
  korvan::testing::Xvfb x(400, 300);
  ASSERT_TRUE(x.ok()) << x.error();
  window::WindowConfig wc;
  wc.width = 200;
  wc.height = 120;
  auto win = window::Window::create(wc);
  ASSERT_TRUE(win);
  RenderConfig rc;
  rc.native_window = win->native_handle().window;
  rc.width = 200;
  rc.height = 120;
  rc.msaa = 1;
  auto r = Renderer::create(rc);
  ASSERT_TRUE(r);

  ecs::App app;
  add_render_plugin(app, *r);
  ecs::World& w = app.world();
  w.insert_resource(ClearColor{{0, 0, 0, 1}});
  w.insert_resource(AmbientLight{{1, 1, 1}, 300});
  auto cube = r->create_mesh(cuboid(0.5f, 0.5f, 0.5f));
  // Unlit and without fog, a cube's pixels come from its base colour, so the thresholds below need
  // no light in the scene.
  auto red = r->create_material({.base_color = linear(1, 0, 0), .unlit = true, .fog = false});
  auto green = r->create_material({.base_color = linear(0, 1, 0), .unlit = true, .fog = false});
  // Camera at z = 5 looking down −Z at the origin.
  w.spawn(ecs::Transform::from_xyz(0, 0, 5), Camera3d{});
  w.spawn(ecs::Transform::from_xyz(-1, 0, 0), ecs::Visibility::Inherited, Mesh3d{cube}, MeshMaterial3d{red});
  ecs::Entity hidden = w.spawn(ecs::Transform::from_xyz(1, 0, 0), ecs::Visibility::Hidden);
  // The child is Inherited itself and has an identity transform: only the parent hides it and only
  // the parent puts it at x = 1.
  ecs::Entity child = w.spawn(ecs::Transform{}, ecs::Visibility::Inherited, Mesh3d{cube}, MeshMaterial3d{green});
  w.set_parent(child, hidden);

  Image shot;
  bool got = false;
  // One deadline for both capture loops: time spent waiting for the first picture is taken from
  // the second.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!got && std::chrono::steady_clock::now() < deadline) {
    app.update(1.f / 60);
    // The picture arrives through the callback, so the loop keeps updating and rendering until it
    // has run, with at most one request outstanding.
    if (r->frames_rendered() >= 2 && !r->capture_pending())
      r->request_capture([&](const Image& img) {
        shot = img;
        got = true;
      });
    // No frame was drawn this time round; a short sleep keeps the loop from spinning.
    if (!r->render_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(write_png("ecs_pixels.png", shot), "");
  // x = ∓1 at 5 m, 52° vertical field of view, aspect 5:3: the centres lie
  // 100 · 1 / (5 · tan 26° · 5/3) ≈ 25 px either side of the middle.
  const uint8_t* left = shot.at(100 - 25, 60);
  const uint8_t* right = shot.at(100 + 25, 60);
  EXPECT_GT(left[0], 200);
  EXPECT_LT(left[1], 40);
  // The child is the only green object, so low green here means it was not drawn.
  EXPECT_LT(right[1], 40) << "the hidden parent's child was drawn";

  *w.get<ecs::Visibility>(hidden) = ecs::Visibility::Visible;
  got = false;
  // The update comes before the request, so the new visibility has reached the scene by the time a
  // picture is asked for.
  while (!got && std::chrono::steady_clock::now() < deadline) {
    app.update(1.f / 60);
    if (!r->capture_pending())
      r->request_capture([&](const Image& img) {
        shot = img;
        got = true;
      });
    if (!r->render_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(write_png("ecs_pixels_shown.png", shot), "");
  EXPECT_GT(shot.at(100 + 25, 60)[1], 200) << "shown again, the child is drawn";
}
