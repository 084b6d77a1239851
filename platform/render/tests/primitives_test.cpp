/*
 * Checks generated meshes by their geometry instead of stored vertex lists. A table row pairs a
 * builder with expected counts, an analytic volume and a function giving an inner reference point,
 * and one parameterised test builds the mesh and hands it to the helpers. These weld vertices to
 * find open edges, sum a signed volume and compare normals with winding. Separate tests cover
 * radii, lengths, refused arguments and malformed data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "render/primitives.h"

using namespace korvan::render;

namespace {

constexpr double kPi = std::numbers::pi;

// Welds vertices that share a position, then counts every directed edge: a closed,
// consistently wound surface has each edge once in each direction.
struct EdgeReport {
  size_t unmatched = 0;
};

EdgeReport edges(const MeshData& m) {
  std::map<std::tuple<long, long, long>, uint32_t> weld;
  std::vector<uint32_t> id(m.vertex_count());
  for (size_t i = 0; i < m.vertex_count(); ++i) {
    // Coordinates snap to a grid of 0.0001, so a seam vertex at 0.0000001 and its twin at 0 share
    // a key.
    auto q = [](float v) { return std::lround(double(v) * 1e4); };
    auto key = std::make_tuple(q(m.positions[i].x), q(m.positions[i].y), q(m.positions[i].z));
    // emplace keeps an existing entry, so a repeated position gets its first id back, while a new
    // one takes the map's size before insertion.
    id[i] = weld.emplace(key, uint32_t(weld.size())).first->second;
  }
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) directed[{id[m.indices[t + k]], id[m.indices[t + (k + 1) % 3]]}]++;
  EdgeReport r;
  for (auto& [e, n] : directed) {
    auto back = directed.find({e.second, e.first});
    // A border edge exists in one direction only and adds one. An edge used twice the same way
    // fails on n, and its reverse, if present, fails too.
    if (n != 1 || back == directed.end() || back->second != 1) ++r.unmatched;
  }
  return r;
}

// Divergence theorem: positive for outward winding, equal to the enclosed volume.
double signed_volume(const MeshData& m) {
  double v = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    auto a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // Each term is the tetrahedron from the origin to one triangle. In the unit cube a face spans
    // a pyramid of 1/6, so its two triangles add 1/12 each and all twelve give 1.
    v += dot(a, cross(b, c)) / 6.0;
  }
  return v;
}

void expect_unit_normals_matching_winding(const MeshData& m) {
  // The loops below index positions and normals without bounds checks, so malformed data has to
  // stop here. An ASSERT leaves just this helper; the calling test goes on.
  ASSERT_EQ(m.check(), "");
  ASSERT_EQ(m.uvs.size(), m.vertex_count());
  for (auto& n : m.normals) ASSERT_NEAR(length(n), 1.0, 1e-5);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    auto face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    for (uint32_t v : {a, b, c}) ASSERT_GT(dot(face, m.normals[v]), 0) << "triangle " << t / 3;
  }
}

struct Case {
  const char* name;
  std::function<MeshData()> build;
  size_t vertices, triangles;
  // False skips the edge and volume checks, which keeps the plane's volume of 0 from being a
  // divisor.
  bool closed;
  double volume;  // analytic, compared within `tolerance` (faceting makes the mesh smaller)
  double tolerance;
  // Outward test per vertex: the normal points away from this reference point.
  std::function<filament::math::float3(filament::math::float3)> inside;
};

auto origin = [](filament::math::float3) { return filament::math::float3{0, 0, 0}; };

// Vertex counts include a repeated seam column: the 24 by 16 sphere has 25 * 17 = 425 vertices.
// Its 768 triangles lose 48 because the pole rows have one triangle per segment instead of two.
const Case kCases[] = {
    {"sphere", [] { return uv_sphere(1, 24, 16); }, 25 * 17, 24 * 16 * 2 - 2 * 24, true, 4.0 / 3 * kPi, 0.03, origin},
    {"sphere_fine", [] { return uv_sphere(1, 40, 24); }, 41 * 25, 40 * 24 * 2 - 2 * 40, true, 4.0 / 3 * kPi, 0.015,
     origin},
    {"ico1", [] { return *icosphere(1, 1); }, 42, 80, true, 4.0 / 3 * kPi, 0.15, origin},
    {"ico0", [] { return *icosphere(1, 0); }, 12, 20, true, 4.0 / 3 * kPi, 0.4, origin},
    {"cylinder", [] { return cylinder(1, 1, 32, 1); }, 33 * 2 + 2 * 34, 32 * 2 + 2 * 32, true, kPi, 0.01,
     [](filament::math::float3 p) {
       return filament::math::float3{0, p.y, 0};
     }},
    {"cone", [] { return cone(1, 1, 32); }, 33 * 2 + 34, 32 + 32, true, kPi / 3, 0.01, origin},
    {"torus", [] { return torus(0.82f, 1.0f, 24, 32); }, 33 * 25, 32 * 24 * 2, true, 2 * kPi* kPi * 0.91 * 0.09 * 0.09,
     0.02,
     [](filament::math::float3 p) {
       // The reference is the nearest point on the tube's centre circle, (0.82 + 1) / 2 = 0.91
       // from the axis. Measured from the origin, normals on the inner side would seem to point
       // inwards.
       auto d = normalize(filament::math::float3{p.x, 0, p.z});
       return d * 0.91f;
     }},
    {"capsule", [] { return capsule(0.135f, 0.28f, 32, 16); }, 33 * 18, 2 * 32 * 16, true,
     kPi * 0.135 * 0.135 * 0.56 + 4.0 / 3 * kPi* std::pow(0.135, 3), 0.02,
     [](filament::math::float3 p) {
       return filament::math::float3{0, std::clamp(p.y, -0.28f, 0.28f), 0};
     }},
    {"cube", [] { return cuboid(0.5f, 0.5f, 0.5f); }, 24, 12, true, 1.0, 1e-6, origin},
    {"plane", [] { return plane(500, 500); }, 4, 2, false, 0, 0, nullptr},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace

class Primitive : public ::testing::TestWithParam<Case> {};

TEST_P(Primitive, CountsNormalsAndClosure) {
  const Case& c = GetParam();
  MeshData m = c.build();
  EXPECT_EQ(m.vertex_count(), c.vertices);
  EXPECT_EQ(m.triangle_count(), c.triangles);
  expect_unit_normals_matching_winding(m);
  if (c.closed) {
    EXPECT_EQ(edges(m).unmatched, 0u) << "surface has holes or inconsistent winding";
    double v = signed_volume(m);
    EXPECT_GT(v, 0) << "normals point inwards";
    EXPECT_NEAR(v / c.volume, 1.0, c.tolerance);
  }
  if (c.inside) {
    for (size_t i = 0; i < m.vertex_count(); ++i) {
      auto away = m.positions[i] - c.inside(m.positions[i]);
      if (length(away) < 1e-6f) continue;  // flat cap centres
      // The small negative slack admits cylinder cap rims, where the radial direction and the
      // vertical normal give a dot product of 0.
      ASSERT_GT(dot(away, m.normals[i]), -1e-6f) << "vertex " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builders, Primitive, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, PlaneFacesUpWithGivenHalfSize) {
  MeshData m = plane(500, 500);
  for (auto& n : m.normals) EXPECT_EQ(n, (filament::math::float3{0, 1, 0}));
  for (auto& p : m.positions) {
    EXPECT_EQ(std::abs(p.x), 500);
    EXPECT_EQ(std::abs(p.z), 500);
  }
  EXPECT_EQ(edges(m).unmatched, 4u);  // the four border edges
}

TEST(Primitives, TorusRadiiFollowInnerAndOuter) {
  MeshData m = torus(0.82f, 1.0f, 24, 32);
  float lo = 10, hi = 0;
  for (auto& p : m.positions) {
    float r = std::hypot(p.x, p.z);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_NEAR(lo, 0.82f, 1e-5);
  EXPECT_NEAR(hi, 1.0f, 1e-5);
}

TEST(Primitives, IcosphereRefusesTooManySubdivisions) {
  // Subdividing quadruples the faces, so level 9 would mean 20 * 4^9 = 5,242,880 triangles; a
  // refusal comes back as an empty optional.
  EXPECT_FALSE(icosphere(1, 9).has_value());
  EXPECT_FALSE(icosphere(1, -1).has_value());
}

TEST(Primitives, CapsuleSpansItsLength) {
  MeshData m = capsule(0.105f, 0.21f, 32, 16);
  float lo = 10, hi = -10;
  for (auto& p : m.positions) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  EXPECT_NEAR(hi, 0.21f + 0.105f, 1e-5);
  EXPECT_NEAR(lo, -(0.21f + 0.105f), 1e-5);
}

TEST(MeshDataCheck, MalformedDataIsDescribed) {
  MeshData m = triangle_list({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {});
  EXPECT_NE(m.check(), "");
  MeshData idx = cuboid(1, 1, 1);
  // The cube has 24 vertices, so 23 is the highest valid index.
  idx.indices.back() = 9999;
  EXPECT_EQ(idx.check(), "index out of range");
  MeshData empty;
  EXPECT_EQ(empty.check(), "");
  EXPECT_TRUE(empty.empty());
}
