#pragma once
// A test window and its native handle, kept apart from code that includes the UI headers:
// SDL_syswm.h brings in Xlib, whose macros (None, Display) clash with them.
#include <cstdint>

struct SDL_Window;

namespace korvan::test {
struct NativeWindow {
  SDL_Window* window = nullptr;
  uintptr_t handle = 0;
};
// An SDL window of the given size with its X11 handle; null window on failure.
NativeWindow open_native_window(const char* title, int w, int h);
void close_native_window(NativeWindow& w);
}  // namespace korvan::test
