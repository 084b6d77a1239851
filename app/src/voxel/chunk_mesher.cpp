#include "voxel/chunk_mesher.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "voxel/terrain_colors.h"
#include "voxel/voxel.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

constexpr float kSixth = 0.16666667f;
constexpr i32 kLayers = kGridMaxY + 1;      // 144
constexpr i32 kWindow = kChunkColumns + 2;  // the chunk's columns and one more on every side

// Grass side faces: a band of grass colour over the top 0.075 m, soil below it.
constexpr float kBandLift = 0.09166667f, kBandDepth = 0.075f;

// The six faces in drawing order. Corners pick the lower (0) or upper (1) bound on each axis.
struct Face {
  i32 dx, dy, dz;
  float3 normal;
  float shade;  // of stone, dirt and the soil of grass sides; the top face's is set per kind below
  std::array<std::array<u8, 3>, 4> corners;
};
constexpr std::array<Face, 6> kFaces = {{
    {1, 0, 0, {1, 0, 0}, 0.955f, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}},
    {-1, 0, 0, {-1, 0, 0}, 0.9f, {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}}},
    {0, 1, 0, {0, 1, 0}, 1.0f, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}}},
    {0, -1, 0, {0, -1, 0}, 0.72f, {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}},
    {0, 0, 1, {0, 0, 1}, 0.975f, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}},
    {0, 0, -1, {0, 0, -1}, 0.915f, {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}},
}};
constexpr int kTop = 2, kBottom = 3;
constexpr float kDirtTopShade = 1.03f, kStoneTopShade = 1.04f;

// The chunk's columns plus a one-column border, each column's untouched level and its layers' kinds.
struct Window {
  i32 x_min, z_min;                    // world column of window column 0 and row 0
  std::vector<u32> levels;             // per window column
  std::vector<i32> top;                // one above the highest solid layer
  std::vector<i32> low_air;            // no layer below this is air
  std::unique_ptr<BlockKind[]> kinds;  // (row · kWindow + column) · kLayers + y, every layer filled

  static std::size_t column(i32 row, i32 col) { return static_cast<std::size_t>(row * kWindow + col); }
};

using Column = std::array<BlockKind, kLayers>;

// The untouched column of every level from 0 to 144 solid layers, as the core fills it, made once per
// process: a chunk copies ten thousand of them.
const std::array<Column, kLayers + 1>& untouched_columns() {
  static const std::array<Column, kLayers + 1> columns = [] {
    std::array<Column, kLayers + 1> by_level;
    for (i32 level = 0; level <= kLayers; ++level)
      fill_column(VoxelGrid::sixth, level, by_level[static_cast<std::size_t>(level)]);
    return by_level;
  }();
  return columns;
}

void fill_untouched(Window& w, u32 seed) {
  const std::array<Column, kLayers + 1>& columns = untouched_columns();
  for (i32 r = 0; r < kWindow; ++r)
    for (i32 c = 0; c < kWindow; ++c) {
      const std::size_t col = Window::column(r, c);
      const i32 level = static_cast<i32>(surface_level(seed, w.x_min + c, w.z_min + r));
      w.levels[col] = static_cast<u32>(level);
      w.top[col] = level;
      w.low_air[col] = level;
      std::ranges::copy(columns[static_cast<std::size_t>(std::min(level, kLayers))], &w.kinds[col * kLayers]);
    }
}

// Edits of the neighbouring chunks inside the window count too: the border faces are culled against them.
void apply_edits(Window& w, const std::vector<VoxelEdit>& edits) {
  const auto first =
      std::lower_bound(edits.begin(), edits.end(), w.x_min, [](const VoxelEdit& e, i32 x) { return e.x < x; });
  for (auto it = first; it != edits.end() && it->x < w.x_min + kWindow; ++it) {
    const i32 c = it->x - w.x_min, r = it->z - w.z_min;
    if (r < 0 || r >= kWindow || it->y < 0 || it->y >= kLayers) continue;
    const std::size_t col = Window::column(r, c);
    w.kinds[col * kLayers + static_cast<std::size_t>(it->y)] = it->block;
    if (it->block != BlockKind::air) w.top[col] = std::max(w.top[col], it->y + 1);
    else w.low_air[col] = std::min(w.low_air[col], it->y);
  }
}

// The lowest layer of a column that can have a face: below it the voxel, the one above it and its four
// neighbours at the same height are all solid.
i32 first_visible_layer(const Window& w, std::size_t col) {
  const i32 lowest = std::min(
      {w.low_air[col] - 1, w.low_air[col - 1], w.low_air[col + 1], w.low_air[col - kWindow], w.low_air[col + kWindow]});
  return std::max(lowest, 0);
}

// Where one voxel is and the colours of its column; the voxel's own colours are worked out only for the
// faces it draws.
struct VoxelAt {
  const ColumnColors& column;
  i32 x, y, z, level;
};

float4 shaded(float3 c, float shade) { return {c.x * shade, c.y * shade, c.z * shade, 1.0f}; }

struct Mesher {
  const Window& w;
  const ColorStreams streams;
  render::MeshData out;

  void quad(const std::array<float3, 4>& corners, float3 normal, float4 colour) {
    push_quad(out.positions, out.normals, out.colors, corners, normal, colour);
  }

  static std::array<float3, 4> corners_of(const Face& f, float3 lo, float3 hi) {
    std::array<float3, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
      out[i] = {f.corners[i][0] ? hi.x : lo.x, f.corners[i][1] ? hi.y : lo.y, f.corners[i][2] ? hi.z : lo.z};
    return out;
  }

  // The band keeps the upper corners and lifts the lower ones; the soil below it lowers the upper ones.
  // A side face's upper corners are those at y1, a whole voxel above the others.
  void grass_side(const Face& f, float3 lo, float3 hi, float3 grass, float3 dirt) {
    std::array<float3, 4> band = corners_of(f, lo, hi), soil = band;
    for (std::size_t i = 0; i < 4; ++i) {
      if (f.corners[i][1]) soil[i].y = hi.y - kBandDepth;
      else band[i].y = lo.y + kBandLift;
    }
    quad(band, f.normal, shaded(grass, f.shade));
    quad(soil, f.normal, shaded(dirt, f.shade));
  }

  void grass_faces(unsigned faces, const VoxelAt& v, float3 lo, float3 hi) {
    constexpr unsigned kSides = 0b110011u;
    const float3 dirt = faces & ~(1u << kTop) ? dirt_linear(v.column, v.level, v.y) : float3{};
    const float3 side = faces & kSides ? grass_side_linear(v.column) : float3{};
    for (int i = 0; i < 6; ++i) {
      if (!(faces & (1u << i))) continue;
      const Face& f = kFaces[static_cast<std::size_t>(i)];
      if (i == kTop) {
        const float3 top = grass_top_linear(v.column, voxel_jitter(streams, v.x, v.y, v.z));
        quad(corners_of(f, lo, hi), f.normal, shaded(top, 1.0f));  // the grass top is not shaded
      } else if (i == kBottom) {
        quad(corners_of(f, lo, hi), f.normal, shaded(dirt, f.shade));
      } else {
        grass_side(f, lo, hi, side, dirt);
      }
    }
  }

  void solid_faces(BlockKind kind, unsigned faces, const VoxelAt& v, float3 lo, float3 hi) {
    const float3 c = kind == BlockKind::stone ? stone_linear(v.column, v.y) : dirt_linear(v.column, v.level, v.y);
    const float top_shade = kind == BlockKind::stone ? kStoneTopShade : kDirtTopShade;
    for (int i = 0; i < 6; ++i) {
      if (!(faces & (1u << i))) continue;
      const Face& f = kFaces[static_cast<std::size_t>(i)];
      quad(corners_of(f, lo, hi), f.normal, shaded(c, i == kTop ? top_shade : f.shade));
    }
  }

  void voxel_faces(BlockKind kind, unsigned faces, const VoxelAt& v) {
    const float3 lo{static_cast<float>(v.x) * kSixth, static_cast<float>(v.y) * kSixth,
                    static_cast<float>(v.z) * kSixth};
    const float3 hi{lo.x + kSixth, lo.y + kSixth, lo.z + kSixth};
    if (kind == BlockKind::grass) grass_faces(faces, v, lo, hi);
    else solid_faces(kind, faces, v, lo, hi);
  }

  // Bit i set: face i of the voxel borders air and is drawn. The bottom of layer 0 never is; the top of
  // layer 143, the only face that looks beyond the layers, always is.
  unsigned exposed_faces(std::size_t col, i32 y) const {
    const BlockKind* voxel = &w.kinds[col * kLayers + static_cast<std::size_t>(y)];
    unsigned faces = 0;
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
      const Face& f = kFaces[i];
      const i32 ny = y + f.dy;
      if (ny < 0) continue;
      const std::ptrdiff_t step = (f.dz * kWindow + f.dx) * kLayers + f.dy;
      if (ny >= kLayers || voxel[step] == BlockKind::air) faces |= 1u << i;
    }
    return faces;
  }

  void column(i32 r, i32 c) {
    const std::size_t col = Window::column(r + 1, c + 1);
    const i32 x = w.x_min + 1 + c, z = w.z_min + 1 + r;
    const i32 level = static_cast<i32>(w.levels[col]);
    std::optional<ColumnColors> colours;
    for (i32 y = first_visible_layer(w, col); y < w.top[col]; ++y) {
      const BlockKind kind = w.kinds[col * kLayers + static_cast<std::size_t>(y)];
      if (kind == BlockKind::air) continue;
      const unsigned faces = exposed_faces(col, y);
      if (!faces) continue;
      if (!colours) colours = column_colors(streams, x, z);
      voxel_faces(kind, faces, VoxelAt{*colours, x, y, z, level});
    }
  }
};

}  // namespace

void push_quad(std::vector<float3>& positions, std::vector<float3>& normals, std::vector<float4>& colours,
               const std::array<float3, 4>& c, float3 normal, float4 colour) {
  positions.insert(positions.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
  normals.insert(normals.end(), 6, normal);
  colours.insert(colours.end(), 6, colour);
}

render::MeshData build_chunk_mesh(const GameState& state, i32 cx, i32 cz, u32 seed) {
  // Every column of a chunk beyond the grid lies outside the world: nothing there is solid.
  if (cx < 0 || cz < 0 || cx >= kChunksPerSide || cz >= kChunksPerSide) return {};
  const std::size_t columns = static_cast<std::size_t>(kWindow) * kWindow;
  Window w{kChunkColumns * cx - kWorldHalfColumns - 1,
           kChunkColumns * cz - kWorldHalfColumns - 1,
           std::vector<u32>(columns),
           std::vector<i32>(columns),
           std::vector<i32>(columns),
           std::make_unique_for_overwrite<BlockKind[]>(columns * kLayers)};
  fill_untouched(w, seed);
  apply_edits(w, state.voxel_edits);

  Mesher m{w, color_streams(seed), {}};
  m.out.positions.reserve(kChunkVertexReserve);
  m.out.normals.reserve(kChunkVertexReserve);
  m.out.colors.reserve(kChunkVertexReserve);
  for (i32 r = 0; r < kChunkColumns; ++r)
    for (i32 c = 0; c < kChunkColumns; ++c) m.column(r, c);
  return std::move(m.out);
}

}  // namespace korvan::app
