#pragma once
// Wall-clock frame timing: the delta of each frame, and frame time / fps averaged over
// short windows so a single slow frame does not make the numbers jump.
#include <chrono>
#include <cstdint>

namespace korvan::render {

class FrameStats {
 public:
  // Records one frame of `dt` seconds (negative or non-finite values count as 0).
  void add(double dt);
  // Measures the time since the previous tick() and records it; returns that delta.
  double tick();

  double last_dt() const { return last_dt_; }
  double frame_ms() const { return frame_ms_; }  // mean of the last closed window
  double fps() const { return fps_; }
  uint64_t frames() const { return frames_; }

  static constexpr double kWindow = 0.25;  // seconds per averaging window

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
  double last_dt_ = 0, window_time_ = 0, frame_ms_ = 0, fps_ = 0;
  uint32_t window_frames_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace korvan::render
