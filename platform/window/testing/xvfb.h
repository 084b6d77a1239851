#pragma once
// A private Xvfb server for tests and benchmarks: Xvfb picks a free display itself
// (-displayfd), DISPLAY is pointed at it, and the server is stopped by its pid.
#include <sys/types.h>
#include <string>

namespace korvan::testing {

class Xvfb {
 public:
  // Starts a server with one screen of the given size; check ok() afterwards.
  explicit Xvfb(int width = 1600, int height = 1000);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
  std::string previous_display_;
  bool had_display_ = false;
};

}  // namespace korvan::testing
