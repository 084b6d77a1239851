// The chunk mesher on the default world and on worlds with a few voxels dug or placed: which faces are
// drawn, in what order and colour, and where the chunk borders and the world's edge leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/new_game.h"
#include "voxel/chunk_mesher.h"
#include "voxel/terrain_colors.h"
#include "voxel/voxel.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

constexpr u32 kSeed = 20261221;
constexpr float kSixth = 0.16666667f;

const float3 kUp{0, 1, 0}, kDown{0, -1, 0}, kEast{1, 0, 0}, kWest{-1, 0, 0}, kSouth{0, 0, 1}, kNorth{0, 0, -1};

// One drawn quad: the corners c0 c1 c2 c3 read back from its six vertices.
struct Quad {
  std::array<float3, 4> c;
  float3 normal;
  float4 colour;
};

std::vector<Quad> quads_of(const render::MeshData& m) {
  std::vector<Quad> out;
  for (std::size_t i = 0; i + 5 < m.positions.size(); i += 6)
    out.push_back(
        {{m.positions[i], m.positions[i + 1], m.positions[i + 2], m.positions[i + 5]}, m.normals[i], m.colors[i]});
  return out;
}

bool same(float3 a, float3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::size_t count_facing(const std::vector<Quad>& qs, float3 n) {
  return static_cast<std::size_t>(
      std::count_if(qs.begin(), qs.end(), [&](const Quad& q) { return same(q.normal, n); }));
}

// Quads lying in the plane x = at (metres) over row z of voxels.
std::vector<Quad> on_plane_x(const std::vector<Quad>& qs, float at, i32 z) {
  std::vector<Quad> out;
  for (const Quad& q : qs) {
    bool all = true;
    for (const float3& p : q.c)
      all = all && p.x == at && p.z >= static_cast<float>(z) * kSixth - 1e-4f &&
            p.z <= static_cast<float>(z + 1) * kSixth + 1e-4f;
    if (all) out.push_back(q);
  }
  return out;
}

// Quads lying within the box of voxel (x, y, z), its faces included: its own faces and its neighbours'
// faces towards it.
std::vector<Quad> in_voxel(const std::vector<Quad>& qs, i32 x, i32 y, i32 z) {
  auto inside = [](float v, i32 i) {
    return v >= static_cast<float>(i) * kSixth - 1e-4f && v <= static_cast<float>(i + 1) * kSixth + 1e-4f;
  };
  std::vector<Quad> out;
  for (const Quad& q : qs)
    if (std::all_of(q.c.begin(), q.c.end(),
                    [&](float3 p) { return inside(p.x, x) && inside(p.y, y) && inside(p.z, z); }))
      out.push_back(q);
  return out;
}

std::vector<Quad> facing(const std::vector<Quad>& qs, float3 n) {
  std::vector<Quad> out;
  for (const Quad& q : qs)
    if (same(q.normal, n)) out.push_back(q);
  return out;
}

i32 level(i32 x, i32 z) { return static_cast<i32>(surface_level(kSeed, x, z)); }

i32 chunk_of(i32 column) { return (column + kWorldHalfColumns) / kChunkColumns; }

render::MeshData mesh_at(const GameState& s, i32 x, i32 z) {
  return build_chunk_mesh(s, chunk_of(x), chunk_of(z), kSeed);
}

// A column of the plateau inside chunk (4, 4) whose four neighbours and their neighbours share its level.
std::pair<i32, i32> flat_column() {
  for (i32 z = 20; z < 60; ++z)
    for (i32 x = 20; x < 60; ++x) {
      bool flat = true;
      for (i32 dz = -2; dz <= 2; ++dz)
        for (i32 dx = -2; dx <= 2; ++dx) flat = flat && level(x + dx, z + dz) == level(x, z);
      if (flat) return {x, z};
    }
  ADD_FAILURE() << "no flat column on the plateau";
  return {30, 30};
}

float4 shaded(float3 c, float s) { return {c.x * s, c.y * s, c.z * s, 1.0f}; }

void expect_colour(float4 got, float4 want, const std::string& what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.z, want.z) << what;
  EXPECT_EQ(got.w, 1.0f) << what;
}

TEST(ChunkMesher, PushQuadWritesTwoTrianglesOfTheFourCorners) {
  std::vector<float3> p, n;
  std::vector<float4> c;
  const std::array<float3, 4> corners = {float3{0, 0, 0}, float3{1, 0, 0}, float3{1, 1, 0}, float3{0, 1, 0}};
  push_quad(p, n, c, corners, kSouth, {0.5f, 0.25f, 0.125f, 1.0f});
  const std::vector<std::size_t> order = {0, 1, 2, 0, 2, 3};
  ASSERT_EQ(p.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(same(p[i], corners[order[i]])) << i;
    EXPECT_TRUE(same(n[i], kSouth)) << i;
    EXPECT_EQ(c[i], (float4{0.5f, 0.25f, 0.125f, 1.0f})) << i;
  }
}

// Untouched terrain: a grass top per column, and on every side as many faces as the neighbour is lower,
// one more for the grass band; never a bottom face.
TEST(ChunkMesher, UntouchedColumnsGiveTopsAndTheSidesTheirNeighboursExpose) {
  const GameState s = new_game(kSeed);
  for (const auto& [cx, cz] : std::vector<std::pair<i32, i32>>{{4, 4}, {4, 6}, {2, 3}}) {
    std::size_t tops = 0, east = 0, west = 0, south = 0, north = 0;
    for (i32 z = kChunkColumns * cz - kWorldHalfColumns; z < kChunkColumns * (cz + 1) - kWorldHalfColumns; ++z)
      for (i32 x = kChunkColumns * cx - kWorldHalfColumns; x < kChunkColumns * (cx + 1) - kWorldHalfColumns; ++x) {
        const i32 l = level(x, z);
        if (l < 1) continue;
        ++tops;
        auto exposed = [&](i32 nx, i32 nz) {
          const i32 d = std::max(l - level(nx, nz), 0);
          return static_cast<std::size_t>(d + (d > 0 ? 1 : 0));
        };
        east += exposed(x + 1, z);
        west += exposed(x - 1, z);
        south += exposed(x, z + 1);
        north += exposed(x, z - 1);
      }
    const render::MeshData m = build_chunk_mesh(s, cx, cz, kSeed);
    const std::vector<Quad> qs = quads_of(m);
    SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cz));
    EXPECT_GT(tops, 0u);
    EXPECT_EQ(m.vertex_count(), 6 * (tops + east + west + south + north));
    EXPECT_EQ(count_facing(qs, kUp), tops);
    EXPECT_EQ(count_facing(qs, kEast), east);
    EXPECT_EQ(count_facing(qs, kWest), west);
    EXPECT_EQ(count_facing(qs, kSouth), south);
    EXPECT_EQ(count_facing(qs, kNorth), north);
    EXPECT_EQ(count_facing(qs, kDown), 0u);
  }
}

// Every mesh: whole quads, axis normals, alpha 1, and each triangle wound counter-clockwise seen from the
// side its normal points to.
TEST(ChunkMesher, EveryQuadIsWellFormedAndFacesOutwards) {
  GameState s = new_game(kSeed);
  const auto [x, z] = flat_column();
  set_voxel(s, x, level(x, z) - 1, z, BlockKind::air);
  set_voxel(s, x + 3, level(x + 3, z), z, BlockKind::stone);
  for (const auto& [cx, cz] : std::vector<std::pair<i32, i32>>{{4, 4}, {3, 5}, {5, 2}}) {
    const render::MeshData m = build_chunk_mesh(s, cx, cz, kSeed);
    ASSERT_TRUE(m.check().empty()) << m.check();
    ASSERT_EQ(m.vertex_count() % 6, 0u);
    ASSERT_TRUE(m.indices.empty()) << "a plain triangle list";
    for (std::size_t i = 0; i < m.vertex_count(); i += 3) {
      const float3 n = m.normals[i];
      ASSERT_EQ(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f) << i;
      ASSERT_TRUE(n.x == 0 || n.y == 0) << i;
      ASSERT_EQ(m.colors[i].w, 1.0f) << i;
      const float3 a = m.positions[i], b = m.positions[i + 1], c = m.positions[i + 2];
      ASSERT_GT(dot(cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3 << " of chunk " << cx << "," << cz;
    }
  }
}

TEST(ChunkMesher, ChunksBeyondTheGridAreEmpty) {
  const GameState s = new_game(kSeed);
  for (const auto& [cx, cz] : std::vector<std::pair<i32, i32>>{{-1, 0}, {8, 3}, {2, -1}, {0, 8}})
    EXPECT_TRUE(build_chunk_mesh(s, cx, cz, kSeed).positions.empty()) << cx << "," << cz;
}

// Digging a grass voxel: the dirt below shows its top (dirt · 1.03), and each of the four grass neighbours
// shows a side towards the hole as a grass band over soil, 12 vertices.
TEST(ChunkMesher, DiggingGrassExposesDirtAndFourBandedSides) {
  GameState s = new_game(kSeed);
  const auto [x, z] = flat_column();
  const i32 l = level(x, z), y = l - 1;
  const std::size_t before = mesh_at(s, x, z).vertex_count();
  set_voxel(s, x, y, z, BlockKind::air);
  const render::MeshData m = mesh_at(s, x, z);
  EXPECT_EQ(m.vertex_count(), before - 6 + 6 + 4 * 12);

  const ColorStreams streams = color_streams(kSeed);
  const std::vector<Quad> hole = in_voxel(quads_of(m), x, y, z);
  ASSERT_EQ(hole.size(), 1u + 4 * 2);
  const float y0 = static_cast<float>(y) * kSixth, y1 = y0 + kSixth;
  const std::vector<Quad> dirt_top = facing(hole, kUp);
  ASSERT_EQ(dirt_top.size(), 1u);
  EXPECT_EQ(dirt_top[0].c[0].y, y0);
  expect_colour(dirt_top[0].colour, shaded(dirt_linear(column_colors(streams, x, z), l, y - 1), 1.03f), "dirt top");

  // The neighbour east of the hole faces west, and so on round the hole.
  struct Side {
    i32 nx, nz;
    float3 normal;
    float shade;
  };
  for (const Side& side : {Side{x + 1, z, kWest, 0.9f}, Side{x - 1, z, kEast, 0.955f}, Side{x, z + 1, kNorth, 0.915f},
                           Side{x, z - 1, kSouth, 0.975f}}) {
    const std::vector<Quad> faces = facing(hole, side.normal);
    ASSERT_EQ(faces.size(), 2u) << "band and soil, facing " << side.normal.x << "," << side.normal.z;
    const Quad &band = faces[0], &soil = faces[1];
    const ColumnColors cc = column_colors(streams, side.nx, side.nz);
    expect_colour(band.colour, shaded(grass_side_linear(cc), side.shade), "band");
    expect_colour(soil.colour, shaded(dirt_linear(cc, l, y), side.shade), "soil");
    float band_lo = 1e9f, band_hi = -1e9f, soil_lo = 1e9f, soil_hi = -1e9f;
    for (const float3& p : band.c) band_lo = std::min(band_lo, p.y), band_hi = std::max(band_hi, p.y);
    for (const float3& p : soil.c) soil_lo = std::min(soil_lo, p.y), soil_hi = std::max(soil_hi, p.y);
    EXPECT_EQ(band_hi, y1);
    EXPECT_EQ(band_lo, y0 + 0.09166667f);
    EXPECT_EQ(soil_hi, y1 - 0.075f);
    EXPECT_EQ(soil_lo, y0);
  }
}

TEST(ChunkMesher, APlacedBlockHidesTheGrassTopUnderIt) {
  GameState s = new_game(kSeed);
  const auto [x, z] = flat_column();
  const i32 l = level(x, z);
  const std::size_t before = mesh_at(s, x, z).vertex_count();
  ASSERT_EQ(in_voxel(quads_of(mesh_at(new_game(kSeed), x, z)), x, l, z).size(), 1u) << "the grass top below";
  set_voxel(s, x, l, z, BlockKind::dirt);
  const std::vector<Quad> qs = quads_of(mesh_at(s, x, z));
  // The grass top goes; the block shows its top and four sides, each one quad of dirt.
  EXPECT_EQ(qs.size() * 6, before - 6 + 5 * 6);
  const std::vector<Quad> block = in_voxel(qs, x, l, z);
  ASSERT_EQ(block.size(), 5u);
  EXPECT_EQ(facing(block, kDown).size(), 0u);
  ASSERT_EQ(facing(block, kUp).size(), 1u);
  EXPECT_FLOAT_EQ(facing(block, kUp)[0].c[0].y, static_cast<float>(l + 1) * kSixth);
  const float3 dirt = dirt_linear(column_colors(color_streams(kSeed), x, z), l, l);
  expect_colour(facing(block, kUp)[0].colour, shaded(dirt, 1.03f), "the block's top");
  expect_colour(facing(block, kNorth)[0].colour, shaded(dirt, 0.915f), "the block's north side");
}

// A voxel dug out under the surface leaves a cave: the voxel above shows its bottom (dirt · 0.72).
TEST(ChunkMesher, BottomFacesOnlyUnderOverhangs) {
  GameState s = new_game(kSeed);
  const auto [x, z] = flat_column();
  const i32 l = level(x, z);
  const std::size_t before = mesh_at(s, x, z).vertex_count();
  set_voxel(s, x, l - 4, z, BlockKind::air);
  const render::MeshData m = mesh_at(s, x, z);
  EXPECT_EQ(m.vertex_count(), before + 6 * 6);
  const std::vector<Quad> qs = quads_of(m);
  ASSERT_EQ(count_facing(qs, kDown), 1u);
  const Quad& bottom = *std::find_if(qs.begin(), qs.end(), [](const Quad& q) { return same(q.normal, kDown); });
  EXPECT_EQ(bottom.c[0].y, static_cast<float>(l - 3) * kSixth);
  expect_colour(bottom.colour, shaded(dirt_linear(column_colors(color_streams(kSeed), x, z), l, l - 3), 0.72f),
                "the cave's roof");
}

// The world's edge: a pillar on the outermost column closes its outer side from layer 0 up, has no
// bottom face in layer 0, and a voxel in the top layer always shows its top.
TEST(ChunkMesher, WorldEdgeWallsAndTheLayerLimits) {
  GameState s = new_game(kSeed);
  const i32 x = -kWorldHalfColumns, z = 100;
  ASSERT_TRUE(mesh_at(s, x, z).positions.empty()) << "the chunk is open sea";
  for (i32 y = 0; y < 3; ++y) set_voxel(s, x, y, z, BlockKind::stone);
  set_voxel(s, x, kGridMaxY, z, BlockKind::dirt);
  const std::vector<Quad> qs = quads_of(mesh_at(s, x, z));
  std::vector<Quad> wall = on_plane_x(qs, -64.0f, z);
  ASSERT_EQ(wall.size(), 4u) << "three layers of the pillar and the top voxel";
  std::vector<float> bottoms;
  for (const Quad& q : wall) bottoms.push_back(std::min({q.c[0].y, q.c[1].y, q.c[2].y, q.c[3].y}));
  std::sort(bottoms.begin(), bottoms.end());
  EXPECT_EQ(bottoms[0], 0.0f);
  EXPECT_EQ(bottoms[1], kSixth);
  // Pillar: four sides of three layers and a top; top voxel: all six faces.
  EXPECT_EQ(qs.size(), 4u * 3 + 1 + 6);
  EXPECT_EQ(count_facing(qs, kDown), 1u) << "only under the floating voxel";
  const auto top =
      std::find_if(qs.begin(), qs.end(), [](const Quad& q) { return same(q.normal, kUp) && q.c[0].y > 23.9f; });
  ASSERT_NE(top, qs.end());
  EXPECT_FLOAT_EQ(top->c[0].y, 24.0f);
}

// Across a chunk border faces are culled against the neighbour chunk's voxels, edits included, from
// both sides.
TEST(ChunkMesher, ChunkBordersCullAgainstTheNeighbourChunk) {
  i32 z = 0;
  while (level(0, z) != level(-1, z) || level(0, z) != level(1, z) || level(-1, z) != level(-2, z)) ++z;
  const i32 l = level(0, z);
  GameState s = new_game(kSeed);
  ASSERT_TRUE(on_plane_x(quads_of(mesh_at(s, 0, z)), 0.0f, z).empty());
  ASSERT_TRUE(on_plane_x(quads_of(mesh_at(s, -1, z)), 0.0f, z).empty());

  // Two blocks side by side on either side of the border: neither shows the face between them.
  set_voxel(s, -1, l, z, BlockKind::stone);
  set_voxel(s, 0, l, z, BlockKind::stone);
  EXPECT_TRUE(on_plane_x(quads_of(mesh_at(s, 0, z)), 0.0f, z).empty()) << "chunk east of the border";
  EXPECT_TRUE(on_plane_x(quads_of(mesh_at(s, -1, z)), 0.0f, z).empty()) << "chunk west of the border";

  // One of them gone: the other one's face towards it appears, whichever chunk it is in.
  GameState east_only = s, west_only = s;
  set_voxel(east_only, -1, l, z, BlockKind::air);
  set_voxel(west_only, 0, l, z, BlockKind::air);
  const std::vector<Quad> from_east = on_plane_x(quads_of(mesh_at(east_only, 0, z)), 0.0f, z);
  const std::vector<Quad> from_west = on_plane_x(quads_of(mesh_at(west_only, -1, z)), 0.0f, z);
  ASSERT_EQ(from_east.size(), 1u);
  ASSERT_EQ(from_west.size(), 1u);
  EXPECT_TRUE(same(from_east[0].normal, kWest));
  EXPECT_TRUE(same(from_west[0].normal, kEast));
  EXPECT_TRUE(on_plane_x(quads_of(mesh_at(east_only, -1, z)), 0.0f, z).empty());
  EXPECT_TRUE(on_plane_x(quads_of(mesh_at(west_only, 0, z)), 0.0f, z).empty());
}

}  // namespace
}  // namespace korvan::app
