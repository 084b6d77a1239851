// The watchdog's window calls on X11, on a connection of its own (never the one SDL or the renderer use).
// Without a window manager (a bare Xvfb) only the move has an effect; the properties are still written so
// that a window manager arriving later honours them.
#pragma once

#include <cstdint>
#include <memory>

#include "winwatch/winwatch.h"

namespace korvan::app {

// An open display connection and the atoms the watchdog uses. Errors on it (the window gone at exit, say)
// are swallowed; errors on other connections go to the handlers that were there before. A lost server
// marks the connection broken instead of ending the process.
class X11Connection {
 public:
  static std::unique_ptr<X11Connection> open();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  struct Atoms {
    unsigned long wm_state, net_wm_state, skip_taskbar, skip_pager, hidden, active_window, user_time, cardinal, atom;
  };
  void* display() const { return display_; }
  const Atoms& atoms() const { return atoms_; }
  bool broken() const { return broken_; }
  // Waits until the server has handled every request sent so far.
  void sync();

 private:
  X11Connection() = default;
  static void on_io_error(void* display, void* self);
  void* display_ = nullptr;
  Atoms atoms_{};
  bool broken_ = false;
};

class X11WatchedWindow final : public WatchedWindow {
 public:
  X11WatchedWindow(X11Connection& connection, std::uintptr_t window) : c_(connection), window_(window) {}

  WatchStyle style() override;
  void set_style(const WatchStyle& style) override;
  void move_to(int x, int y) override;
  void show_without_activation() override;
  bool iconic() override;
  bool visible() override;
  bool is_foreground() override;
  std::optional<ScreenRect> rect() override;
  std::pair<int, int> screen_size() override;

 private:
  X11Connection& c_;
  std::uintptr_t window_;
};

}  // namespace korvan::app
