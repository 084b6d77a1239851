/*
 * Turns a seed and a position into a terrain height by hashing lattice points, blending them into
 * octaves of smooth noise and shaping five such noises into land, a central plateau and a sea
 * floor. terrain_height draws each noise from value_noise with its own seed offset and scale. No
 * state is kept, so equal arguments give equal heights.
 */
#include "voxel/terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvan {
namespace {

// Saturating conversion of a floored real to i32; NaN becomes 0.
i32 floor_to_i32(double v) {
  double f = std::floor(v);
  if (std::isnan(f)) return 0;
  // The limits are tested before the cast because converting a double outside the i32 range is
  // undefined.
  if (f <= static_cast<double>(std::numeric_limits<i32>::min())) return std::numeric_limits<i32>::min();
  if (f >= static_cast<double>(std::numeric_limits<i32>::max())) return std::numeric_limits<i32>::max();
  return static_cast<i32>(f);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a crease; t =
// 0.25 gives 0.15625.
double ease(double t) { return t * t * (3.0 - 2.0 * t); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

double lattice(u32 h, i32 i, i32 j) {
  u32 v = h ^ (static_cast<u32>(i) * 374761393u) ^ (static_cast<u32>(j) * 668265263u);
  v = (v ^ (v >> 13)) * 1274126177u;
  v = v ^ (v >> 16);
  return static_cast<double>(v) / 4294967295.0;
}

}  // namespace

double value_noise(double x, double z, u32 seed, u32 octaves) {
  u32 h = seed * 1442695041u;
  double a = 0.5, total = 0.0, sum = 0.0, f = 1.0;
  for (u32 i = 0; i < octaves; ++i) {
    double px = i * 17.31 + x * f;
    double pz = i * -9.73 + z * f;
    i32 ix = floor_to_i32(px), iz = floor_to_i32(pz);
    double sx = ease(px - std::floor(px)), sz = ease(pz - std::floor(pz));
    // Neighbouring lattice points wrap like the hash's own arithmetic.
    i32 ix1 = static_cast<i32>(static_cast<u32>(ix) + 1u), iz1 = static_cast<i32>(static_cast<u32>(iz) + 1u);
    double value = lerp(lerp(lattice(h, ix, iz), lattice(h, ix1, iz), sx),
                        lerp(lattice(h, ix, iz1), lattice(h, ix1, iz1), sx), sz);
    sum += value * a;
    total += a;
    a *= 0.5;
    f *= 2.03;
    h += 14489347u;
  }
  // Dividing by the summed weights brings the result back to 0..1: three octaves weigh 0.5 + 0.25
  // + 0.125 = 0.875. At least one octave is needed, else this is 0 / 0.
  return sum / total;
}

double terrain_height(double x, double z, u32 seed) {
  double r = std::sqrt(x * x + z * z);
  double continent = value_noise(0.034 * x + 11.3, 0.034 * z - 4.7, seed, 4);
  double hills = value_noise(0.085 * x - 2.1, 0.085 * z + 7.9, seed + 17u, 3) - 0.5;
  double ridges = value_noise(0.026 * x + 31.7, 0.026 * z + 2.4, seed + 53u, 3);
  double detail = value_noise(0.17 * x, 0.17 * z, seed + 5u, 2);
  double coast = value_noise(0.07 * x + 5.1, 0.07 * z - 8.2, seed + 77u, 3);

  double floor_level = 0.42 + 0.5 * hills;
  double land = (continent - 0.5) * 13.5 + 4.1 + 2.6 * hills + (0.5 - std::fabs(2.0 * ridges - 1.0)) * 4.6;
  double base = (land > floor_level || std::isnan(floor_level)) ? land : floor_level;

  // The landing plateau around the origin, blending into open terrain by 18.5 m.
  double p = std::clamp((r - 10.5) * 0.125, 0.0, 1.0);
  // Within 10.5 m p is 0 and base cancels out, leaving about 3.4 m with at most 0.08 m of detail
  // either way.
  double height = base + (static_cast<double>(3.4f) + (detail - 0.5) * 0.16 - base) * (1.0 - ease(p));

  // The sea floor beyond a coast line that wanders with the coast noise.
  double q = std::clamp((r + (coast - 0.5) * 10.0 - 41.0) / 13.0, 0.0, 1.0);
  // The noise shifts the coast by up to 5 m, so the descent starts between 36 and 46 m from the
  // origin and reaches -5.2 m after 13 m more.
  return height + (-5.2 - height) * ease(q);
}

float terrain_height_f32(float x, float z, u32 seed) {
  return static_cast<float>(terrain_height(static_cast<double>(x), static_cast<double>(z), seed));
}

}  // namespace korvan
