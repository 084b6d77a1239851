/*
 * Opens an SDL window for the render tests and reads its X11 handle, returning an empty
 * NativeWindow if any step fails; closing destroys the window, clears the caller's struct and
 * shuts SDL down.
 */
#include "native_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace korvan::test {

NativeWindow open_native_window(const char* title, int w, int h) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return {};
  SDL_Window* window = SDL_CreateWindow(title, 0, 0, w, h, SDL_WINDOW_SHOWN);
  if (!window) return {};
  SDL_SysWMinfo wmi;
  // SDL checks this version to know the struct's layout, so it must be filled in before the query.
  SDL_VERSION(&wmi.version);
  if (!SDL_GetWindowWMInfo(window, &wmi)) {
    SDL_DestroyWindow(window);
    return {};
  }
  return {window, uintptr_t(wmi.info.x11.window)};
}

void close_native_window(NativeWindow& w) {
  if (w.window) SDL_DestroyWindow(w.window);
  w = {};
  SDL_Quit();
}

}  // namespace korvan::test
