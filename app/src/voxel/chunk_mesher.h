// One terrain chunk as a mesh: a quad for every face of a solid voxel that borders air, coloured per
// column and per voxel, with a thin band of grass along the top of grassy side faces.
#pragma once

#include <array>
#include <vector>

#include "engine/model/state.h"
#include "render/mesh_data.h"

namespace korvan::app {

using render::float3;
using render::float4;

// The vertices reserved per attribute before meshing: a typical chunk never regrows its arrays.
inline constexpr std::size_t kChunkVertexReserve = 131072;

// A non-indexed triangle list in world coordinates: six vertices per quad, axis normals, linear colours
// with alpha 1, in the order the quads were made. Reads the state only and shares nothing, so any number
// of calls may run at once. A chunk outside the grid gives an empty mesh.
render::MeshData build_chunk_mesh(const GameState& state, i32 cx, i32 cz, u32 seed);

// Appends the quad c0 c1 c2 c3 as the triangles (c0, c1, c2) and (c0, c2, c3), every vertex with the same
// normal and colour.
void push_quad(std::vector<float3>& positions, std::vector<float3>& normals, std::vector<float4>& colours,
               const std::array<float3, 4>& corners, float3 normal, float4 colour);

}  // namespace korvan::app
