/*
 * Turns a world seed and voxel coordinates into terrain colours. The seed is expanded into hash
 * streams, these drive the noise and jitter that give a column its sRGB palette, and the per-voxel
 * functions scale a palette entry before converting it to linear. Nothing is stored between calls,
 * so equal inputs give equal colours in whatever order chunks are meshed.
 */
#include "voxel/terrain_colors.h"

#include <algorithm>
#include <cmath>

#include "render/color.h"

namespace korvan::app {
namespace {

constexpr u32 kPrimeX = 0x165667B1u, kPrimeZ = 0x27D4EB2Fu;
constexpr float kSixth = 0.16666667f;  // a voxel coordinate divided by 6 is always this product

float lerp(float p, float q, float s) { return p + (q - p) * s; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float lattice(i32 i, i32 k, u32 stream) {
  return hash01((static_cast<u32>(i) * kPrimeX) ^ (static_cast<u32>(k) * kPrimeZ) ^ stream);
}

// The multiplier is odd, so the product is reversible modulo 2^32: for one seed, different salts
// give different streams.
u32 stream_of(u32 seed, u32 salt) { return (seed ^ salt) * 0x85EBCA77u; }

// lerp(from, to, t) per channel, times the multiplier, clamped.
float3 mix(float3 from, float3 to, float t, float multiplier) {
  return {clamp01(lerp(from.x, to.x, t) * multiplier), clamp01(lerp(from.y, to.y, t) * multiplier),
          clamp01(lerp(from.z, to.z, t) * multiplier)};
}

float3 to_linear(float3 c) {
  return {render::srgb_to_linear(c.x), render::srgb_to_linear(c.y), render::srgb_to_linear(c.z)};
}

float3 scaled_clamped(float3 c, float f) { return {clamp01(c.x * f), clamp01(c.y * f), clamp01(c.z * f)}; }

}  // namespace

float hash01(u32 v) {
  // Multiplication carries only upwards, so the high bits are folded down first to let them affect
  // the low bits of the product.
  const u32 a = v ^ (v >> 13);
  const u32 b = a * 0x4BF19F61u;
  // The shifted part is at most 0xFFFF, so the result stays within 24 bits: a float holds it
  // exactly and the largest value divides to exactly 1.
  const u32 c = (b & 0xFFFFFFu) ^ (b >> 16);
  return static_cast<float>(c) / 16777215.0f;
}

float value_noise_2d(float u, float w, u32 stream) {
  // Floor, not truncation, keeps the fraction in [0, 1) for negative coordinates: -0.25 lies in
  // cell -1 with fraction 0.75, which the smoothing below turns into 0.84375.
  const float fu0 = std::floor(u), fw0 = std::floor(w);
  const i32 i = static_cast<i32>(fu0), k = static_cast<i32>(fw0);
  // Adding in u32 makes the step past the largest i32 wrap instead of being signed overflow.
  const i32 i1 = static_cast<i32>(static_cast<u32>(i) + 1u), k1 = static_cast<i32>(static_cast<u32>(k) + 1u);
  const float fu = u - fu0, fw = w - fw0;
  const float su = fu * fu * (3.0f - 2.0f * fu), sw = fw * fw * (3.0f - 2.0f * fw);
  const float a = lerp(lattice(i, k, stream), lattice(i1, k, stream), su);
  const float b = lerp(lattice(i, k1, stream), lattice(i1, k1, stream), su);
  return lerp(a, b, sw);
}

ColorStreams color_streams(u32 seed) {
  return {stream_of(seed, 0x11111111u), stream_of(seed, 0x22222222u), stream_of(seed, 0x33333333u),
          stream_of(seed, 0x51515151u), stream_of(seed, 0x77u)};
}

ColumnColors column_colors(const ColorStreams& s, i32 x, i32 z) {
  const float xm = (static_cast<float>(x) + 0.5f) * kSixth, zm = (static_cast<float>(z) + 0.5f) * kSixth;
  const float n1 = value_noise_2d(0.55f * xm, 0.55f * zm, s.field1);
  const float n2 = value_noise_2d(2.1f * xm + 13.0f, 2.1f * zm - 7.0f, s.field2);
  const float n3 = value_noise_2d(0.8f * xm + 31.0f, 0.8f * zm - 19.0f, s.field3);
  // Each pair of weights sums to 1, so the blends stay in range. Every two blends share a noise
  // field, which makes the materials of a column vary together.
  const float t1 = clamp01(0.68f * n1 + 0.32f * n2);
  const float t2 = clamp01(0.55f * n1 + 0.45f * n3);
  const float t3 = clamp01(0.5f * n3 + 0.5f * n2);
  // Between 0.97 and 1.03, and common to all four colours of the column; the wave below, 0.94 to
  // 1, touches the grass top alone.
  const float jc = 0.97f + 0.06f * hash01((static_cast<u32>(x) * kPrimeX) ^ (static_cast<u32>(z) * kPrimeZ) ^ s.column);
  const float wave = 0.94f + 0.06f * (0.5f + 0.5f * std::sin(0.35f * xm + 0.25f * zm));
  return {
      mix({0.13f, 0.52f, 0.32f}, {0.295f, 0.705f, 0.415f}, t1, wave * jc),
      mix({0.115f, 0.43f, 0.27f}, {0.22f, 0.57f, 0.34f}, t1, jc),
      mix({0.43f, 0.29f, 0.195f}, {0.64f, 0.445f, 0.29f}, t2, jc),
      mix({0.4f, 0.425f, 0.49f}, {0.6f, 0.625f, 0.68f}, t3, jc),
  };
}

float voxel_jitter(const ColorStreams& s, i32 x, i32 y, i32 z) {
  const u32 zy = static_cast<u32>(z) + static_cast<u32>(y);
  return 0.97f + 0.06f * hash01((zy * kPrimeZ) ^ (static_cast<u32>(x) * kPrimeX) ^ s.voxel);
}

float3 grass_top_linear(const ColumnColors& c, float jitter) { return to_linear(scaled_clamped(c.grass_top, jitter)); }

float3 grass_side_linear(const ColumnColors& c) { return to_linear(c.grass_side); }

// Dirt darkens by up to 12 % over the 18 layers below the grass.
float3 dirt_linear(const ColumnColors& c, i32 level, i32 y) {
  // The first layer under the grass, level - 2, has depth 0, and anything higher is held there.
  // With level 60, layer 49 has depth 9 and factor 0.94.
  const i32 depth = std::max(level - y - 2, 0);
  const float f = 1.0f - 0.12f * std::min(1.0f, static_cast<float>(depth) / 18.0f);
  return to_linear(scaled_clamped(c.dirt, f));
}

// Stone is a fifth darker at the bottom of the world and reaches its full colour at 6 m.
float3 stone_linear(const ColumnColors& c, i32 y) {
  const float f = 0.8f + 0.2f * std::min(1.0f, (static_cast<float>(y) + 0.5f) / 36.0f);
  return to_linear(scaled_clamped(c.stone, f));
}

}  // namespace korvan::app
