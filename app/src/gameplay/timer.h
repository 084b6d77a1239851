// A repeating countdown on the engine clock: it reports how many whole periods have passed.
#pragma once

#include <cmath>
#include <cstdint>

namespace korvan::app {

struct RepeatingTimer {
  float period = 1.0f;   // seconds
  float elapsed = 0.0f;  // seconds into the current period

  // Advances by dt; returns the number of periods completed during this advance (0 for a dt that is not
  // finite or not above 0). A long frame may complete several at once.
  std::uint32_t tick(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt) || !(period > 0.0f)) return 0;
    elapsed += dt;
    if (elapsed < period) return 0;
    const float whole = std::floor(elapsed / period);
    elapsed -= whole * period;
    if (elapsed < 0.0f || elapsed >= period) elapsed = 0.0f;
    return whole >= 4294967295.0f ? 4294967295u : static_cast<std::uint32_t>(whole);
  }
  friend bool operator==(const RepeatingTimer&, const RepeatingTimer&) = default;
};

}  // namespace korvan::app
