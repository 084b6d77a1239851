/*
 * Drives Input directly, with no window or SDL, by calling begin_frame and then feeding it key,
 * button, motion and wheel calls as an event loop would. The checks separate held state, which
 * survives begin_frame, from edges and sums, which it clears.
 */
#include <gtest/gtest.h>

#include "window/input.h"

using korvan::window::Input;
using korvan::window::MouseButton;

constexpr int kW = 26;  // SDL_SCANCODE_W

TEST(Input, PressHoldRelease) {
  Input in;
  in.begin_frame();
  in.key_down(kW);
  EXPECT_TRUE(in.pressed(kW));
  EXPECT_TRUE(in.just_pressed(kW));
  EXPECT_FALSE(in.just_released(kW));

  in.begin_frame();
  // The key is already down, so a repeat must not raise a second press edge.
  in.key_down(kW);  // key repeat while held
  EXPECT_TRUE(in.pressed(kW));
  EXPECT_FALSE(in.just_pressed(kW));

  in.begin_frame();
  in.key_up(kW);
  EXPECT_FALSE(in.pressed(kW));
  EXPECT_TRUE(in.just_released(kW));

  in.begin_frame();
  EXPECT_FALSE(in.just_released(kW));
}

// Edges are kept apart from held state: were they worked out by comparing states between frames, a
// tap this short would vanish.
TEST(Input, TapWithinOneFrameIsSeenAsPressAndRelease) {
  Input in;
  in.begin_frame();
  in.button_down(MouseButton::Left);
  in.button_up(MouseButton::Left);
  EXPECT_FALSE(in.pressed(MouseButton::Left));
  EXPECT_TRUE(in.just_pressed(MouseButton::Left));
  EXPECT_TRUE(in.just_released(MouseButton::Left));
  EXPECT_FALSE(in.just_pressed(MouseButton::Right));
}

TEST(Input, MotionAndWheelSumPerFrame) {
  Input in;
  in.begin_frame();
  in.mouse_moved(10, 20, 3, -1);
  in.mouse_moved(12, 25, 2, 5);
  in.wheel(0, 1);
  in.wheel(0, 2);
  // Relative motion adds up, 3 + 2 = 5 here and -1 + 5 = 4 below, while the position is that of
  // the last call.
  EXPECT_FLOAT_EQ(in.motion_x(), 5);
  EXPECT_FLOAT_EQ(in.motion_y(), 4);
  EXPECT_FLOAT_EQ(in.wheel_y(), 3);
  EXPECT_FLOAT_EQ(in.mouse_x(), 12);
  in.begin_frame();
  EXPECT_FLOAT_EQ(in.motion_x(), 0);
  EXPECT_FLOAT_EQ(in.wheel_y(), 0);
  EXPECT_FLOAT_EQ(in.mouse_y(), 25);  // position persists
}

TEST(Input, OutOfRangeCodesAreIgnored) {
  Input in;
  in.key_down(-1);
  in.key_down(100000);
  in.button_down(static_cast<MouseButton>(200));
  EXPECT_FALSE(in.pressed(-1));
  EXPECT_FALSE(in.pressed(100000));
  EXPECT_FALSE(in.pressed(static_cast<MouseButton>(200)));
}

TEST(Input, FocusLossReleasesHeldKeys) {
  Input in;
  in.begin_frame();
  in.key_down(kW);
  in.button_down(MouseButton::Right);
  // Clears the press edges first, so the releases below come from release_all on keys held since
  // an earlier frame.
  in.begin_frame();
  in.release_all();
  EXPECT_FALSE(in.pressed(kW));
  EXPECT_TRUE(in.just_released(kW));
  EXPECT_TRUE(in.just_released(MouseButton::Right));
}
