/*
 * Validates CPU-side meshes and converts plain triangle lists into indexed quads where their
 * layout allows it. check() reports the first problem it finds, and index_quads() relies on it
 * before reading the attribute arrays in parallel. The conversion tests every quad before changing
 * anything, so a list is rewritten whole or returned untouched.
 */
#include "render/mesh_data.h"

#include <cmath>

namespace korvan::render {

std::string MeshData::check() const {
  const size_t n = positions.size();
  if (normals.size() != n) return "normals and positions differ in count";
  if (!uvs.empty() && uvs.size() != n) return "uvs and positions differ in count";
  if (!colors.empty() && colors.size() != n) return "colours and positions differ in count";
  if (indices.empty()) {
    if (n % 3 != 0) return "a triangle list needs a multiple of three vertices";
  } else {
    if (indices.size() % 3 != 0) return "index count is not a multiple of three";
    for (uint32_t i : indices)
      if (i >= n) return "index out of range";
  }
  for (const float3& p : positions)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "non-finite position";
  return {};
}

MeshData triangle_list(std::vector<float3> positions, std::vector<float3> normals, std::vector<float4> colors) {
  MeshData m;
  m.positions = std::move(positions);
  m.normals = std::move(normals);
  m.colors = std::move(colors);
  return m;
}

namespace {

// Compares exactly, without a tolerance, so merging loses nothing; a NaN in any attribute equals
// nothing and keeps the list as it is.
bool same_vertex(const MeshData& m, size_t a, size_t b) {
  const auto eq3 = [](float3 p, float3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  if (!eq3(m.positions[a], m.positions[b]) || !eq3(m.normals[a], m.normals[b])) return false;
  if (!m.uvs.empty() && !(m.uvs[a].x == m.uvs[b].x && m.uvs[a].y == m.uvs[b].y)) return false;
  if (!m.colors.empty()) {
    const float4 p = m.colors[a], q = m.colors[b];
    if (!(p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w)) return false;
  }
  return true;
}

template <typename T>
void keep_corners(std::vector<T>& v) {
  if (v.empty()) return;
  size_t out = 0;
  // Twelve entries keep 0 1 2 5 6 7 8 11. The write position never passes the read position, so
  // this works in place.
  for (size_t i = 0; i < v.size(); i += 6)
    for (size_t k : {0, 1, 2, 5}) v[out++] = v[i + k];
  v.resize(out);
}

}  // namespace

MeshData index_quads(MeshData list) {
  const size_t n = list.vertex_count();
  if (!list.indices.empty() || n == 0 || n % 6 != 0 || !list.check().empty()) return list;
  // Within six vertices, c0 sits at 0 and 3, and c2 at 2 and 4.
  for (size_t i = 0; i < n; i += 6)
    if (!same_vertex(list, i, i + 3) || !same_vertex(list, i + 2, i + 4)) return list;
  keep_corners(list.positions);
  keep_corners(list.normals);
  keep_corners(list.uvs);
  keep_corners(list.colors);
  constexpr uint32_t kCorner[6] = {0, 1, 2, 0, 2, 3};
  list.indices.resize(n);
  // n is still the count before shrinking, so each quad gets six indices; quad 1 yields 4 5 6 4 6
  // 7.
  for (uint32_t q = 0; q < n / 6; ++q)
    for (uint32_t k = 0; k < 6; ++k) list.indices[6 * q + k] = 4 * q + kCorner[k];
  return list;
}

}  // namespace korvan::render
