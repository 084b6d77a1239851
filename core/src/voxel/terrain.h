// Terrain height and world generation noise: pure functions of the seed.
#pragma once

#include "engine/model/ids.h"

namespace korvan {

// Fractal value noise in 0..1.
double value_noise(double x, double z, u32 seed, u32 octaves);
// Metres above the zero level at (x, z).
double terrain_height(double x, double z, u32 seed);
// The same from widened single-precision arguments, narrowed.
float terrain_height_f32(float x, float z, u32 seed);

}  // namespace korvan
