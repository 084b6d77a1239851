#pragma once
// Colour conversion. The renderer works in linear RGB; sRGB inputs are decoded once here.
#include <math/vec3.h>
#include <math/vec4.h>

namespace korvan::render {

using filament::math::float3;
using filament::math::float4;

float srgb_to_linear(float c);
// Alpha passes through unchanged. Values above 1 (HDR) keep the curve's upper branch.
float4 srgb_to_linear(float4 srgba);
float3 srgb_to_linear(float3 srgb);
inline float4 srgb(float r, float g, float b, float a = 1.f) { return srgb_to_linear(float4{r, g, b, a}); }
inline float4 linear(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }

}  // namespace korvan::render
