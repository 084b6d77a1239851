// The game started on the largest save the load checks accept (support/largest_state.h), as a player starts
// it: the file at the save path, loaded at start-up. It draws five seconds of play and ends with status 0,
// while Filament holds objects only for what the scene draws. Leaves largest-save.png in its temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gameplay/frame_advance.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "render/object_counts.h"
#include "render/screenshot.h"
#include "save/save.h"
#include "shared/resources.h"
#include "support/largest_state.h"
#include "support/play_clock.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

constexpr double kPlaySeconds = 5.0;
// The longest update the game takes whole: a sanitized build spends seconds on each update of this world.
constexpr float kStep = kMaxFrameStep;

TEST(LargestSaveWindow, StartsOnItDrawsAndEndsCleanly) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const fs::path dir = fs::temp_directory_path() / ("korvan-largest-save-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const GameState start = testing::largest_state();
  ASSERT_EQ(start.conveyors.size(), testing::kLargestBelts);
  ASSERT_EQ(save_game(dir / "savegame.json", start), std::nullopt);

  Mode mode;  // normal play: the save at the save path is loaded at start-up
  mode.save_path = dir / "savegame.json";
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  ecs::App app;
  build_app(app, mode, real_sources());
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  testing::run_on_play_clock(app, game, kStep);

  // In the frame that ends the run: what was loaded, what the scene holds, and its picture.
  render::Renderer* renderer = game.renderer.get();
  const fs::path png = dir / "largest-save.png";
  std::string png_error = "not captured";
  StartupLoad load;
  std::size_t belts = 0, entries = 0, waiting = 0, lights_waiting = 0;
  render::FilamentCounts held;
  std::uint64_t drawn = 0;
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::Res<Game> g, ecs::Res<StartupLoad> l,
                                           ecs::EventWriter<ecs::AppExit> exit) {
                    if (t->elapsed > kPlaySeconds + 120.0) exit.send(ecs::AppExit{2});
                    if (t->elapsed < kPlaySeconds) return;
                    load = *l;
                    belts = g->state.conveyors.size();
                    const render::Scene& scene = renderer->scene();
                    entries = scene.size();
                    waiting = scene.renderables_waiting();
                    lights_waiting = scene.lights_waiting();
                    held = render::count_filament_objects(renderer->engine());
                    drawn = renderer->frames_rendered();
                    const bool requested = renderer->request_capture(
                        [&](const render::Image& img) { png_error = render::write_png(png.native(), img); });
                    exit.send(ecs::AppExit{requested ? 0 : 2});
                  }));
  EXPECT_EQ(app.run(), 0);

  EXPECT_TRUE(load.loaded) << load.error.value_or("");
  EXPECT_EQ(belts, testing::kLargestBelts);
  EXPECT_GT(drawn, testing::kDrawnFirstFrames);
  EXPECT_TRUE(png_error.empty()) << png_error;
  // Far more entries than Filament can draw: the rest wait, and own nothing there. Besides the scene's,
  // Filament holds a fixed few: the HUD's renderable with its draw commands, and the transforms of the
  // cameras (the renderer's, the HUD's, Filament's own for its shadow maps).
  constexpr std::size_t kFixedFew = 64;
  EXPECT_GT(entries, 10 * render::Scene::kMaxRenderablesInScene);
  EXPECT_GT(waiting, 0u);
  EXPECT_GT(lights_waiting, 0u);
  EXPECT_LE(held.renderables, render::Scene::kMaxRenderablesInScene + 1);
  EXPECT_LE(held.primitives, render::Scene::kMaxRenderablesInScene + kFixedFew);
  EXPECT_LE(held.transforms, render::Scene::kMaxRenderablesInScene + kFixedFew);
  EXPECT_LE(held.lights, render::Scene::kMaxLightsInScene);
  std::printf(
      "[ figures  ] %zu scene entries, %zu renderables and %zu lights waiting; Filament holds %zu "
      "renderables (%zu primitives), %zu transforms, %zu lights; %.1f ms per frame, %llu frames drawn\n",
      entries, waiting, lights_waiting, held.renderables, held.primitives, held.transforms, held.lights,
      renderer->stats().frame_ms(), static_cast<unsigned long long>(drawn));
  std::printf("[ capture  ] %s\n", png.c_str());
}

}  // namespace
}  // namespace korvan::app
