/*
 * Builds the starting state of a world from its seed. Deposits are placed by rejection sampling:
 * each attempt hashes a running counter into draws, turns them into a point on a ring around the
 * origin, and keeps the point only if terrain height, slope and spacing to nodes already placed
 * allow it. new_game takes its nodes from initial_nodes, which joins the near deposits with the
 * far ones. The order of kinds, attempts and draws decides the layout, so reordering any of them
 * changes the world a seed gives.
 */
#include "engine/new_game.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/content.h"
#include "engine/model/names.h"
#include "voxel/terrain.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr u32 kStep = 1831565813u;  // 0x6D2B79F5
constexpr double kTau = 2.0 * std::numbers::pi;

// Counter hash: the n-th draw of an attempt starting at state s is mix(s + n*K).
double mix(u32 t) {
  t = (t ^ (t >> 15)) * (t | 1u);
  t = t ^ (t + (t ^ (t >> 7)) * (t | 61u));
  // The divisor is 2^32, so the result lies in [0, 1); floor(1000000.0 * draw) therefore ends at
  // 999999.
  return static_cast<double>(t ^ (t >> 14)) / 4294967296.0;
}
double draw(u32 s, u32 n) { return mix(s + n * kStep); }

u32 clamp_to_u32(double v) {
  // The negated comparison also catches NaN, whose cast to u32 would be undefined.
  if (!(v > 0.0)) return 0;
  if (v >= 4294967295.0) return kU32Max;
  return static_cast<u32>(v);
}

double slope_at(double x, double z, u32 seed) {
  // Central difference over 0.7 on either side: heights 2.0 and 1.3 give a slope of 0.5.
  double dx = (terrain_height(x + 0.7, z, seed) - terrain_height(x - 0.7, z, seed)) / 1.4;
  double dz = (terrain_height(x, z + 0.7, seed) - terrain_height(x, z - 0.7, seed)) / 1.4;
  return std::hypot(dx, dz);
}

bool crowded(const std::vector<ResourceNodeState>& nodes, double x, double z, double radius) {
  for (const ResourceNodeState& n : nodes) {
    double d = std::hypot(x - static_cast<double>(n.x), z - static_cast<double>(n.z));
    // The limit is measured between rims: radii 0.9 and 1.1 need centres at least 4.1 apart.
    if (d < radius + static_cast<double>(n.radius) + 2.1) return true;
  }
  return false;
}

std::string seeded_id(OreKind kind, std::size_t number) {
  std::string name(snake_name(kind));
  if (name.ends_with("_ore")) name.resize(name.size() - 4);
  return name + "-" + std::to_string(number);
}

}  // namespace

std::vector<ResourceNodeState> seeded_nodes(u32 seed) {
  std::vector<ResourceNodeState> nodes;
  auto starts = start_deposits();
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const StartDeposit& d = starts[i];
    // Tabled positions skip the terrain and spacing tests. The last two values follow the row
    // index and not the world seed: i = 2 gives 23770 and 2.74.
    nodes.push_back({std::string(d.id), d.kind, d.x, d.z, d.amount, d.amount, ore_def(d.kind).radius,
                     static_cast<u32>(7919 * i + 7932), static_cast<float>(1.37 * static_cast<double>(i))});
  }

  constexpr std::pair<OreKind, std::size_t> kTargets[] = {
      {OreKind::iron_ore, 8}, {OreKind::copper_ore, 7}, {OreKind::coal, 7}, {OreKind::stone, 8}};
  u32 s = seed ^ 2654435769u;  // 0x9E3779B9
  for (auto [kind, target] : kTargets) {
    const OreDef& ore = ore_def(kind);
    const double radius = static_cast<double>(ore.radius);
    std::size_t made = 0;
    // The cap ends the search on unfavourable terrain, so a kind may get fewer nodes than its
    // target.
    for (int attempt = 0; attempt < 1200 && made < target; ++attempt) {
      const u32 start = s;
      double angle = kTau * draw(start, 1);
      // Distances run from 13.2 to just under 37.7. The square root favours the longer outer part
      // of the ring: a draw of 0.25 already lands at 25.45.
      double distance = 13.2 + 24.500000000000004 * std::sqrt(draw(start, 2));
      double x = std::cos(angle) * distance, z = std::sin(angle) * distance;
      // Advancing before the tests matters: a rejected attempt that left s alone would retry the
      // same point until the cap.
      s = start + 5u * kStep;
      if (terrain_height(x, z, seed) < 0.9) continue;
      if (slope_at(x, z, seed) > 0.52) continue;
      if (crowded(nodes, x, z, radius)) continue;
      // The + 1 makes max_amount reachable: a range of 100 to 200 multiplies by 101 and floors to
      // 0..100.
      u32 amount = ore.min_amount + clamp_to_u32(std::floor((ore.max_amount - ore.min_amount + 1) * draw(start, 5)));
      ++made;
      nodes.push_back({seeded_id(kind, made), kind, static_cast<float>(x), static_cast<float>(z), amount, amount,
                       ore.radius, clamp_to_u32(std::floor(1000000.0 * draw(start, 3))),
                       static_cast<float>(kTau * draw(start, 4))});
    }
  }
  return nodes;
}

std::vector<ResourceNodeState> wild_nodes(u32 seed) {
  const std::vector<ResourceNodeState> seeded = seeded_nodes(seed);
  std::vector<ResourceNodeState> wild;
  u32 s = seed ^ 1470242573u;  // 0x57A21F0D
  for (const WildDeposit& row : wild_deposits()) {
    const OreDef& ore = ore_def(row.kind);
    const double radius = static_cast<double>(ore.radius);
    for (int attempt = 0; attempt < 600; ++attempt) {
      const u32 start = s;
      // The state carries on from row to row, so a row's place also depends on how many attempts
      // earlier rows used.
      s = start + 4u * kStep;
      double angle = static_cast<double>(row.angle) + (2.0 * draw(start, 1) - 1.0) * 0.35;
      // Between 41.2 and 43.6, outside the seeded ring and beyond the kWorldRadius that
      // is_walkable allows on foot.
      double distance = 41.2 + 2.4 * draw(start, 2);
      double x = std::cos(angle) * distance, z = std::sin(angle) * distance;
      if (terrain_height(x, z, seed) < 1.2 || slope_at(x, z, seed) > 0.5) continue;
      if (crowded(seeded, x, z, radius) || crowded(wild, x, z, radius)) continue;
      wild.push_back({std::string(row.id), row.kind, static_cast<float>(x), static_cast<float>(z), row.amount,
                      row.amount, ore.radius, clamp_to_u32(std::floor(1000000.0 * draw(start, 3))),
                      static_cast<float>(kTau * draw(start, 4))});
      // One node per row; a row whose 600 attempts all fail is left out.
      break;
    }
  }
  return wild;
}

std::vector<ResourceNodeState> initial_nodes(u32 seed) {
  std::vector<ResourceNodeState> nodes = seeded_nodes(seed);
  std::vector<ResourceNodeState> wild = wild_nodes(seed);
  nodes.insert(nodes.end(), std::make_move_iterator(wild.begin()), std::make_move_iterator(wild.end()));
  return nodes;
}

GameState new_game(u32 seed) {
  GameState s;
  s.version = kStateVersion;
  s.seed = seed;
  // The player stands on top of the untouched voxel column at the origin.
  s.player = PlayerState{
      0.0f, static_cast<float>(surface_level(seed, 0, 0)) * kVoxelSize, 0.0f, std::numbers::pi_v<float>, 0.0f, true};
  s.camera = CameraState{0.0f, 0.37f, 10.4f};
  s.nodes = initial_nodes(seed);
  s.research = default_research_state();
  return s;
}

}  // namespace korvan
