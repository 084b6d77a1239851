/*
 * Turns a few sizes and segment counts into indexed triangle meshes. Round shapes are written as a
 * function from (u, v) to a point and a normal, which add_grid samples, and their flat caps come
 * from add_disc; icosphere, plane and cuboid place their own corners. Vertices go in before the
 * triangles that use them, because add_triangle reads the stored positions and normals to choose
 * the winding and to decide whether to keep a triangle.
 */
#include "render/primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include <math/vec3.h>

namespace korvan::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.f * kPi;

// Normalising here lets callers pass a direction of any non-zero length, as cone does. The three
// arrays grow together, so one index serves them all.
uint32_t add_vertex(MeshData& m, float3 p, float3 n, float2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(normalize(n));
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that it faces the way its vertex normals point; triangles of
// (near) zero area, such as those touching a pole, are dropped.
void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, float scale) {
  const float3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
  const float3 n = cross(pb - pa, pc - pa);
  // The cross product's length is twice the area, and the limit grows with the square of the size,
  // so the test is relative: at scale 10 it is 1e-4, at scale 0.1 it is 1e-8.
  if (length(n) <= 1e-6f * scale * scale) return;
  const float3 avg = m.normals[a] + m.normals[b] + m.normals[c];
  // A negative dot product means the corners run clockwise seen from the normals' side; swapping
  // two reverses that, so callers may list them in either order.
  if (dot(n, avg) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

struct Surface {
  float3 position;
  float3 normal;
};

// A (rows + 1) × (cols + 1) vertex grid over u, v in [0, 1], two triangles per cell.
void add_grid(MeshData& m, int rows, int cols, float scale, const std::function<Surface(float u, float v)>& at) {
  // Indices start after what the mesh already holds, so a grid can be added to other parts.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= rows; ++i) {
    // On a closed shape the last column lies where the first does, but with u = 1 instead of 0, so
    // the texture does not run backwards across the seam.
    for (int j = 0; j <= cols; ++j) {
      float u = float(j) / float(cols), v = float(i) / float(rows);
      Surface s = at(u, v);
      add_vertex(m, s.position, s.normal, {u, v});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      // With cols = 3 the stride is 4, so cell (1, 2) has corners 6 and 7 and, one row on, 10 and
      // 11 (plus base).
      uint32_t k0 = base + uint32_t(i) * stride + uint32_t(j), k1 = k0 + stride;
      add_triangle(m, k0, k1, k0 + 1, scale);
      add_triangle(m, k0 + 1, k1, k1 + 1, scale);
    }
  }
}

// A flat disc at height y facing `up` (+1 or -1).
void add_disc(MeshData& m, float radius, float y, float up, int resolution) {
  const float3 n{0, up, 0};
  // The disc gets vertices of its own even where its rim meets a side: a vertex carries one
  // normal, and the edge must stay sharp.
  uint32_t centre = add_vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int j = 0; j <= resolution; ++j) {
    float t = kTau * float(j) / float(resolution);
    float c = std::cos(t), s = std::sin(t);
    add_vertex(m, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 0; j < resolution; ++j) add_triangle(m, centre, first + uint32_t(j), first + uint32_t(j) + 1, radius);
}

}  // namespace

MeshData uv_sphere(float radius, int sectors, int stacks) {
  MeshData m;
  sectors = std::max(sectors, 3);
  stacks = std::max(stacks, 2);
  // With 3 sectors and 2 stacks, 6 of the 12 triangles collapse at the poles and 6 remain.
  add_grid(m, stacks, sectors, radius, [&](float u, float v) {
    float theta = kTau * u, phi = kPi * v;
    // Exact poles, so the triangles that meet there collapse and are dropped.
    float sp = (v == 0.f || v == 1.f) ? 0.f : std::sin(phi);
    float3 n{sp * std::cos(theta), std::cos(phi), sp * std::sin(theta)};
    return Surface{n * radius, n};
  });
  return m;
}

std::optional<MeshData> icosphere(float radius, int subdivisions) {
  // Each level makes four triangles of one: 20 at level 0, 80 at level 1, 20 · 4^8 = 1,310,720 at
  // level 8.
  if (subdivisions < 0 || subdivisions > 8) return std::nullopt;
  const float t = (1.f + std::sqrt(5.f)) / 2.f;
  std::vector<float3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = normalize(p);
  std::vector<uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                             4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                             6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  for (int s = 0; s < subdivisions; ++s) {
    // Neighbouring triangles name a shared edge's ends in opposite order; the sorted key lets both
    // find the same midpoint, so no vertex is doubled. Edges split at one level do not recur at
    // the next, so the map starts afresh.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      // Normalising lifts the midpoint from the chord onto the unit sphere.
      v.push_back(normalize(v[a] + v[b]));
      uint32_t i = static_cast<uint32_t>(v.size() - 1);
      mid.emplace(key, i);
      return i;
    };
    std::vector<uint32_t> g;
    g.reserve(f.size() * 4);
    for (size_t i = 0; i < f.size(); i += 3) {
      uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
      uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      g.insert(g.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    f.swap(g);
  }
  MeshData m;
  for (const float3& n : v) {
    float u = 0.5f + std::atan2(n.z, n.x) / kTau;
    // Rounding can leave n.y a hair beyond ±1, where acos would return NaN.
    float w = std::acos(std::clamp(n.y, -1.f, 1.f)) / kPi;
    add_vertex(m, n * radius, n, {u, w});
  }
  // The mesh started empty, so the numbers in f are its vertex indices too.
  for (size_t i = 0; i < f.size(); i += 3) add_triangle(m, f[i], f[i + 1], f[i + 2], radius);
  return m;
}

MeshData plane(float half_x, float half_z) {
  MeshData m;
  const float3 up{0, 1, 0};
  uint32_t a = add_vertex(m, {-half_x, 0, -half_z}, up, {0, 0});
  uint32_t b = add_vertex(m, {half_x, 0, -half_z}, up, {1, 0});
  uint32_t c = add_vertex(m, {half_x, 0, half_z}, up, {1, 1});
  uint32_t d = add_vertex(m, {-half_x, 0, half_z}, up, {0, 1});
  float scale = std::max(half_x, half_z);
  // As listed, a, b, c faces down; add_triangle turns it to face up.
  add_triangle(m, a, b, c, scale);
  add_triangle(m, a, c, d, scale);
  return m;
}

MeshData cylinder(float radius, float height, int resolution, int segments) {
  MeshData m;
  resolution = std::max(resolution, 3);
  segments = std::max(segments, 1);
  const float h = height / 2.f, scale = std::max(radius, h);
  add_grid(m, segments, resolution, scale, [&](float u, float v) {
    float t = kTau * u;
    float3 n{std::cos(t), 0, std::sin(t)};
    return Surface{{radius * n.x, h - height * v, radius * n.z}, n};
  });
  add_disc(m, radius, h, 1.f, resolution);
  add_disc(m, radius, -h, -1.f, resolution);
  return m;
}

MeshData cone(float radius, float height, int resolution) {
  MeshData m;
  resolution = std::max(resolution, 3);
  const float h = height / 2.f, scale = std::max(radius, h);
  // The side normal leans up by the slope: (height·cos t, radius, height·sin t) normalised.
  add_grid(m, 1, resolution, scale, [&](float u, float v) {
    float t = kTau * u;
    float3 n{height * std::cos(t), radius, height * std::sin(t)};
    // The radius is 0 at v = 0, so the top row is a set of vertices all at the apex, each with the
    // normal of its own direction; one triangle of each cell collapses there.
    float r = radius * v;
    return Surface{{r * std::cos(t), h - height * v, r * std::sin(t)}, n};
  });
  add_disc(m, radius, -h, -1.f, resolution);
  return m;
}

MeshData torus(float inner_radius, float outer_radius, int tube_segments, int ring_segments) {
  MeshData m;
  tube_segments = std::max(tube_segments, 3);
  ring_segments = std::max(ring_segments, 3);
  // Inner 1 and outer 3 give tube 1 and ring 2: the surface spans 2 - 1 = 1 to 2 + 1 = 3 from the
  // axis.
  const float tube = (outer_radius - inner_radius) / 2.f, ring = (outer_radius + inner_radius) / 2.f;
  add_grid(m, tube_segments, ring_segments, outer_radius, [&](float u, float v) {
    float a = kTau * u, b = kTau * v;
    float3 dir{std::cos(a), 0, std::sin(a)};
    float3 n = dir * std::cos(b) + float3{0, std::sin(b), 0};
    return Surface{dir * ring + n * tube, n};
  });
  return m;
}

MeshData capsule(float radius, float half_length, int longitudes, int latitudes) {
  MeshData m;
  longitudes = std::max(longitudes, 3);
  // Latitudes 7 gives half = 4 and 9 rows: 0..4 above, 5..9 below. Zero or less still leaves one
  // row of cells per cap.
  const int half = std::max((latitudes + 1) / 2, 1);
  const float scale = radius + half_length;
  // Rows 0..half: upper cap from the pole to the equator; rows half+1..2·half+1: lower
  // cap from its equator to its pole. The band between the two equators is the straight part.
  const int rows = 2 * half + 1;
  add_grid(m, rows, longitudes, scale, [&](float u, float v) {
    // v has been through a division, so v · rows may fall just short of a whole number; truncating
    // could pick the row before.
    int row = static_cast<int>(std::lround(v * float(rows)));
    bool upper = row <= half;
    // Rows half and half + 1 both have phi = π/2 and differ only in height; with half_length 0
    // they coincide, and the band's triangles are dropped.
    float phi =
        upper ? (kPi / 2.f) * float(row) / float(half) : kPi / 2.f + (kPi / 2.f) * float(row - half - 1) / float(half);
    float t = kTau * u;
    float3 n{std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t)};
    float3 p = n * radius + float3{0, upper ? half_length : -half_length, 0};
    return Surface{p, n};
  });
  return m;
}

MeshData cuboid(float hx, float hy, float hz) {
  MeshData m;
  const float scale = std::max({hx, hy, hz});
  // Unit axes of a face, n outward and u, v along it, with the half size along each.
  struct Face {
    float3 n, u, v;
    float hn, hu, hv;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, hx, hz, hy}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, hx, hz, hy},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, hy, hx, hz}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, hy, hx, hz},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, hz, hx, hy}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, hz, hx, hy},
  };
  // Each face adds four vertices, 24 in all, so a corner appears three times, once per normal. On
  // some faces u × v points inwards, which add_triangle corrects.
  for (const Face& f : faces) {
    float3 c = f.n * f.hn;
    uint32_t a = add_vertex(m, c - f.u * f.hu - f.v * f.hv, f.n, {0, 0});
    uint32_t b = add_vertex(m, c + f.u * f.hu - f.v * f.hv, f.n, {1, 0});
    uint32_t d = add_vertex(m, c + f.u * f.hu + f.v * f.hv, f.n, {1, 1});
    uint32_t e = add_vertex(m, c - f.u * f.hu + f.v * f.hv, f.n, {0, 1});
    add_triangle(m, a, b, d, scale);
    add_triangle(m, a, d, e, scale);
  }
  return m;
}

}  // namespace korvan::render
