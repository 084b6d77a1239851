// The renderer settings the game chooses at start-up; main hands them to the renderer when it opens.
#pragma once

#include <cstdint>

namespace korvan::app {

// Written in sRGB; the renderer takes linear light.
struct ClearColor {
  float r = 0, g = 0, b = 0, a = 1;
};
struct Msaa {
  std::uint8_t samples = 1;
};
struct DirectionalShadowMap {
  std::uint32_t size = 1024;
};

inline constexpr ClearColor kClearColor{0.008f, 0.016f, 0.036f, 1.0f};
inline constexpr Msaa kMsaa{4};
inline constexpr DirectionalShadowMap kShadowMap{2048};

}  // namespace korvan::app
