#pragma once
// A mesh on the CPU side. Indexed meshes come from the primitive builders; custom meshes
// (sky dome, stars, terrain chunks) are plain triangle lists without indices and share one
// identity index buffer on the GPU. Tangent frames are derived from the normals at upload.
#include <cstdint>
#include <string>
#include <vector>

#include <math/vec2.h>
#include <math/vec3.h>
#include <math/vec4.h>

namespace korvan::render {

using filament::math::float2;
using filament::math::float3;
using filament::math::float4;

struct MeshData {
  std::vector<float3> positions;
  std::vector<float3> normals;
  std::vector<float2> uvs;        // empty or one per vertex
  std::vector<float4> colors;     // linear RGBA; empty means white
  std::vector<uint32_t> indices;  // empty: every three vertices are a triangle

  size_t vertex_count() const { return positions.size(); }
  size_t triangle_count() const { return (indices.empty() ? positions.size() : indices.size()) / 3; }
  bool empty() const { return triangle_count() == 0; }
  // Empty when the mesh is well formed, else what is wrong with it.
  std::string check() const;
};

// A non-indexed triangle list: positions, normals and colours, three vertices per triangle.
MeshData triangle_list(std::vector<float3> positions, std::vector<float3> normals, std::vector<float4> colors);

// The same triangles with every quad of a triangle list (six vertices c0 c1 c2 c0 c2 c3, the way flat
// faces are laid out) as four vertices and six indices: a third fewer vertices to store and shade. A list
// not made of such quads, and an indexed mesh, come back as they are.
MeshData index_quads(MeshData list);

}  // namespace korvan::render
