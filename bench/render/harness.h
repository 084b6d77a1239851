#pragma once
// Shared pieces of the render benchmarks: a window + renderer pair and frame timing.
#include <functional>
#include <memory>
#include <string>

#include "render/renderer.h"
#include "window/window.h"

namespace bench {

struct Target {
  std::unique_ptr<korvan::window::Window> window;
  std::unique_ptr<korvan::render::Renderer> renderer;
};

Target open_target(uint32_t w, uint32_t h, uint8_t msaa);

struct Timing {
  double ms_per_frame = 0;  // wall time per rendered frame
  int rendered = 0, skipped = 0;
};

// Renders `warmup` frames, then measures `frames` rendered frames; `step` runs before each
// render_frame call (scene updates). `render` draws one frame and says whether it was drawn.
Timing measure(const std::function<bool()>& render, const std::function<void()>& step, int warmup, int frames);

void row(const std::string& name, const Timing& t);

}  // namespace bench
