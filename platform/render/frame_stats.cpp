/*
 * Gathers frame deltas and refreshes the mean frame time and rate once kWindow seconds have built
 * up.
 */
#include "render/frame_stats.h"

#include <cmath>

namespace korvan::render {

void FrameStats::add(double dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  last_dt_ = dt;
  ++frames_;
  ++window_frames_;
  window_time_ += dt;
  if (window_time_ >= kWindow) {
    // Two frames of 0.125 s close a window and give 125 ms and 8 fps.
    frame_ms_ = window_time_ / window_frames_ * 1000.0;
    fps_ = window_frames_ / window_time_;
    window_frames_ = 0;
    window_time_ = 0;
  }
}

double FrameStats::tick() {
  auto now = std::chrono::steady_clock::now();
  double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
  started_ = true;
  last_ = now;
  add(dt);
  return dt;
}

}  // namespace korvan::render
