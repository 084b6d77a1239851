// Counting the pixels of a captured window picture that meet a test: near a colour, bright, or any
// other rule. Window tests check what a picture must show with these, never exact bytes.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "render/screenshot.h"

namespace korvan::app::testing {

// [x0, x1) × [y0, y1) in window pixels.
struct Region {
  uint32_t x0, y0, x1, y1;
};

// Pixels of the region whose red, green and blue bytes satisfy `keep`.
template <class Keep>
size_t count_where(const render::Image& img, Region r, Keep&& keep) {
  size_t n = 0;
  for (uint32_t y = r.y0; y < r.y1; ++y)
    for (uint32_t x = r.x0; x < r.x1; ++x) {
      const uint8_t* c = img.at(x, y);
      if (keep(int(c[0]), int(c[1]), int(c[2]))) ++n;
    }
  return n;
}

// Pixels whose colour is within `tolerance` of (red, green, blue) in every channel.
inline size_t count_near(const render::Image& img, Region r, int red, int green, int blue, int tolerance) {
  return count_where(img, r, [&](int cr, int cg, int cb) {
    return std::abs(cr - red) <= tolerance && std::abs(cg - green) <= tolerance && std::abs(cb - blue) <= tolerance;
  });
}

// Pixels brighter than a sum of channels: drawn text and marks on the dark panels.
inline size_t count_bright(const render::Image& img, Region r, int sum) {
  return count_where(img, r, [&](int cr, int cg, int cb) { return cr + cg + cb > sum; });
}

}  // namespace korvan::app::testing
