#pragma once
// The primary window. The renderer draws into it through its native X11 handle;
// SDL only owns the window and its events (no SDL GL context is made).
#include <cstdint>
#include <memory>
#include <string>

#include "window/input.h"

struct SDL_Window;

namespace korvan::window {

enum class PresentMode : uint8_t {
  AutoVsync,  // vertical sync where the driver offers it
  Immediate,  // no vsync
};

struct WindowConfig {
  std::string title = "korvan";
  int width = 1280;
  int height = 720;
  int min_width = 0;  // 0: no minimum
  int min_height = 0;
  bool resizable = true;
  bool hidden = false;
  PresentMode present_mode = PresentMode::AutoVsync;
};

struct NativeHandle {
  void* display = nullptr;  // X11 Display*
  uintptr_t window = 0;     // X11 Window
};

class Window {
 public:
  // Null with a reason in `error` when there is no display or SDL fails.
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Starts a new input frame and drains the event queue into `input`.
  // Returns false once the window has been asked to close; the loop should end then.
  bool pump(Input& input);

  bool close_requested() const { return close_requested_; }
  NativeHandle native_handle() const;
  int width() const;  // drawable size in pixels
  int height() const;
  std::string title() const;
  void min_size(int* w, int* h) const;
  PresentMode present_mode() const { return present_mode_; }
  SDL_Window* sdl() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  PresentMode present_mode_ = PresentMode::AutoVsync;
  bool close_requested_ = false;
};

// Environment fixes that must be in place before any GL context exists (see window.cpp).
void apply_gl_environment(PresentMode mode);

}  // namespace korvan::window
