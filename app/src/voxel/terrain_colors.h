// The terrain's colours: three layers of value noise per column, a small hash jitter per column and per
// voxel, and the depth shading of dirt and stone. All arithmetic is single precision and every u32
// product wraps, so a world looks the same on every machine.
#pragma once

#include "engine/model/ids.h"
#include "render/mesh_data.h"

namespace korvan::app {

using render::float3;

// A u32 scrambled into [0, 1].
float hash01(u32 v);
// Smoothly interpolated lattice noise in [0, 1]; `stream` selects an independent field.
float value_noise_2d(float u, float w, u32 stream);

// The five hash offsets a world seed gives: three noise fields, the column jitter and the voxel jitter.
struct ColorStreams {
  u32 field1, field2, field3, column, voxel;
};
ColorStreams color_streams(u32 seed);

// The four sRGB colours of one column, before the per-voxel jitter and shading.
struct ColumnColors {
  float3 grass_top, grass_side, dirt, stone;
};
ColumnColors column_colors(const ColorStreams& streams, i32 x, i32 z);

// The linear colours of one voxel of column (x, z) at layer y, whose untouched level is `level`.
float voxel_jitter(const ColorStreams& streams, i32 x, i32 y, i32 z);
float3 grass_top_linear(const ColumnColors& column, float jitter);
float3 grass_side_linear(const ColumnColors& column);
float3 dirt_linear(const ColumnColors& column, i32 level, i32 y);
float3 stone_linear(const ColumnColors& column, i32 y);

}  // namespace korvan::app
