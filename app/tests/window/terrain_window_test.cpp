// The voxel terrain as the window draws it from the start position: the camera's start view over the
// landing plateau towards the hills and the shore, in the sun. The picture must show grass tops, the
// soil of side faces, and light and shadow on them. The HUD is hidden: this picture is of the scene.
// Leaves terrain.png in the test's temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "render/color.h"
#include "render/ecs_components.h"
#include "support/window_capture.h"
#include "ui/style.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

// One view of the start: where the camera stands and looks, and whether the sun casts shadows.
struct View {
  glm::vec3 eye, along;
  bool shadows = true;
};

// Until the scene's own camera and sun are in the game, the test brings them as the game will set them up
// at start: the sun from 48° above the horizon, the camera placed as the view says (written every frame,
// so that the picture is the view's whatever else moves the camera).
void show_view(const View& view, ecs::Commands& commands, ecs::Query<ecs::Transform, ecs::With<MainCamera>>& cameras,
               ecs::Query<render::DirectionalLight, ecs::With<SunLight>>& suns,
               ecs::Query<ui::Style, ecs::Without<ecs::Parent>>& hud_roots, bool& spawned) {
  hud_roots.each([](ui::Style& style) {
    if (style.display != ui::Display::None) style.display = ui::Display::None;
  });
  const ecs::Transform placed{view.eye, look_along(view.along)};
  cameras.each([&](ecs::Transform& t) { t = placed; });
  suns.each([&](render::DirectionalLight& l) {
    if (l.shadows_enabled != view.shadows) l.shadows_enabled = view.shadows;
  });
  if (spawned) return;
  spawned = true;
  if (cameras.empty()) {
    render::DistanceFog fog;
    fog.color = render::srgb_to_linear(render::float3{0.16f, 0.33f, 0.44f});
    fog.directional_light_color = render::srgb_to_linear(render::float3{1.0f, 0.68f, 0.42f});
    fog.start = 62;
    fog.end = 215;
    commands.spawn(render::Camera3d{}, fog, placed, MainCamera{}, ecs::Name{"MainCamera"});
  }
  if (suns.empty()) {
    render::DirectionalLight sun;
    sun.color = render::srgb_to_linear(render::float3{1.0f, 0.9f, 0.78f});
    sun.illuminance = 7200;
    sun.shadows_enabled = view.shadows;
    sun.shadow_depth_bias = 0.025f;
    sun.shadow_normal_bias = 1.4f;
    commands.spawn(
        sun, render::CascadeShadowConfig::geometric(3, 26, 120),
        ecs::Transform{{-62.57545f, 89.04969f, 50.541714f}, look_along({0.5214621f, -0.7420808f, -0.4211810f})},
        SunLight{}, ecs::Name{"SunLight"});
    commands.insert_resource(render::AmbientLight{render::srgb_to_linear(render::float3{0.52f, 0.66f, 0.95f}), 300});
  }
}

testing::WindowCapture capture(const std::string& name, const View& view) {
  return testing::capture_new_game(name, 2.0, [view](ecs::App& app) {
    auto spawned = std::make_shared<bool>(false);
    app.add_systems(ecs::Stage::Update, "view",
                    ecs::system("view", [view, spawned](ecs::Commands commands,
                                                        ecs::Query<ecs::Transform, ecs::With<MainCamera>> cameras,
                                                        ecs::Query<render::DirectionalLight, ecs::With<SunLight>> suns,
                                                        ecs::Query<ui::Style, ecs::Without<ecs::Parent>> hud_roots) {
                      show_view(view, commands, cameras, suns, hud_roots, *spawned);
                    }));
  });
}

float luminance(const uint8_t* c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

// Grass (green above red and blue) or soil (red above green above blue).
bool grass_hued(const uint8_t* c) { return c[1] > c[0] + 8 && c[1] > c[2]; }
bool soil_hued(const uint8_t* c) { return c[0] > c[1] + 8 && c[1] > c[2]; }
bool terrain_hued(const uint8_t* c) { return grass_hued(c) || soil_hued(c); }

// The camera's start: at (0, 9, 10), looking at (0, 5, 0) over the plateau towards the northern hills.
const View kStart{{0, 9, 10}, {0, -4, -10}};

TEST(TerrainWindow, TheStartViewShowsGrassTopsAndBandedSides) {
  const testing::WindowCapture shot = capture("terrain", kStart);
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  const render::Image& img = shot.image;
  ASSERT_EQ(img.width, 1440u);
  ASSERT_EQ(img.height, 900u);
  // Grass (green above red and blue) covers most of the picture below the horizon; soil (red above
  // green above blue) shows under the grass bands of the hills' side faces.
  std::size_t samples = 0, grass = 0, soil = 0, dark_grass = 0;
  for (uint32_t y = img.height / 5; y < img.height; y += 2)
    for (uint32_t x = 0; x < img.width; x += 2) {
      const uint8_t* c = img.at(x, y);
      ++samples;
      if (grass_hued(c)) {
        ++grass;
        if (luminance(c) < 60) ++dark_grass;
      } else if (soil_hued(c)) {
        ++soil;
      }
    }
  EXPECT_GT(grass, samples / 2) << "grass tops fill the view";
  EXPECT_GT(soil, samples / 200) << "soil under the grass bands";
  EXPECT_GT(dark_grass, samples / 100) << "grass faces turned from the sun";
  std::printf("[ capture  ] %s: %zu grass, %zu soil, %zu dark grass of %zu samples, %.0f ms per frame\n",
              shot.png.c_str(), grass, soil, dark_grass, samples, shot.frame_ms);
}

// The same view with and without the sun's shadows: the terrain casts them onto itself, and they darken
// it without blackening it.
TEST(TerrainWindow, TheTerrainCastsAndReceivesShadows) {
  const testing::WindowCapture lit = capture("terrain-shadowed", kStart);
  View flat = kStart;
  flat.shadows = false;
  const testing::WindowCapture unshadowed = capture("terrain-unshadowed", flat);
  ASSERT_TRUE(lit.error.empty()) << lit.error;
  ASSERT_TRUE(unshadowed.error.empty()) << unshadowed.error;
  // Only samples that show the terrain without shadows count: the player and the deposits move a little
  // between the two runs.
  std::size_t terrain = 0, darker = 0, still_terrain = 0, lighter = 0;
  for (uint32_t y = 0; y < lit.image.height; y += 2)
    for (uint32_t x = 0; x < lit.image.width; x += 2) {
      const uint8_t *with = lit.image.at(x, y), *without = unshadowed.image.at(x, y);
      if (!terrain_hued(without)) continue;
      ++terrain;
      const float a = luminance(with), b = luminance(without);
      if (a < b - 12) {
        ++darker;
        if (terrain_hued(with)) ++still_terrain;
      }
      if (a > b + 12 && terrain_hued(with)) ++lighter;
    }
  EXPECT_GT(darker, terrain / 100) << "shadows fall on the terrain";
  EXPECT_GT(still_terrain, darker * 3 / 4)
      << "shadowed grass and soil keep their colour: the ambient light reaches them";
  EXPECT_LT(lighter, terrain / 1000) << "shadows only darken";
  std::printf("[ capture  ] %s and %s: %zu of %zu terrain samples in shadow, %zu of them still terrain-coloured\n",
              lit.png.c_str(), unshadowed.png.c_str(), darker, terrain, still_terrain);
}

// The rim of hills hides the coast from the plateau, so the shore is seen from above the start: the island
// in the middle of the view, and past its shore, towards the picture's corners, no land.
TEST(TerrainWindow, FromAboveTheLandEndsAtTheShore) {
  const testing::WindowCapture shot = capture("terrain-shore", View{{0, 75, 75}, {0, -75, -75}});
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  const render::Image& img = shot.image;
  std::size_t centre = 0, centre_land = 0, corners = 0, corner_land = 0;
  for (uint32_t y = 0; y < img.height; y += 2)
    for (uint32_t x = 0; x < img.width; x += 2) {
      const float dx = (static_cast<float>(x) - 720.0f) / 720.0f, dy = (static_cast<float>(y) - 450.0f) / 450.0f;
      const bool land = terrain_hued(img.at(x, y));
      if (dx * dx + dy * dy < 0.04f) ++centre, centre_land += land;
      if (std::abs(dx) > 0.9f && std::abs(dy) > 0.8f) ++corners, corner_land += land;
    }
  EXPECT_GT(centre_land, centre * 9 / 10) << "the island under the start";
  EXPECT_LT(corner_land, corners / 10) << "the sea beyond the shore";
  std::printf("[ capture  ] %s: %zu of %zu centre samples land, %zu of %zu corner samples\n", shot.png.c_str(),
              centre_land, centre, corner_land, corners);
}

}  // namespace
}  // namespace korvan::app
