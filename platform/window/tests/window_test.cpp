/*
 * Opens a real window on a private X server, pushes synthetic SDL events and checks what
 * Window::pump passes to Input. The refusal test needs no server, because the size is checked
 * before SDL starts.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "window/testing/xvfb.h"
#include "window/window.h"

using namespace korvan::window;

TEST(Window, OpensWithTitleSizeAndLimitsAndClosesOnRequest) {
  // Declared before the window so that it is destroyed after it; the window must close while its X
  // server still runs.
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  WindowConfig cfg;
  cfg.title = "PROJECT KORVAN — Тувелин";
  cfg.width = 640;
  cfg.height = 400;
  cfg.min_width = 320;
  cfg.min_height = 200;
  std::string err;
  auto w = Window::create(cfg, &err);
  ASSERT_TRUE(w) << err;
  EXPECT_EQ(w->title(), cfg.title);
  EXPECT_EQ(w->width(), 640);
  EXPECT_EQ(w->height(), 400);
  int mw = 0, mh = 0;
  w->min_size(&mw, &mh);
  EXPECT_EQ(mw, 320);
  EXPECT_EQ(mh, 200);
  EXPECT_NE(w->native_handle().window, 0u);
  EXPECT_NE(w->native_handle().display, nullptr);

  // Drains the events caused by opening the window, so that later pumps start from the pushed
  // ones.
  Input in;
  EXPECT_TRUE(w->pump(in));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&key);
  EXPECT_TRUE(w->pump(in));
  EXPECT_TRUE(in.just_pressed(SDL_SCANCODE_W));

  // Three events go into one pump, which must handle them all in the same input frame.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&down);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  // With the normal direction the sign is kept, so y = -2 arrives as -2.
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&wheel);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 30;
  move.motion.y = 40;
  move.motion.xrel = 5;
  move.motion.yrel = -3;
  SDL_PushEvent(&move);
  EXPECT_TRUE(w->pump(in));
  EXPECT_TRUE(in.pressed(SDL_SCANCODE_W));  // still held from the earlier frame
  EXPECT_FALSE(in.just_pressed(SDL_SCANCODE_W));
  EXPECT_TRUE(in.just_pressed(MouseButton::Right));
  EXPECT_FLOAT_EQ(in.wheel_y(), -2);
  EXPECT_FLOAT_EQ(in.motion_x(), 5);
  EXPECT_FLOAT_EQ(in.motion_y(), -3);
  EXPECT_FLOAT_EQ(in.mouse_x(), 30);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit event sets the close flag during this pump, so the same call already returns false.
  EXPECT_FALSE(w->pump(in));
  EXPECT_TRUE(w->close_requested());
}

TEST(Window, BadSizeIsRefusedWithAReason) {
  WindowConfig cfg;
  cfg.width = 0;
  std::string err;
  EXPECT_EQ(Window::create(cfg, &err), nullptr);
  EXPECT_FALSE(err.empty());
}
