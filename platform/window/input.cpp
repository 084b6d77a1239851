/*
 * Folds input events into per-frame state that the queries read. Each key or button has one byte:
 * the held bit lasts until release, the down and up bits until begin_frame. So begin_frame must
 * run before a frame's events are fed in, or it would wipe them. Codes out of range are ignored
 * and read as not pressed.
 */
#include "window/input.h"

namespace korvan::window {

namespace {
bool key_ok(int k) { return k >= 0 && k < kKeyCount; }
bool button_ok(MouseButton b) { return static_cast<int>(b) > 0 && static_cast<int>(b) < kButtonCount; }
}  // namespace

void Input::press(uint8_t& s) {
  // Key repeat sends more downs while held; only the first one is a fresh press.
  if (!(s & kHeld)) s |= kHeld | kDown;
}

void Input::release(uint8_t& s) {
  // The down bit is kept, so a tap within one frame goes 3 to 6 and still reports both
  // just_pressed and just_released.
  if (s & kHeld) s = static_cast<uint8_t>((s & ~kHeld) | kUp);
}

void Input::begin_frame() {
  for (auto& k : keys_) k &= kHeld;
  for (auto& b : buttons_) b &= kHeld;
  motion_x_ = motion_y_ = wheel_x_ = wheel_y_ = 0;
}

void Input::key_down(int k) {
  if (key_ok(k)) press(keys_[k]);
}
void Input::key_up(int k) {
  if (key_ok(k)) release(keys_[k]);
}
void Input::button_down(MouseButton b) {
  if (button_ok(b)) press(buttons_[static_cast<int>(b)]);
}
void Input::button_up(MouseButton b) {
  if (button_ok(b)) release(buttons_[static_cast<int>(b)]);
}

void Input::mouse_moved(float x, float y, float dx, float dy) {
  mouse_x_ = x;
  mouse_y_ = y;
  motion_x_ += dx;
  motion_y_ += dy;
}

void Input::wheel(float dx, float dy) {
  wheel_x_ += dx;
  wheel_y_ += dy;
}

// Going through release sets the up bit on held entries only, so callers see an ordinary
// just_released.
void Input::release_all() {
  for (auto& k : keys_) release(k);
  for (auto& b : buttons_) release(b);
}

bool Input::pressed(int k) const { return key_ok(k) && (keys_[k] & kHeld); }
bool Input::just_pressed(int k) const { return key_ok(k) && (keys_[k] & kDown); }
bool Input::just_released(int k) const { return key_ok(k) && (keys_[k] & kUp); }
bool Input::pressed(MouseButton b) const { return button_ok(b) && (buttons_[static_cast<int>(b)] & kHeld); }
bool Input::just_pressed(MouseButton b) const { return button_ok(b) && (buttons_[static_cast<int>(b)] & kDown); }
bool Input::just_released(MouseButton b) const { return button_ok(b) && (buttons_[static_cast<int>(b)] & kUp); }

}  // namespace korvan::window
