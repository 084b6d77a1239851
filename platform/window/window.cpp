/*
 * Creates the SDL window, hands out its X11 handle for a renderer and turns SDL events into Input
 * calls. Window::create sets the GL environment, starts SDL's video and events, makes the window
 * and accepts it if it has an X11 handle. The caller then runs pump once per frame until it
 * returns false. Each Window holds one reference on the SDL subsystems, given back in its
 * destructor.
 */
#include "window/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdlib>

namespace korvan::window {

void apply_gl_environment(PresentMode mode) {
  // Mesa's llvmpipe advertises framebuffer fetch, and Filament's single-sample path
  // then draws tiled garbage. Hiding the extension fixes it; a user's own override wins.
  setenv("MESA_EXTENSION_OVERRIDE", "-GL_EXT_shader_framebuffer_fetch", 0);
  // The GL context is created by the renderer, not SDL, so the swap interval is
  // the driver's: Mesa syncs to vblank by default and is told not to here.
  if (mode == PresentMode::Immediate) setenv("vblank_mode", "0", 0);
}

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string* error) {
  // Lets each failing step store its reason and return null in one statement; callers may pass no
  // error string.
  auto fail = [&](std::string why) -> std::unique_ptr<Window> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (config.width <= 0 || config.height <= 0) return fail("window size must be positive");
  // Set before SDL starts video, since a driver may read these variables as it loads.
  apply_gl_environment(config.present_mode);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("SDL video init failed: ") + SDL_GetError());

  uint32_t flags = config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* w = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, flags);
  if (!w) {
    std::string why = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
    // No Window exists yet to do this in its destructor, so the subsystem reference is dropped by
    // hand. The reason is saved first, as later SDL calls may change SDL_GetError.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  if (config.min_width > 0 || config.min_height > 0) SDL_SetWindowMinimumSize(w, config.min_width, config.min_height);

  // From here the destructor owns the cleanup: if the handle check below fails, returning null
  // destroys win, which closes the window and releases SDL.
  std::unique_ptr<Window> win(new Window());
  win->window_ = w;
  win->present_mode_ = config.present_mode;
  if (win->native_handle().window == 0) return fail("the window has no X11 handle (not an X11 session)");
  return win;
}

Window::~Window() {
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::pump(Input& input) {
  // Must precede the polling, or it would wipe the edges and sums of the events just read.
  input.begin_frame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: close_requested_ = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
        // Key-up events go elsewhere once focus is gone, so held keys would otherwise stay down.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.release_all();
        break;
      case SDL_KEYDOWN: input.key_down(e.key.keysym.scancode); break;
      case SDL_KEYUP: input.key_up(e.key.keysym.scancode); break;
      // The cast relies on MouseButton sharing SDL's button numbers.
      case SDL_MOUSEBUTTONDOWN: input.button_down(static_cast<MouseButton>(e.button.button)); break;
      case SDL_MOUSEBUTTONUP: input.button_up(static_cast<MouseButton>(e.button.button)); break;
      case SDL_MOUSEMOTION:
        input.mouse_moved(float(e.motion.x), float(e.motion.y), float(e.motion.xrel), float(e.motion.yrel));
        break;
      case SDL_MOUSEWHEEL: {
        // Undoes flipped scrolling: a flipped y of 2 is passed on as -2.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        input.wheel(sign * float(e.wheel.x), sign * float(e.wheel.y));
        break;
      }
      default: break;
    }
  }
  // The flag is never reset, so later pumps also return false.
  return !close_requested_;
}

NativeHandle Window::native_handle() const {
  SDL_SysWMinfo info;
  // SDL requires the caller's version in the struct before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, static_cast<uintptr_t>(info.info.x11.window)};
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

std::string Window::title() const { return SDL_GetWindowTitle(window_); }

void Window::min_size(int* w, int* h) const { SDL_GetWindowMinimumSize(window_, w, h); }

}  // namespace korvan::window
