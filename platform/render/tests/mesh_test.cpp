// Tangent frames as uploaded: meshes of a few repeated normals share each one's frame, and every mesh
// gets exactly the frames Filament works out vertex by vertex.
#include <gtest/gtest.h>

#include <geometry/SurfaceOrientation.h>

#include <vector>

#include "render/mesh.h"
#include "render/primitives.h"

using namespace korvan::render;

namespace {

std::vector<filament::math::short4> per_vertex(const std::vector<float3>& normals) {
  std::vector<filament::math::short4> out(normals.size());
  if (normals.empty()) return out;  // Filament refuses an empty batch
  auto* o =
      filament::geometry::SurfaceOrientation::Builder().vertexCount(normals.size()).normals(normals.data()).build();
  o->getQuats(out.data(), out.size());
  delete o;
  return out;
}

TEST(TangentFrames, MatchFilamentsPerVertexFrames) {
  // Flat faces repeating six normals, a smooth sphere with thousands, and 33 distinct normals: one more
  // than the shared path takes.
  std::vector<float3> faces;
  const float3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int i = 0; i < 600; ++i) faces.push_back(axes[(i / 6 + i / 97) % 6]);
  std::vector<float3> many;
  for (int i = 0; i < 33; ++i) many.push_back(normalize(float3{float(i), 1, float(33 - i)}));
  for (const auto& normals :
       {faces, uv_sphere(1, 24, 16).normals, many, cuboid(1, 1, 1).normals, std::vector<float3>{}}) {
    const auto got = tangent_frames(normals), want = per_vertex(normals);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "vertex " << i << " of " << got.size();
  }
}

}  // namespace

namespace {

// Two quads as a triangle list, the second coloured.
MeshData two_quads() {
  MeshData m;
  const float3 c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int q = 0; q < 2; ++q)
    for (int k : {0, 1, 2, 0, 2, 3}) {
      m.positions.push_back(c[k] + float3{0, 0, float(q)});
      m.normals.push_back({0, 0, 1});
      m.colors.push_back({float(q), 0.5f, 0.25f, 1});
    }
  return m;
}

// The triangles of a mesh as corner positions, indexed or not.
std::vector<float3> triangle_corners(const MeshData& m) {
  std::vector<float3> out;
  for (size_t i = 0; i < m.triangle_count() * 3; ++i) out.push_back(m.positions[m.indices.empty() ? i : m.indices[i]]);
  return out;
}

TEST(IndexQuads, FourVerticesAndSixIndicesPerQuad) {
  const MeshData list = two_quads();
  const MeshData q = index_quads(list);
  EXPECT_EQ(q.vertex_count(), 8u);
  EXPECT_EQ(q.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(q.triangle_count(), list.triangle_count());
  EXPECT_EQ(triangle_corners(q), triangle_corners(list));
  EXPECT_EQ(q.colors[4], (float4{1, 0.5f, 0.25f, 1}));
  EXPECT_TRUE(q.check().empty());
}

TEST(IndexQuads, OtherMeshesComeBackAsTheyAre) {
  MeshData odd = two_quads();
  odd.colors[9] = {0, 0, 0, 1};  // the second quad's repeated c0 differs from its first
  MeshData triangles = two_quads();
  triangles.positions.resize(9), triangles.normals.resize(9), triangles.colors.resize(9);
  const MeshData indexed = cuboid(1, 1, 1);
  for (const MeshData& m : {odd, triangles, indexed, MeshData{}}) {
    const MeshData out = index_quads(m);
    EXPECT_EQ(out.vertex_count(), m.vertex_count());
    EXPECT_EQ(out.indices, m.indices);
  }
}

}  // namespace
