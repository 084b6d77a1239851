// The building models as the window draws them: the automation and research demos, each with a building
// in hand and its ghost, and one building of every kind in a row, each seen by a camera framing the
// whole factory. Every building must be drawn where the core has it, its root on the ground under it, and
// the ghost in its verdict's colour. The HUD and the backdrop are hidden: these pictures are of the
// models. Leaves buildings-<scene>.png in the test's temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "actors/actor_components.h"
#include "engine/demo.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "shared/resources.h"
#include "support/play_clock.h"
#include "support/scene_stand_ins.h"
#include "support/window_capture.h"
#include "ui/style.h"
#include "voxel/voxel.h"
#include "window/testing/xvfb.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

struct Scene {
  std::string name;
  BotScenario scenario;
  std::function<std::optional<GameState>()> state;  // none: the scenario's own demo
  std::optional<Selection> in_hand;                 // a building tool held, to show its ghost
};

struct Shot {
  render::Image image;
  GameState state;  // as it was in the frame drawn
  GhostInfo ghost;
  std::vector<BuildingVisual> visuals;
  glm::mat4 view_projection{1.0f};
  fs::path path;
};

// The camera's frame: the buildings' box seen from the south, above and behind, far enough for all.
struct Framing {
  glm::vec3 eye, target;
};
Framing frame_buildings(const GameState& s, std::optional<glm::vec2> extra) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const BuildingState& b : s.buildings) {
    lo = glm::min(lo, glm::vec2(b.x, b.z));
    hi = glm::max(hi, glm::vec2(b.x, b.z));
  }
  if (extra) {
    lo = glm::min(lo, *extra);
    hi = glm::max(hi, *extra);
  }
  const glm::vec2 c = (lo + hi) * 0.5f;
  const float span = std::max(glm::length(hi - lo), 4.0f);
  const float ground = ground_height(s, c.x, c.y);
  const glm::vec3 target(c.x, ground + 0.8f, c.y);
  return {target + glm::vec3(0, 0.55f, 1.0f) * (span * 0.85f + 4.0f), target};
}

Shot run_scene(const Scene& scene) {
  const fs::path dir = fs::temp_directory_path() / ("korvan-buildings-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Mode mode;
  mode.bot = true;  // no autosave into the player's folder; the demos start in self-play
  mode.scenario = scene.scenario;
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  StartSources sources = real_sources();
  if (scene.state) {
    auto make = scene.state;
    sources.demo = [make](BotScenario, u32) { return make(); };
  }

  ecs::App app;
  build_app(app, mode, sources);
  testing::park_bot(app);  // a still demo scene, not a self-play run
  std::string error;
  GameWindow game = open_game_window(app, &error);
  EXPECT_TRUE(game.window) << error;
  Shot shot;
  if (!game.window) return shot;
  testing::run_on_play_clock(app, game);  // the picture shows the frame that asks for it
  render::Renderer* renderer = game.renderer.get();
  shot.path = dir / ("buildings-" + scene.name + ".png");

  int frame = 0;
  double framed_at = -1;
  std::string png_error = "not captured";
  std::optional<Framing> framing;
  app.add_systems(
      ecs::Stage::Update, "watch",
      ecs::system("watch",
                  [&](ecs::Commands commands, ecs::Res<ecs::Time> t, ecs::Res<Game> g, ecs::Res<GhostInfo> ghost,
                      ecs::ResMut<Selection> selection, ecs::Query<ecs::Transform, ecs::With<MainCamera>> cameras,
                      ecs::Query<ecs::Entity, ecs::With<SunLight>> suns, ecs::Query<const BuildingVisual> visuals,
                      ecs::Query<ui::Style, ecs::Without<ecs::Parent>> hud_roots,
                      ecs::Query<ecs::Entity, const ecs::Name, ecs::Without<ecs::Visibility>> named,
                      ecs::EventWriter<ecs::AppExit> exit) {
                    ++frame;
                    // The pictures are of the buildings: the HUD's panels would cover buildings at the edges, and the
                    // sky and the sea behind them would leave no pixel at the clear colour, so both are hidden.
                    testing::hide_hud(hud_roots);
                    testing::hide_backdrop(commands, named);
                    if (frame == 1 && scene.in_hand) *selection = *scene.in_hand;
                    // The ghost's spot is known from the second frame on.
                    if (frame == 2) {
                      std::optional<glm::vec2> ghost_at;
                      if (ghost->kind != 255) ghost_at = glm::vec2(ghost->x, ghost->z);
                      framing = frame_buildings(g->state, ghost_at);
                      // Until the scene's own camera and sun are in the game, the test brings its own.
                      testing::bring_camera_and_sun(commands, !cameras.empty(), !suns.empty());
                      framed_at = t->elapsed;
                    }
                    // Written every frame, after the game's own camera has moved: this picture is framed by the test.
                    if (framing) {
                      cameras.each([&](ecs::Transform& cam) {
                        cam = ecs::Transform{framing->eye, look_along(framing->target - framing->eye)};
                      });
                    }
                    // A second and a half of play after the framing: every model has popped in.
                    if (framed_at >= 0 && t->elapsed > framed_at + 1.5) {
                      shot.state = g->state;
                      shot.ghost = *ghost;
                      visuals.each([&](const BuildingVisual& v) { shot.visuals.push_back(v); });
                      const bool requested = renderer->request_capture([&](const render::Image& img) {
                        shot.image = img;
                        png_error = render::write_png(shot.path.native(), img);
                      });
                      exit.send(ecs::AppExit{requested ? 0 : 2});
                    }
                    if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
                  }));
  EXPECT_EQ(app.run(), 0) << "the picture was not drawn";
  EXPECT_TRUE(png_error.empty()) << png_error;
  const float aspect = static_cast<float>(shot.image.width) / static_cast<float>(std::max(shot.image.height, 1u));
  const render::Camera3d lens;
  if (framing)
    shot.view_projection = glm::perspective(lens.fov_y, aspect, lens.near, lens.far) *
                           glm::lookAt(framing->eye, framing->target, glm::vec3(0, 1, 0));
  return shot;
}

glm::vec2 to_pixel(const Shot& shot, glm::vec3 p) {
  const glm::vec4 clip = shot.view_projection * glm::vec4(p, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(shot.image.width),
          (0.5f - ndc.y * 0.5f) * static_cast<float>(shot.image.height)};
}

// The summed colour of the pixels in a square around p that stand out from the dark clear colour.
glm::vec3 colour_near(const render::Image& img, glm::vec2 p, int half) {
  glm::vec3 sum(0);
  for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
    for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= static_cast<int>(img.width) || y >= static_cast<int>(img.height)) continue;
      const uint8_t* c = img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      if (c[0] + c[1] + c[2] > 45) sum += glm::vec3(c[0], c[1], c[2]);
    }
  return sum;
}

// How many pixels in a square around (px, py) stand out from the dark clear colour.
std::size_t drawn_near(const render::Image& img, glm::vec2 p, int half) {
  std::size_t n = 0;
  for (int y = static_cast<int>(p.y) - half; y <= static_cast<int>(p.y) + half; ++y)
    for (int x = static_cast<int>(p.x) - half; x <= static_cast<int>(p.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= static_cast<int>(img.width) || y >= static_cast<int>(img.height)) continue;
      const uint8_t* c = img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      if (c[0] + c[1] + c[2] > 45) ++n;
    }
  return n;
}

void expect_every_building_drawn_on_the_ground(const Shot& shot, std::size_t expected) {
  ASSERT_EQ(shot.image.width, 1440u);
  ASSERT_EQ(shot.state.buildings.size(), expected);
  ASSERT_EQ(shot.visuals.size(), expected) << "one model per building";
  for (const BuildingState& b : shot.state.buildings) {
    SCOPED_TRACE(b.id);
    const auto v =
        std::find_if(shot.visuals.begin(), shot.visuals.end(), [&](const BuildingVisual& x) { return x.id == b.id; });
    ASSERT_NE(v, shot.visuals.end());
    EXPECT_EQ(v->kind, static_cast<u8>(b.kind));
    EXPECT_EQ(v->x, b.x);
    EXPECT_EQ(v->z, b.z);
    EXPECT_FLOAT_EQ(v->base_y, ground_height(shot.state, b.x, b.z) - 0.07f) << "the root stands on the ground";
    // Its middle, projected into the picture, is drawn.
    const glm::vec2 px = to_pixel(shot, {b.x, v->base_y + 0.6f, b.z});
    EXPECT_GT(drawn_near(shot.image, px, 6), 25u) << "nothing drawn at " << px.x << "," << px.y;
    std::printf("[ building ] %s kind %d at (%.2f, %.2f) drawn at pixel (%.0f, %.0f)\n", b.id.c_str(),
                static_cast<int>(b.kind), b.x, b.z, px.x, px.y);
  }
  // The ghost of the building in hand, when there is one, shows its verdict: its gem high above the
  // ground is green where the building may stand and red where not.
  if (shot.ghost.kind != 255) {
    const float ground = ground_height(shot.state, shot.ghost.x, shot.ghost.z);
    const glm::vec2 gem = to_pixel(shot, {shot.ghost.x, ground + 0.1f + 4.15f * 1.08f, shot.ghost.z});
    const glm::vec3 c = colour_near(shot.image, gem, 5);
    EXPECT_GT(c.r + c.g + c.b, 0.0f) << "no ghost drawn at " << gem.x << "," << gem.y;
    // The gem is translucent: the green terrain behind it lightens it, so a valid gem is less green than
    // it would be over the clear colour.
    if (shot.ghost.valid) {
      EXPECT_GT(c.g, 1.3f * c.r) << "a valid ghost is green";
    } else {
      EXPECT_GT(c.r, 1.5f * c.g) << "a refused ghost is red";
    }
    std::printf("[ ghost    ] kind %d %s at (%.2f, %.2f), gem colour sum %.0f %.0f %.0f\n", shot.ghost.kind,
                shot.ghost.valid ? "valid" : "refused", shot.ghost.x, shot.ghost.z, c.r, c.g, c.b);
  }
  // The corners still show the sky's clear colour: the models are drawn where they are, not everywhere.
  EXPECT_LT(drawn_near(shot.image, {4, 4}, 3), 5u);
  std::printf("[ capture  ] %s\n", shot.path.c_str());
}

TEST(BuildingsWindow, AutomationDemo) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const Selection storage{static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::storage), Dir::north};
  const Shot shot = run_scene({"automation", BotScenario::Automation, nullptr, storage});
  expect_every_building_drawn_on_the_ground(shot, 2);
}

TEST(BuildingsWindow, ResearchDemoWithALabInHand) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const Selection lab{static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::lab), Dir::north};
  const Shot shot = run_scene({"research", BotScenario::Research, nullptr, lab});
  expect_every_building_drawn_on_the_ground(shot, 4);
}

TEST(BuildingsWindow, EveryKindInARow) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const auto row = [] {
    GameState s = create_automation_demo(20261221);
    s.buildings.clear();
    for (BuildingType kind : kAllBuildingTypes) {
      BuildingState b;
      b.id = "b";
      b.id += std::to_string(s.next_building_id++);
      b.kind = kind;
      b.x = -10.5f + 3.5f * static_cast<float>(b.kind);
      b.z = 8.5f;
      b.yaw = 0.35f;
      s.buildings.push_back(b);
    }
    // The player stands south of the row with plenty in the backpack, a storage's ghost ahead of them.
    for (u32& n : s.inventory.counts) n = 500;
    s.player.x = 0.5f;
    s.player.z = 16.5f;
    s.player.y = ground_height(s, s.player.x, s.player.z);
    s.camera.yaw = 0;
    return std::optional<GameState>(s);
  };
  const Selection storage{static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::storage), Dir::north};
  const Shot shot = run_scene({"every-kind", BotScenario::Automation, row, storage});
  EXPECT_TRUE(shot.ghost.valid) << "open ground south of the row; refusal " << static_cast<int>(shot.ghost.reason);
  expect_every_building_drawn_on_the_ground(shot, 7);
}

}  // namespace
}  // namespace korvan::app
