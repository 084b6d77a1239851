// The game started on the largest save the load checks accept (support/largest_state.h), as a player starts
// it: the file at the save path, loaded at start-up. It draws five seconds of play and ends with status 0,
// while Filament holds objects only for what the scene draws. Leaves largest-save.png in its temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gameplay/frame_advance.h"
#include "gameplay/gameplay_resources.h"
#include "render/ecs_components.h"
#include "render/object_counts.h"
#include "render/renderer.h"
#include "save/save.h"
#include "shared/resources.h"
#include "support/largest_state.h"
#include "support/window_capture.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

constexpr double kPlaySeconds = 5.0;
// The longest update the game takes whole: a sanitized build spends seconds on each update of this world.
constexpr float kStep = kMaxFrameStep;

TEST(LargestSaveWindow, StartsOnItDrawsAndEndsCleanly) {
  const GameState start = testing::largest_state();
  ASSERT_EQ(start.conveyors.size(), testing::kLargestBelts);

  // In the frame that ends the run: what was loaded, what the scene holds.
  StartupLoad load;
  std::size_t belts = 0, entries = 0, waiting = 0, lights_waiting = 0;
  render::FilamentCounts held;
  std::uint64_t drawn = 0;
  std::string save_error;
  const auto prepare = [&](ecs::App& app) {
    // Normal play: the save at the save path is loaded at start-up.
    const fs::path save = app.world().resource<Mode>()->save_path;
    fs::create_directories(save.parent_path());
    save_error = save_game(save, start).value_or("");
    app.add_systems(ecs::Stage::Update, "note",
                    ecs::system("note", [&](ecs::Res<ecs::Time> t, ecs::Res<Game> g, ecs::Res<StartupLoad> l,
                                            ecs::Res<render::RenderContext> ctx) {
                      if (t->elapsed < kPlaySeconds) return;
                      render::Renderer& renderer = *ctx->renderer;
                      load = *l;
                      belts = g->state.conveyors.size();
                      entries = renderer.scene().size();
                      waiting = renderer.scene().renderables_waiting();
                      lights_waiting = renderer.scene().lights_waiting();
                      held = render::count_filament_objects(renderer.engine());
                      drawn = renderer.frames_rendered();
                    }));
  };
  const testing::WindowCapture shot = testing::capture_game_when(
      "largest-save", [](double elapsed) { return elapsed >= kPlaySeconds; }, kPlaySeconds + 120.0, Mode{}, prepare,
      kStep);
  ASSERT_TRUE(save_error.empty()) << save_error;
  EXPECT_TRUE(shot.error.empty()) << shot.error;  // started, drew the frame and ended with status 0

  EXPECT_TRUE(load.loaded) << load.error.value_or("");
  EXPECT_EQ(belts, testing::kLargestBelts);
  EXPECT_GT(drawn, testing::kDrawnFirstFrames);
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
      entries, waiting, lights_waiting, held.renderables, held.primitives, held.transforms, held.lights, shot.frame_ms,
      static_cast<unsigned long long>(drawn));
  std::printf("[ capture  ] %s\n", shot.png.c_str());
}

}  // namespace
}  // namespace korvan::app
