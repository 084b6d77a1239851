// Pixel counts over a rectangle of a captured window, for the HUD's window tests: how much of it is
// drawn near a given colour, or brighter than the dark scene behind the panels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "render/screenshot.h"

namespace korvan::app::testing {

struct Region {
  uint32_t x0, y0, x1, y1;
};

// Pixels of the region whose colour is within `tolerance` of (red, green, blue) on every channel.
inline std::size_t count_near(const render::Image& img, Region r, int red, int green, int blue, int tolerance) {
  std::size_t n = 0;
  for (uint32_t y = r.y0; y < r.y1; ++y)
    for (uint32_t x = r.x0; x < r.x1; ++x) {
      const uint8_t* c = img.at(x, y);
      if (std::abs(c[0] - red) <= tolerance && std::abs(c[1] - green) <= tolerance && std::abs(c[2] - blue) <= tolerance)
        ++n;
    }
  return n;
}

// Pixels brighter than a sum of channels: drawn text and marks on the dark panels.
inline std::size_t count_bright(const render::Image& img, Region r, int sum) {
  std::size_t n = 0;
  for (uint32_t y = r.y0; y < r.y1; ++y)
    for (uint32_t x = r.x0; x < r.x1; ++x) {
      const uint8_t* c = img.at(x, y);
      if (c[0] + c[1] + c[2] > sum) ++n;
    }
  return n;
}

}  // namespace korvan::app::testing
