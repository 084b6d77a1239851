// The visuals' random generator and the seed conversion they share. Every random look (stars, motes,
// particles, deposits, dust) draws from a seed made of its position or its own number, so the same thing
// at the same place always looks the same.
#pragma once

#include <cstdint>

namespace korvan::app {

// One draw: advances `seed` (× 1664525 + 1013904223, modulo 2^32) and gives (seed >> 8) / 16777215, a value
// in [0, 1] with both ends included.
inline float next_random(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / 16777215.0f;
}

// lo + (hi − lo) × one draw.
inline float random_between(std::uint32_t& seed, float lo, float hi) { return lo + (hi - lo) * next_random(seed); }

// Float to seed term: NaN and negatives give 0, values beyond the range the largest value, the rest
// truncated towards zero.
inline std::uint32_t u32s(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 4294967296.0f) return 4294967295u;
  return static_cast<std::uint32_t>(v);
}

}  // namespace korvan::app
