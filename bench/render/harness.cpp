/*
 * Opens a window with a renderer on it, times a render callback and prints the result as a table
 * row. The window comes first because the renderer needs its native handle, and both are returned
 * in one Target. If either cannot be created, the process exits with status 1.
 */
#include "harness.h"

#include "render/color.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace bench {

Target open_target(uint32_t w, uint32_t h, uint8_t msaa) {
  Target t;
  korvan::window::WindowConfig wc;
  wc.title = "render bench";
  wc.width = int(w);
  wc.height = int(h);
  wc.resizable = false;
  // Immediate presentation does not wait for vertical sync, which would cap the frame rate.
  wc.present_mode = korvan::window::PresentMode::Immediate;
  std::string err;
  t.window = korvan::window::Window::create(wc, &err);
  if (!t.window) {
    std::fprintf(stderr, "window: %s\n", err.c_str());
    std::exit(1);
  }
  korvan::render::RenderConfig rc;
  rc.native_window = t.window->native_handle().window;
  rc.width = w;
  rc.height = h;
  rc.msaa = msaa;
  rc.clear_color = korvan::render::srgb(0.008f, 0.016f, 0.036f);
  t.renderer = korvan::render::Renderer::create(rc, &err);
  if (!t.renderer) {
    std::fprintf(stderr, "renderer: %s\n", err.c_str());
    std::exit(1);
  }
  return t;
}

Timing measure(const std::function<bool()>& render, const std::function<void()>& step, int warmup, int frames) {
  using clock = std::chrono::steady_clock;
  Timing t;
  int done = 0;
  // Only attempts where render returns true count, so the loop runs until enough succeed; step
  // runs before each attempt.
  while (done < warmup) {
    step();
    if (render()) ++done;
    else std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  auto start = clock::now();
  while (t.rendered < frames) {
    step();
    if (render()) ++t.rendered;
    else {
      ++t.skipped;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // Time spent in step, skipped attempts and their sleeps is included: 100 frames in 1.6 s give 16
  // ms.
  t.ms_per_frame = std::chrono::duration<double, std::milli>(clock::now() - start).count() / frames;
  return t;
}

void row(const std::string& name, const Timing& t) {
  std::printf("  %-58s %8.1f ms/frame  (%d frames, %d skipped)\n", name.c_str(), t.ms_per_frame, t.rendered, t.skipped);
  std::fflush(stdout);
}

}  // namespace bench
