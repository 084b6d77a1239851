#pragma once
// Keyboard and mouse state for one frame. Keys are addressed by physical position
// (SDL scancodes), so the controls stay where they are on any keyboard layout.
#include <array>
#include <cstdint>

namespace korvan::window {

inline constexpr int kKeyCount = 512;   // SDL_NUM_SCANCODES
inline constexpr int kButtonCount = 8;  // SDL mouse buttons are numbered from 1

enum class MouseButton : uint8_t { Left = 1, Middle = 2, Right = 3, X1 = 4, X2 = 5 };

class Input {
 public:
  // Starts a new frame: the "just" flags and the motion/wheel sums of the last frame are cleared.
  void begin_frame();

  void key_down(int scancode);
  void key_up(int scancode);
  void button_down(MouseButton b);
  void button_up(MouseButton b);
  void mouse_moved(float x, float y, float dx, float dy);
  void wheel(float dx, float dy);
  // Focus loss: every held key and button is released so nothing sticks down.
  void release_all();

  bool pressed(int scancode) const;
  bool just_pressed(int scancode) const;
  bool just_released(int scancode) const;
  bool pressed(MouseButton b) const;
  bool just_pressed(MouseButton b) const;
  bool just_released(MouseButton b) const;

  float mouse_x() const { return mouse_x_; }
  float mouse_y() const { return mouse_y_; }
  // Sums over the frame.
  float motion_x() const { return motion_x_; }
  float motion_y() const { return motion_y_; }
  float wheel_x() const { return wheel_x_; }
  float wheel_y() const { return wheel_y_; }

 private:
  enum : uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
  static void press(uint8_t& s);
  static void release(uint8_t& s);

  std::array<uint8_t, kKeyCount> keys_{};
  std::array<uint8_t, kButtonCount> buttons_{};
  float mouse_x_ = 0, mouse_y_ = 0, motion_x_ = 0, motion_y_ = 0, wheel_x_ = 0, wheel_y_ = 0;
};

}  // namespace korvan::window
