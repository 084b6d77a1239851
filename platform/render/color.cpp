/*
 * Decodes sRGB to linear light with the standard two-part curve, applied to each colour channel on
 * its own.
 */
#include "render/color.h"

#include <cmath>

namespace korvan::render {

float srgb_to_linear(float c) {
  // The straight part also takes zero and negative input, where pow with a fractional exponent
  // could yield NaN.
  if (c <= 0.04045f) return c / 12.92f;
  return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float4 srgb_to_linear(float4 c) { return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a}; }

float3 srgb_to_linear(float3 c) { return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)}; }

}  // namespace korvan::render
