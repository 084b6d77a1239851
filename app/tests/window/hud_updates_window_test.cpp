// The HUD kept up to date in the real window: the research demo with the player beside a lab that is
// researching, and a toast on screen, one second of play in. Leaves hud-updates.png in the test's
// temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/demo.h"
#include "hud/markers.h"
#include "shared/resources.h"
#include "support/pixel_counts.h"
#include "support/window_capture.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::count_near;

// Start-up's last step here: the research demo, the player 1.6 m from its first lab, and Telemetry under
// research, 20 of its 50 points gathered.
void research_demo_at_a_lab(ecs::ResMut<Game> game) {
  GameState& s = game->state;
  s = create_research_demo(s.seed);
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::lab) {
      s.player.x = b.x + 1.6f;
      s.player.z = b.z;
      s.player.y = ground_height(s, s.player.x, s.player.z);
      break;
    }
  s.research.current = TechId::telemetry;
  s.research.progress[TechId::telemetry] = 20;
}

// A toast raised in the first frame: one second of play later it has faded in (over 0.16 s) and is
// still far from fading out (over the last 0.5 s of its 3.4 s).
void raise_a_toast(ecs::EventWriter<ToastEvent> toasts, ecs::Local<bool> raised) {
  if (*raised) return;
  toasts.send({"Исследование начато: Телеметрия", ToastKind::Success});
  *raised = true;
}

TEST(HudUpdatesWindow, ALabAtWorkAndAToast) {
  Mode mode;  // normal play: the start state is this test's, and no self-play drives it
  const testing::WindowCapture shot = testing::capture_game("hud-updates", 1.0, mode, [](ecs::App& app) {
    app.add_startup(ecs::system<research_demo_at_a_lab>());
    app.add_systems(ecs::Stage::Update, "toast", ecs::system<raise_a_toast>());
  });
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  const render::Image& img = shot.image;
  ASSERT_EQ(img.width, 1440u);

  // The toast at the top centre: its green left border, dot and text (SUCCESS, 115 237 166). When frames
  // come slowly the newest may stand under an older one that is fading out over the sky, so the whole
  // column is counted.
  EXPECT_GT(count_near(img, {400, 14, 1040, 140}, 115, 237, 166, 30), 100u) << "no toast";
  // The object panel shows the lab: its progress in the science blue (125 212 252) in the right column.
  EXPECT_GT(count_near(img, {1084, 300, 1414, 760}, 125, 212, 252, 30), 20u) << "no lab progress";
  // Its progress bar, 40 % of the way, in the accent cyan (120 230 245).
  EXPECT_GT(count_near(img, {1090, 370, 1380, 395}, 120, 230, 245, 30), 200u) << "no lab progress bar";
  // All five objectives done: their five progress bars full and green (3 px × 300 px each).
  EXPECT_GT(count_near(img, {60, 150, 390, 360}, 115, 237, 166, 30), 5u * 600) << "objectives not complete";
  // The prompt of the lab over the build bar, with its hold bar 40 % filled in orange (WARN, 255 176 92).
  EXPECT_GT(count_near(img, {540, 620, 900, 650}, 255, 176, 92, 30), 200u) << "no hold bar";
  std::printf("[ capture  ] %s; %.2f ms per frame\n", shot.png.c_str(), shot.frame_ms);
}

}  // namespace
}  // namespace korvan::app
