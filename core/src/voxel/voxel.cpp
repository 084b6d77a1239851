/*
 * Decides which block fills a voxel and lets the player look at, dig and place blocks. Untouched
 * terrain is recomputed from the seed, and the state holds just the differences as a list of edits
 * sorted by x, y and z. Reads look in that list first and then fall back to the column's surface
 * level. Digging and placing validate first, then change voxel and inventory, and check the
 * objectives last. The functions ending in _v1 and _v3 give the terrain of the coarser grids.
 */
#include "voxel/voxel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/geometry.h"
#include "research/objectives.h"
#include "voxel/terrain.h"

namespace korvan {
namespace {

constexpr double kVoxelD = static_cast<double>(kVoxelSize);

// The one rule of untouched terrain. The column of the grid whose surface level (first air row)
// is `level` holds, bottom to top, stone, dirt from `dirt_from`, grass from `grass_from` (the
// top solid row) and air from `air_from`. The dirt reaches `dirt_down_to` rows below the level:
// 18 rows of dirt under the grass on the game's grid, 9 and 3 on the old ones.
struct ColumnBounds {
  i32 dirt_from, grass_from, air_from;
};
constexpr ColumnBounds column_bounds(VoxelGrid grid, i32 level) {
  // On the sixth grid level 20 gives stone in row 0, dirt in rows 1 to 18, grass in row 19 and air
  // from row 20. A low level makes dirt_from negative, which means the column has no stone.
  const i32 dirt_down_to = grid == VoxelGrid::metre ? 4 : grid == VoxelGrid::third ? 10 : 19;
  return {level - dirt_down_to, level - 1, level};
}

// A voxel's untouched block from its column's surface level.
BlockKind block_below_level(i32 level, i32 y) { return block_in_column(VoxelGrid::sixth, level, y); }

// This is the sort order of the edit list. The binary searches here and the backward walk in
// top_solid_row depend on it, so changing it means changing them all.
bool edit_less(const VoxelEdit& e, i32 x, i32 y, i32 z) {
  if (e.x != x) return e.x < x;
  if (e.y != y) return e.y < y;
  return e.z < z;
}

// Returns end() when the voxel has no edit. The 0 handed to lower_bound is a dummy, as the
// comparison takes its target from the captured coordinates.
std::vector<VoxelEdit>::const_iterator find_edit(const std::vector<VoxelEdit>& edits, i32 x, i32 y, i32 z) {
  auto it =
      std::lower_bound(edits.begin(), edits.end(), 0, [&](const VoxelEdit& e, int) { return edit_less(e, x, y, z); });
  if (it != edits.end() && it->x == x && it->y == y && it->z == z) return it;
  return edits.end();
}

// The voxel with a known column level, so a column walk computes the terrain once.
BlockKind voxel_in_column(const GameState& s, i32 level, i32 x, i32 y, i32 z) {
  if (!voxel_in_grid(x, y, z)) return BlockKind::air;
  // The level passed in must belong to column (x, z); it is used only when no edit covers the
  // voxel.
  auto it = find_edit(s.voxel_edits, x, y, z);
  if (it != s.voxel_edits.end()) return it->block;
  return block_below_level(level, y);
}

// floor(v), saturated to i32 (NaN is not expected here: callers check finiteness).
i32 sat_floor(float v) {
  float f = std::floor(v);
  // The limits are powers of two, which a float holds exactly; 2147483647 would round up to
  // 2147483648.
  if (!(f > -2147483648.0f)) return std::numeric_limits<i32>::min();
  if (f >= 2147483648.0f) return std::numeric_limits<i32>::max();
  return static_cast<i32>(f);
}

// Least horizontal distance in metres between a building's centre and the centre of an edited
// voxel.
double edit_clearance(BuildingType kind) {
  switch (kind) {
    case BuildingType::generator: return 2.1;
    case BuildingType::smelter: return 2.2;
    case BuildingType::assembler: return 1.85;
    case BuildingType::auto_miner: return 1.55;
    case BuildingType::storage: return 1.55;
    case BuildingType::lab: return 1.75;
    case BuildingType::cosmodrome: return 2.15;
  }
  return 0.0;
}

Outcome<BlockEditError> refuse(u8 c) { return Outcome<BlockEditError>::refused(static_cast<BlockEditError>(c)); }

// Axis (0 x, 1 y, 2 z) along which a unit direction mostly points.
int dominant_axis(const double u[3]) {
  double ax = std::fabs(u[0]), ay = std::fabs(u[1]), az = std::fabs(u[2]);
  // Strict comparisons give ties to the lower axis, so a direction with equal x and z parts counts
  // as x.
  if (az > ax && az > ay) return 2;
  if (ay > ax) return 1;
  return 0;
}

std::array<float, 3> dominant_normal(const double u[3]) {
  std::array<float, 3> n{0, 0, 0};
  int a = dominant_axis(u);
  // The normal points back against the direction: looking straight down gives +1 on y.
  n[a] = u[a] >= 0.0 ? -1.0f : 1.0f;
  return n;
}

}  // namespace

BlockKind block_in_column(VoxelGrid grid, i32 level, i32 y) {
  const ColumnBounds b = column_bounds(grid, level);
  // Testing from the top down makes negative bounds harmless: with level 5 on the sixth grid,
  // dirt_from is -14 and rows 0 to 3 are still dirt.
  if (y >= b.air_from) return BlockKind::air;
  if (y >= b.grass_from) return BlockKind::grass;
  if (y >= b.dirt_from) return BlockKind::dirt;
  return BlockKind::stone;
}

void fill_column(VoxelGrid grid, i32 level, std::span<BlockKind> rows) {
  const ColumnBounds b = column_bounds(grid, level);
  // Element 0 of rows is row y = 0. Clamping turns a layer wholly outside the span into an empty
  // range, so the result matches block_in_column for each row.
  const auto row = [&](i32 y) { return rows.begin() + std::clamp(y, 0, static_cast<i32>(rows.size())); };
  std::fill(rows.begin(), row(b.dirt_from), BlockKind::stone);
  std::fill(row(b.dirt_from), row(b.grass_from), BlockKind::dirt);
  std::fill(row(b.grass_from), row(b.air_from), BlockKind::grass);
  std::fill(row(b.air_from), rows.end(), BlockKind::air);
}

bool voxel_in_grid(i32 x, i32 y, i32 z) {
  return x >= kGridMinXZ && x <= kGridMaxXZ && z >= kGridMinXZ && z <= kGridMaxXZ && y >= 0 && y <= kGridMaxY;
}

u32 surface_level(u32 seed, i32 x, i32 z) {
  if (x < kGridMinXZ || x > kGridMaxXZ || z < kGridMinXZ || z > kGridMaxXZ) return 0;
  // The column is sampled at its centre, in single precision. Another precision or order of
  // operations could move a level by a row, and stored edits would then sit on different terrain.
  float cx = (static_cast<float>(x) + 0.5f) * kVoxelSize;
  float cz = (static_cast<float>(z) + 0.5f) * kVoxelSize;
  float level = std::floor(terrain_height_f32(cx, cz, seed) / kVoxelSize);
  if (!(level > 0.0f)) return 0;  // below zero or NaN
  // With the level capped at the top row, that row itself is air in untouched terrain.
  return static_cast<u32>(std::min(level, static_cast<float>(kGridMaxY)));
}

BlockKind base_block(u32 seed, i32 x, i32 y, i32 z) {
  if (!voxel_in_grid(x, y, z)) return BlockKind::air;
  return block_below_level(static_cast<i32>(surface_level(seed, x, z)), y);
}

BlockKind voxel_at(const GameState& s, i32 x, i32 y, i32 z) {
  if (!voxel_in_grid(x, y, z)) return BlockKind::air;
  auto it = find_edit(s.voxel_edits, x, y, z);
  if (it != s.voxel_edits.end()) return it->block;
  return base_block(s.seed, x, y, z);
}

// Keeps the list sorted, with one entry per voxel at most and none equal to the untouched terrain.
// Digging a dirt row stores an air edit; putting dirt back there erases it again.
void set_voxel(GameState& s, i32 x, i32 y, i32 z, BlockKind block) {
  auto& edits = s.voxel_edits;
  auto it =
      std::lower_bound(edits.begin(), edits.end(), 0, [&](const VoxelEdit& e, int) { return edit_less(e, x, y, z); });
  const bool exists = it != edits.end() && it->x == x && it->y == y && it->z == z;
  const bool untouched = block == base_block(s.seed, x, y, z);
  if (exists) {
    if (untouched) edits.erase(it);
    else it->block = block;
  } else if (!untouched) {
    // Inserting at the lower_bound position is what preserves the order.
    edits.insert(it, VoxelEdit{x, y, z, block});
  }
}

std::optional<i32> top_solid_row(const GameState& s, i32 cx, i32 cz) {
  if (!voxel_in_grid(cx, 0, cz)) return std::nullopt;
  // Walking, placement and the ghosts ask this every frame, so instead of probing all 144 rows
  // the column is read from its edits: edits run by x, then y, then z, so walking this x's
  // edits backwards meets the column's in falling y.
  const auto& edits = s.voxel_edits;
  // first and last enclose all edits with this x; within them the order is by y and then z.
  const auto first =
      std::lower_bound(edits.begin(), edits.end(), cx, [](const VoxelEdit& e, i32 v) { return e.x < v; });
  const auto last = std::upper_bound(first, edits.end(), cx, [](i32 v, const VoxelEdit& e) { return v < e.x; });
  i32 top = -1;
  for (auto it = last; it != first;) {
    --it;
    // Walking down, the first solid edit of this column is its highest, so the search can stop
    // there.
    if (it->z == cz && it->y >= 0 && it->y <= kGridMaxY && it->block != BlockKind::air) {
      top = it->y;
      break;
    }
  }
  // Untouched terrain is solid below its surface level, except where an edit dug it out.
  const i32 level = static_cast<i32>(surface_level(s.seed, cx, cz));
  // Rows at or below the highest solid edit need no look. With level 20, air edits at rows 19 and
  // 18 and no solid edit, the loop passes both and ends with top = 17.
  for (i32 y = std::min(level - 1, kGridMaxY); y > top; --y) {
    const auto e = std::lower_bound(first, last, std::pair{y, cz}, [](const VoxelEdit& v, std::pair<i32, i32> key) {
      return v.y != key.first ? v.y < key.first : v.z < key.second;
    });
    if (e == last || e->y != y || e->z != cz || e->block != BlockKind::air) {
      top = y;
      break;
    }
  }
  if (top < 0) return std::nullopt;
  return top;
}

float ground_height(const GameState& s, float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return 0.0f;
  const std::optional<i32> top = top_solid_row(s, sat_floor(x / kVoxelSize), sat_floor(z / kVoxelSize));
  // The ground is the upper face of the top solid voxel, hence the + 1. Columns outside the grid
  // or dug empty give 0.
  return top ? static_cast<float>(*top + 1) * kVoxelSize : 0.0f;
}

// Walks the ray cell by cell through the grid: it rejects unusable input, tests the origin's own
// voxel, clips the ray to the grid's box and then steps across the nearest cell border until it
// meets a solid block. A default VoxelHit means nothing was hit.
VoxelHit raycast_voxels(const GameState& s, std::array<float, 3> origin, std::array<float, 3> direction,
                        float max_distance) {
  const VoxelHit none{};
  for (int a = 0; a < 3; ++a)
    if (!std::isfinite(origin[a]) || !std::isfinite(direction[a])) return none;
  if (!std::isfinite(max_distance) || !(max_distance > 0.0f)) return none;

  const double dx = direction[0], dy = direction[1], dz = direction[2];
  const double n = std::hypot(std::hypot(dx, dy), dz);
  if (!(n > 1e-12) || !std::isfinite(n)) return none;
  const double u[3] = {dx / n, dy / n, dz / n};

  // Origin in voxel units (single precision, as the grid is addressed).
  const double p[3] = {static_cast<double>(origin[0] / kVoxelSize), static_cast<double>(origin[1] / kVoxelSize),
                       static_cast<double>(origin[2] / kVoxelSize)};
  // One-column cache: consecutive cells mostly share a column, and its level costs a terrain sample.
  i32 cached_x = std::numeric_limits<i32>::min(), cached_z = 0, cached_level = 0;
  auto block_at = [&](i32 x, i32 y, i32 z) {
    if (!voxel_in_grid(x, y, z)) return BlockKind::air;
    // The initial cached_x lies outside the grid, so the first lookup has to sample.
    if (x != cached_x || z != cached_z) {
      cached_x = x;
      cached_z = z;
      cached_level = static_cast<i32>(surface_level(s.seed, x, z));
    }
    return voxel_in_column(s, cached_level, x, y, z);
  };

  {
    i32 ox = static_cast<i32>(std::floor(p[0])), oy = static_cast<i32>(std::floor(p[1]));
    i32 oz = static_cast<i32>(std::floor(p[2]));
    bool inside = std::fabs(p[0]) < 1e9 && std::fabs(p[1]) < 1e9 && std::fabs(p[2]) < 1e9 && voxel_in_grid(ox, oy, oz);
    if (inside) {
      BlockKind b = block_at(ox, oy, oz);
      // An origin inside a solid block hits it at distance 0. No face was crossed, so the normal
      // is taken from the direction.
      if (b != BlockKind::air) return VoxelHit{ox, oy, oz, dominant_normal(u), 0.0f, code(b)};
    }
  }

  // Velocity is in voxels per metre, so every t below is in metres and compares directly with
  // max_distance.
  const double v[3] = {u[0] / kVoxelD, u[1] / kVoxelD, u[2] / kVoxelD};
  const double lo[3] = {-384.0, 0.0, -384.0}, hi[3] = {384.0, 144.0, 384.0};
  double t_enter = 0.0, t_exit = std::numeric_limits<double>::infinity();
  int enter_axis = -1;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(v[a]) >= 1e-12) {
      double t1 = (lo[a] - p[a]) / v[a], t2 = (hi[a] - p[a]) / v[a];
      double near = std::min(t1, t2), far = std::max(t1, t2);
      // If the origin is already within the box, no near value exceeds 0 and enter_axis stays -1.
      if (near > t_enter) {
        t_enter = near;
        enter_axis = a;
      }
      t_exit = std::min(t_exit, far);
    } else if (p[a] < lo[a] || p[a] > hi[a]) {
      return none;
    }
  }
  if (t_enter > t_exit) return none;
  // The small slack keeps a face exactly at the distance limit from being lost to rounding.
  const double T = std::min(t_exit, static_cast<double>(max_distance)) + 1e-9;
  if (t_enter > T) return none;

  double t = std::max(t_enter, 0.0);
  i32 cell[3];
  for (int a = 0; a < 3; ++a) {
    double c = std::floor(p[a] + v[a] * t);
    double cmin = a == 1 ? 0.0 : -384.0, cmax = a == 1 ? 143.0 : 383.0;
    // A ray entering through the face at x = 384 floors to cell 384, one past the grid; the clamp
    // makes it 383.
    cell[a] = static_cast<i32>(std::clamp(c, cmin, cmax));
  }
  std::array<float, 3> normal{0, 0, 0};
  if (t_enter <= 0.0 || enter_axis < 0) normal = dominant_normal(u);
  else normal[enter_axis] = v[enter_axis] > 0.0 ? -1.0f : 1.0f;

  const double inf = std::numeric_limits<double>::infinity();
  int step[3] = {0, 0, 0};
  double t_max[3] = {inf, inf, inf}, t_delta[3] = {inf, inf, inf};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(v[a]) > 1e-12) {
      step[a] = v[a] > 0.0 ? 1 : -1;
      t_delta[a] = 1.0 / std::fabs(v[a]);
      // The border ahead depends on the direction: from cell 5 it is 6 going up and 5 going down.
      // An axis the ray does not move along keeps an infinite t_max and is not stepped.
      double boundary = step[a] > 0 ? static_cast<double>(cell[a]) + 1.0 : static_cast<double>(cell[a]);
      t_max[a] = (boundary - p[a]) / v[a];
    }
  }

  // Each axis moves one way only, so a ray crosses at most 767 + 143 + 767 = 1677 borders inside
  // the grid and 2048 passes suffice.
  for (int i = 0; i < 2048 && t <= T; ++i) {
    if (!voxel_in_grid(cell[0], cell[1], cell[2])) return none;
    BlockKind b = block_at(cell[0], cell[1], cell[2]);
    if (b != BlockKind::air) return VoxelHit{cell[0], cell[1], cell[2], normal, static_cast<float>(t), code(b)};
    int a = (t_max[0] <= t_max[1] && t_max[0] <= t_max[2]) ? 0 : (t_max[1] <= t_max[2] ? 1 : 2);
    if (t_max[a] > T || !std::isfinite(t_max[a])) return none;
    cell[a] += step[a];
    normal = {0, 0, 0};
    normal[a] = static_cast<float>(-step[a]);
    // Rounding or the clamped start cell can put a border slightly behind t; the maximum keeps the
    // distance from going backwards.
    t = std::max(t, t_max[a]);
    t_max[a] += t_delta[a];
  }
  return none;
}

u8 check_block_edit(const GameState& s, i32 x, i32 y, i32 z) {
  // Row 0 cannot be edited, so a column keeps its bottom block however deep the player digs.
  if (y < 1) return code(BlockEditError::BelowFloor);
  if (y > kGridMaxY || x < kGridMinXZ || x > kGridMaxXZ || z < kGridMinXZ || z > kGridMaxXZ)
    return code(BlockEditError::OutOfWorld);

  const double cx = (x + 0.5) * kVoxelD, cy = (y + 0.5) * kVoxelD, cz = (z + 0.5) * kVoxelD;
  const double ex = s.player.x, ey = static_cast<double>(s.player.y) + 1.2, ez = s.player.z;
  const double reach = std::hypot(std::hypot(cx - ex, cy - ey), cz - ez);
  // Reach is measured from 1.2 m above the player's position to the voxel's centre. The negated
  // test also refuses a NaN distance.
  if (!(reach <= 6.500000001)) return code(BlockEditError::OutOfReach);

  for (const BuildingState& b : s.buildings)
    if (horizontal_distance(cx, cz, b.x, b.z) < edit_clearance(b.kind)) return code(BlockEditError::NearObject);
  for (const ResourceNodeState& n : s.nodes)
    if (n.remaining > 0 && horizontal_distance(cx, cz, n.x, n.z) < static_cast<double>(n.radius) + 0.5)
      return code(BlockEditError::NearObject);
  if (s.vehicle && horizontal_distance(cx, cz, s.vehicle->x, s.vehicle->z) < 1.25)
    return code(BlockEditError::NearObject);
  return kAllowed;
}

u8 validate_dig(const GameState& s, i32 x, i32 y, i32 z) {
  u8 c = check_block_edit(s, x, y, z);
  if (c != kAllowed) return c;
  if (voxel_at(s, x, y, z) == BlockKind::air) return code(BlockEditError::NothingToDig);
  return kAllowed;
}

u8 validate_block_placement(const GameState& s, BlockKind block, i32 x, i32 y, i32 z) {
  u8 c = check_block_edit(s, x, y, z);
  if (c != kAllowed) return c;
  // Grass exists only as untouched terrain; the player can dig it but not lay it.
  if (block == BlockKind::air || block == BlockKind::grass) return code(BlockEditError::NotPlaceable);
  if (voxel_at(s, x, y, z) != BlockKind::air) return code(BlockEditError::CellOccupied);

  const i32 neighbours[6][3] = {{x + 1, y, z}, {x - 1, y, z}, {x, y + 1, z},
                                {x, y - 1, z}, {x, y, z + 1}, {x, y, z - 1}};
  bool supported = false;
  // One solid neighbour by face is enough. voxel_at reads air outside the grid, so the world's
  // border gives no support.
  for (const auto& nb : neighbours)
    if (voxel_at(s, nb[0], nb[1], nb[2]) != BlockKind::air) supported = true;
  if (!supported) return code(BlockEditError::NoSupport);

  const ResourceId material = block == BlockKind::dirt ? ResourceId::soil : ResourceId::stone;
  if (s.inventory[material] == 0) return code(BlockEditError::NoMaterial);

  // The player's body: 0.42 m either side of (x, z), 1.85 m tall from the feet.
  const double px = s.player.x, py = s.player.y, pz = s.player.z;
  const bool overlaps_x = px > x * kVoxelD - 0.42 && px < (x + 1) * kVoxelD + 0.42;
  const bool overlaps_z = pz > z * kVoxelD - 0.42 && pz < (z + 1) * kVoxelD + 0.42;
  // Strict comparisons let surfaces touch: a player whose feet are exactly at the block's top face
  // does not block it.
  const bool overlaps_y = y * kVoxelD < py + 1.85 && py < (y + 1) * kVoxelD;
  if (overlaps_x && overlaps_z && overlaps_y) return code(BlockEditError::BlocksPlayer);
  return kAllowed;
}

Outcome<BlockEditError> place_block(GameState& s, BlockKind block, i32 x, i32 y, i32 z) {
  u8 c = validate_block_placement(s, block, x, y, z);
  if (c != kAllowed) return refuse(c);
  const ResourceId material = block == BlockKind::dirt ? ResourceId::soil : ResourceId::stone;
  // Validation has already found at least one unit of this material, so the count really drops by
  // one.
  s.inventory[material] = sat_sub(s.inventory[material], 1);
  set_voxel(s, x, y, z, block);
  Events events{ev::BlockPlaced{block, x, y, z}};
  // The objectives are checked after both inventory and voxel have changed, so they are judged on
  // the new state.
  append_events(events, check_objectives(s));
  return Outcome<BlockEditError>::done(std::move(events));
}

Outcome<BlockEditError> dig_block(GameState& s, i32 x, i32 y, i32 z) {
  u8 c = validate_dig(s, x, y, z);
  if (c != kAllowed) return refuse(c);
  // The block must be read before set_voxel replaces it with air, as it decides the yield and goes
  // into the event.
  const BlockKind block = voxel_at(s, x, y, z);
  set_voxel(s, x, y, z, BlockKind::air);
  Events events;
  if (block == BlockKind::stone) {
    // Terrain stone crumbles: nothing is gained.
    events.push_back(ev::BlockDug{std::nullopt, block, x, y, z, 0});
  } else {
    // Dirt and grass both yield one soil, counted in the inventory and in the gathered total.
    inventory_add(s.inventory, ResourceId::soil, 1);
    inventory_add(s.stats.gathered, ResourceId::soil, 1);
    events.push_back(ev::BlockDug{ResourceId::soil, block, x, y, z, 1});
  }
  append_events(events, check_objectives(s));
  return Outcome<BlockEditError>::done(std::move(events));
}

// The prices match what place_block takes; blocks that cannot be placed have none.
std::optional<Inventory> block_cost(BlockKind block) {
  switch (block) {
    case BlockKind::dirt: return inventory_of({{ResourceId::soil, 1}});
    case BlockKind::stone: return inventory_of({{ResourceId::stone, 1}});
    default: return std::nullopt;
  }
}

u32 surface_level_v1(u32 seed, i32 x, i32 z) {
  if (x < -64 || x > 63 || z < -64 || z > 63) return 0;
  // Voxels here are 1 m wide, so the height needs no division: 3.4 m gives level 3, whose top
  // solid row is 2.
  float h = std::floor(terrain_height_f32(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f, seed));
  return !(h > 0.0f) ? 0 : static_cast<u32>(std::min(h, 23.0f));
}

BlockKind base_block_v1(u32 seed, i32 x, i32 y, i32 z) {
  // No upper bound is needed, because levels stop at 23 and everything above a level is air.
  if (x < -64 || x > 63 || z < -64 || z > 63 || y < 0) return BlockKind::air;
  return block_in_column(VoxelGrid::metre, static_cast<i32>(surface_level_v1(seed, x, z)), y);
}

u32 surface_level_v3(u32 seed, i32 x, i32 z) {
  if (x < -192 || x > 191 || z < -192 || z > 191) return 0;
  constexpr float kThird = 1.0f / 3.0f;  // 0.33333334
  float cx = (static_cast<float>(x) + 0.5f) * kThird, cz = (static_cast<float>(z) + 0.5f) * kThird;
  // A height of 3.4 m is 10.2 thirds, so the level is 10 and grass lies in row 9.
  float level = std::floor(terrain_height_f32(cx, cz, seed) / kThird);
  if (!(level > 0.0f)) return 0;
  return static_cast<u32>(std::min(level, 71.0f));
}

BlockKind base_block_v3(u32 seed, i32 x, i32 y, i32 z) {
  if (x < -192 || x > 191 || z < -192 || z > 191 || y < 0 || y > 71) return BlockKind::air;
  return block_in_column(VoxelGrid::third, static_cast<i32>(surface_level_v3(seed, x, z)), y);
}

}  // namespace korvan
