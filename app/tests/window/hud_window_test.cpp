// The HUD of a new game as the window draws it: the panels, cards and crosshair over the scene, one
// second in. Leaves hud-window.png in the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/pixel_counts.h"
#include "support/window_capture.h"

namespace korvan::app {
namespace {

using testing::count_bright;
using testing::count_near;

TEST(HudWindow, ANewGameShowsTheWholeHud) {
  const testing::WindowCapture shot = testing::capture_new_game("hud-window", 1.0);
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  const render::Image& captured = shot.image;
  ASSERT_EQ(captured.width, 1440u);
  ASSERT_EQ(captured.height, 900u);

  // The emblem's orange ring in the title block, top left (WARN, 255 176 92).
  EXPECT_GT(count_near(captured, {26, 20, 100, 100}, 255, 176, 92, 24), 100u) << "no emblem";
  // The cyan key badges of the eight cards (ACCENT, 120 230 245), in the lower middle.
  EXPECT_GT(count_near(captured, {380, 560, 1060, 860}, 120, 230, 245, 24), 8u * 150) << "no card badges";
  // Text in the three panels of the right column and in the objectives.
  EXPECT_GT(count_bright(captured, {1084, 20, 1414, 500}, 450), 400u) << "no power or object text";
  EXPECT_GT(count_bright(captured, {26, 100, 398, 500}, 450), 400u) << "no objectives";
  // The crosshair's centre dot, in its idle colour (0.92, 0.97, 1.0 at 0.8 over the dark scene) or, with a
  // voxel in reach, its in-reach colour (0.96, 1.0, 1.0).
  const uint8_t* centre = captured.at(720, 450);
  const auto near = [&](int r, int g, int b) {
    return std::abs(centre[0] - r) <= 14 && std::abs(centre[1] - g) <= 14 && std::abs(centre[2] - b) <= 14;
  };
  EXPECT_TRUE(near(188, 198, 204) || near(245, 255, 255))
      << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
  // Hidden at start: the overlay's gold headline and frame would fill the middle of the screen with
  // thousands of gold pixels (the amber motes drifting there make a few dozen).
  EXPECT_LT(count_near(captured, {420, 300, 1020, 440}, 255, 217, 140, 24), 400u) << "the overlay is showing";
  std::printf("[ capture  ] %s; %.2f ms per frame with the HUD\n", shot.png.c_str(), shot.frame_ms);
}

}  // namespace
}  // namespace korvan::app
