// Draws a small lit scene in a real window under a private Xvfb and checks the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <math/mat4.h>

#include "render/color.h"
#include "render/primitives.h"
#include "render/renderer.h"
#include "window/testing/xvfb.h"
#include "window/window.h"

using namespace korvan::render;
using filament::math::float3;
using filament::math::mat4f;

namespace {

constexpr uint32_t kW = 480, kH = 300;
const float3 kEye{0, 5, 14};
const float3 kTarget{0, 1, 0};
constexpr float kFov = 0.9075712f;

// Where a world point lands in the picture (rows top-down).
struct Px {
  int x, y;
};
Px project(float3 p) {
  mat4f model = mat4f::lookAt(kEye, kTarget, float3{0, 1, 0});
  auto v = inverse(model) * filament::math::float4(p, 1);
  float f = 1.f / std::tan(kFov / 2);
  float aspect = float(kW) / float(kH);
  float nx = f / aspect * v.x / -v.z, ny = f * v.y / -v.z;
  return {int(std::lround((nx + 1) / 2 * kW)), int(std::lround((1 - ny) / 2 * kH))};
}

struct Rgb {
  double r, g, b;
  double luma() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};
// Mean over a small square, so single-pixel edges and dithering do not decide a check.
Rgb sample(const Image& img, Px c, int radius = 2) {
  Rgb s{0, 0, 0};
  int n = 0;
  for (int y = c.y - radius; y <= c.y + radius; ++y)
    for (int x = c.x - radius; x <= c.x + radius; ++x) {
      if (x < 0 || y < 0 || x >= int(img.width) || y >= int(img.height)) continue;
      const uint8_t* p = img.at(uint32_t(x), uint32_t(y));
      s.r += p[0];
      s.g += p[1];
      s.b += p[2];
      ++n;
    }
  return {s.r / n, s.g / n, s.b / n};
}
double dist(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

mat4f at(float3 p, float s = 1) { return mat4f::translation(p) * mat4f::scaling(float3{s}); }

}  // namespace

class PixelTest : public ::testing::TestWithParam<int> {};

TEST_P(PixelTest, LitSceneWithShadowFogLightsAndTransparency) {
  const int msaa = GetParam();
  korvan::testing::Xvfb x(kW + 64, kH + 64);
  ASSERT_TRUE(x.ok()) << x.error();
  korvan::window::WindowConfig wc;
  wc.title = "pixel test";
  wc.width = kW;
  wc.height = kH;
  wc.resizable = false;
  std::string err;
  auto win = korvan::window::Window::create(wc, &err);
  ASSERT_TRUE(win) << err;
  RenderConfig rc;
  rc.native_window = win->native_handle().window;
  rc.width = kW;
  rc.height = kH;
  rc.msaa = uint8_t(msaa);
  rc.clear_color = srgb(0.16f, 0.33f, 0.44f);
  auto r = Renderer::create(rc, &err);
  ASSERT_TRUE(r) << err;
  Scene& s = r->scene();

  CameraDesc cam;
  cam.transform = mat4f::lookAt(kEye, kTarget, float3{0, 1, 0});
  s.set_camera(cam);
  // Light travels to +x and down: the sphere's lit side faces −x, its shadow falls to +x.
  LightDesc sun;
  sun.type = LightType::Sun;
  sun.intensity = 7200;
  sun.color = srgb_to_linear(float3{1.0f, 0.9f, 0.78f});
  sun.casts_shadows = true;
  sun.transform = mat4f::lookAt(float3{0}, normalize(float3{1, -0.8f, 0.15f}), float3{0, 1, 0});
  s.set_light(1, sun);
  s.set_ambient({srgb_to_linear(float3{0.52f, 0.66f, 0.95f}), 300});
  FogDesc fog;
  fog.enabled = true;
  fog.color = srgb_to_linear(float3{0.16f, 0.33f, 0.44f});
  fog.sun_color = srgb_to_linear(float3{1.0f, 0.68f, 0.42f});
  fog.start = 20;
  fog.end = 70;
  s.set_fog(fog);

  auto ground_mat = r->create_material({.base_color = srgb(0.5f, 0.5f, 0.5f), .roughness = 0.9f});
  auto white = r->create_material({.base_color = srgb(0.9f, 0.9f, 0.9f), .roughness = 0.5f});
  auto red = r->create_material({.base_color = srgb(0.8f, 0.1f, 0.1f), .roughness = 0.6f});
  // The red glow must not show: an unlit surface is its base colour alone.
  auto glow =
      r->create_material({.base_color = linear(0.1f, 0.9f, 0.15f), .emissive = {3, 0, 0}, .unlit = true, .fog = false});
  auto glass = r->create_material(
      {.base_color = srgb(0.1f, 0.3f, 1.0f, 0.5f), .unlit = true, .blend = true, .double_sided = true, .fog = false});
  ASSERT_TRUE(ground_mat && white && red && glow && glass);
  auto ground = r->create_mesh(plane(500, 500));
  auto ball = r->create_mesh(uv_sphere(1, 40, 24));
  auto box = r->create_mesh(cuboid(0.5f, 0.5f, 0.5f));
  auto quad = r->create_mesh(cuboid(0.45f, 0.45f, 0.02f));

  s.set_renderable(10, {ground, ground_mat, mat4f{}});
  s.set_renderable(11, {ball, white, at({0, 1, 0})});
  const float3 near_box{-5, 0.5f, 4}, far_box{-5 * 5.5f, 0.5f, 14 - 10 * 5.5f};
  s.set_renderable(12, {box, red, at(near_box)});
  s.set_renderable(13, {box, red, at(far_box)});
  const float3 glow_at{5, 0.5f, 5};
  s.set_renderable(14, {box, glow, at(glow_at)});
  // Seen from the camera, the glass pane covers the lower left of the glowing box and
  // some open ground beside it.
  const float3 glass_at{3.95f, 0.7f, 6.5f};
  s.set_renderable(15, {quad, glass, at(glass_at)});
  // A lamp over the plane on the left, in the sun-lit open ground.
  const float3 lamp_at{-3.5f, 0.6f, 7};
  LightDesc lamp;
  lamp.type = LightType::Point;
  lamp.color = srgb_to_linear(float3{1.0f, 0.58f, 0.24f});
  lamp.intensity = 400000;
  lamp.range = 4;
  lamp.transform = mat4f::translation(lamp_at);
  s.set_light(2, lamp);

  Image shot;
  bool got = false;
  // The first frames compile shaders, and Filament skips frames while the GPU is behind.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!got && std::chrono::steady_clock::now() < deadline) {
    if (r->frames_rendered() >= 3 && !r->capture_pending())
      r->request_capture([&](const Image& img) {
        shot = img;
        got = true;
      });
    if (!r->render_frame()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(got) << "no frame was rendered";
  ASSERT_EQ(shot.width, kW);
  // The picture stays beside the test (its working directory is the build folder) to be looked at.
  const char* out = std::getenv("KORVAN_TEST_OUT");
  std::string path = std::string(out ? out : ".") + "/pixel_msaa" + std::to_string(msaa) + ".png";
  EXPECT_EQ(write_png(path, shot), "");

  // Not the tiled garbage of the single-sample trap: open ground changes smoothly.
  double rough = 0;
  int n = 0;
  for (uint32_t y = kH - 40; y < kH - 2; ++y)
    for (uint32_t xx = 1; xx < kW; ++xx, ++n)
      for (int c = 0; c < 3; ++c) rough += std::abs(int(shot.at(xx, y)[c]) - int(shot.at(xx - 1, y)[c]));
  EXPECT_LT(rough / n, 6.0) << "neighbouring ground pixels differ wildly";

  // Lit side of the sphere (facing −x, towards the sun) against its shadow side.
  Rgb lit = sample(shot, project({-0.8f, 1.3f, 0.5f}));
  Rgb dark = sample(shot, project({0.8f, 1.3f, 0.5f}));
  EXPECT_GT(lit.luma(), dark.luma() + 40) << "lit " << lit.luma() << " dark " << dark.luma();

  // The sphere's shadow on the plane (to +x of it) against the open plane beside it.
  Rgb shadow = sample(shot, project({2.0f, 0, 0.3f}));
  Rgb open = sample(shot, project({2.0f, 0, 3.5f}));
  EXPECT_LT(shadow.luma() + 30, open.luma()) << "shadow " << shadow.luma() << " open " << open.luma();

  // Fog: the far red box sits much closer to the fog colour than the near one.
  Rgb fog_px{0.16 * 255, 0.33 * 255, 0.44 * 255};
  Rgb near_red = sample(shot, project(near_box), 1);
  Rgb far_red = sample(shot, project(far_box), 0);
  EXPECT_GT(near_red.r, near_red.g + 40) << "near box is not red";
  EXPECT_LT(dist(far_red, fog_px) + 40, dist(near_red, fog_px));

  // The point light brightens the ground under it.
  Rgb lamp_px = sample(shot, project({lamp_at.x, 0, lamp_at.z}));
  Rgb no_lamp = sample(shot, project({-1.5f, 0, 2}));
  EXPECT_GT(lamp_px.r, no_lamp.r + 25) << "lamp " << lamp_px.r << " elsewhere " << no_lamp.r;

  // Unlit HDR green shows as saturated green regardless of the light.
  Rgb glow_px = sample(shot, project(glow_at + float3{0, 0.5f, 0}), 1);  // top face, clear of the pane
  EXPECT_GT(glow_px.g, 180);
  EXPECT_GT(glow_px.g, glow_px.r + 50);
  EXPECT_GT(glow_px.g, glow_px.b + 50);

  // Through the glass the green box still shows, tinted blue; where the pane covers
  // open ground, there is no green.
  Rgb over_box = sample(shot, project({4.19f, 1.03f, 6.5f}), 1);
  Rgb over_ground = sample(shot, project({3.7f, 0.3f, 6.5f}), 1);
  EXPECT_GT(over_box.g, over_ground.g + 30) << "the box behind the pane is hidden";
  EXPECT_GT(over_box.b, glow_px.b + 30) << "the pane does not tint";
}

INSTANTIATE_TEST_SUITE_P(Msaa, PixelTest, ::testing::Values(1, 4),
                         [](const auto& info) { return std::string("x").append(std::to_string(info.param)); });
