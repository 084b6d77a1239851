/*
 * Keeps one ore pile entity per resource node and animates it. sync_ore_visuals matches root
 * entities to the state's nodes by id, spawning and despawning through commands;
 * update_ore_visuals looks the node up again for each root and derives lift, scale, visibility and
 * lit crystals from it. Both rely on the OreVisual on the root, which carries the resting place
 * and the hit timer. The update only moves that timer forward, up to a cap.
 */
#include "actors/deposits.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "actors/turns.h"
#include "render/ecs_components.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr float kOreHopTime = 0.46f;    // s, up and down
constexpr float kOreHopHeight = 0.24f;  // m
// Longest step the hop timer takes in one frame: a 0.3 s stall advances the hop by 0.05 s instead
// of skipping most of it.
constexpr float kMaxStep = 0.05f;
// The timer stops counting here; the cap must stay above kOreHopTime, or the hop would never end.
constexpr float kHitTimerCap = 2.0f;
constexpr float kSink = 0.07f;  // the pile's root below the ground

const ResourceNodeState* node_of(const GameState& s, const OreVisual& v) {
  for (const ResourceNodeState& n : s.nodes)
    if (n.id == v.id) return &n;
  return nullptr;
}

bool has_model(const ResourceNodeState& n, const std::vector<const OreVisual*>& models) {
  return std::any_of(models.begin(), models.end(), [&](const OreVisual* v) { return v->id == n.id; });
}

void spawn_model(ecs::Commands& commands, const GameState& state, const Meshes3d& meshes, const Mats& mats,
                 const ResourceNodeState& n) {
  // The ground height is sampled once, here; later frames only add the hop to this stored base_y.
  const OreVisual visual{n.id, n.x, ground_height(state, n.x, n.z) - kSink, n.z, 1.0f, n.phase};
  const ecs::Transform root{{visual.x, visual.base_y, visual.z}, turn_y(n.phase)};
  // Each model starts its own seed from the variant, because spawn_ore_parts advances it by
  // reference while drawing.
  std::uint32_t seed = ore_seed(n.variant);
  const float radius = n.radius;
  commands
      .spawn(ecs::Name{fmt::format("Ore:{}", n.id)}, visual, render::Mesh3d{meshes.ico_sphere},
             render::MeshMaterial3d{mats.rock}, root, ecs::Visibility::Hidden)
      .with_children([&](ecs::ChildSpawner& parts) {
        spawn_ore_parts(parts, n, seed, radius, meshes, mats, crystal_material(mats, n.kind));
      });
}

// The check on max avoids a division by zero. The result may exceed 1 if remaining is above max,
// so callers clamp.
float fill(const ResourceNodeState& n) {
  return n.max != 0 ? static_cast<float>(n.remaining) / static_cast<float>(n.max) : 0.0f;
}

void set_if_changed(ecs::Visibility& v, ecs::Visibility want) {
  if (v != want) v = want;
}

// The pile's lift at `hit_timer` seconds after ore was taken.
float ore_hop(float hit_timer) {
  if (hit_timer >= kOreHopTime) return 0.0f;
  // Half a sine wave: 0 at the start, the full 0.24 m at 0.23 s, and back to 0 at 0.46 s.
  return kOreHopHeight * std::sin(3.1415927f * hit_timer / kOreHopTime);
}

// The pile's uniform scale for the node's fill and the current hop; 0.02 once it is empty.
float ore_scale(const ResourceNodeState& node, float hop) {
  if (node.remaining == 0) return 0.02f;
  // A quarter-full node gives 0.58 + 0.42 × 0.5 = 0.79, and at the top of the hop 0.79 × 0.9 =
  // 0.711.
  return (0.58f + 0.42f * std::sqrt(std::min(fill(node), 1.0f))) * (1.0f - 0.1f * hop / kOreHopHeight);
}

// ceil(6 × fill) within 1 to 6 while there is ore, none once it is empty.
std::uint64_t ore_crystals_shown(const ResourceNodeState& node) {
  if (node.remaining == 0) return 0;
  const float n = std::ceil(static_cast<float>(kOreCrystals) * fill(node));
  // The lower bound keeps one crystal lit when max is 0 but ore remains, as fill then gives 0.
  return static_cast<std::uint64_t>(std::clamp(n, 1.0f, static_cast<float>(kOreCrystals)));
}

}  // namespace

void sync_ore_visuals(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                      ecs::Res<WorldReset> reset, ecs::Local<u32> generation,
                      ecs::Query<ecs::Entity, const OreVisual> roots) {
  // After a load every model goes in this frame and the loaded deposits get theirs in the next.
  if (reset->generation != *generation) {
    *generation = reset->generation;
    // The new generation is already stored, so the next run passes this branch and reaches the
    // spawn loop.
    roots.each([&](ecs::Entity e, const OreVisual&) { commands.entity(e).despawn(); });
    return;
  }
  const GameState& state = game->state;
  std::vector<const OreVisual*> models;
  models.reserve(state.nodes.size());
  // A root whose node is gone is still listed, which blocks no spawn since its id matches no node.
  // The pointers must stay valid until the last has_model call below.
  roots.each([&](ecs::Entity e, const OreVisual& v) {
    models.push_back(&v);
    if (!node_of(state, v)) commands.entity(e).despawn();
  });
  for (const ResourceNodeState& n : state.nodes)
    if (!has_model(n, models)) spawn_model(commands, state, *meshes, *mats, n);
}

// The Without filters keep the queries on separate entities: roots and crystals both write
// Visibility, roots and markers both write Transform.
void update_ore_visuals(
    ecs::Res<ecs::Time> time, ecs::Res<Game> game,
    ecs::Query<ecs::Transform, ecs::Visibility, OreVisual, ecs::Opt<const ecs::Children>> roots,
    ecs::Query<const OreCrystal, ecs::Visibility, ecs::Without<OreVisual>, ecs::Without<OreMarker>> crystals,
    ecs::Query<ecs::Transform, const OreMarker, ecs::Without<OreVisual>, ecs::Without<OreCrystal>> markers) {
  const float dt = std::min(time->delta, kMaxStep);
  const float t = static_cast<float>(time->elapsed);
  roots.each([&](ecs::Transform& tr, ecs::Visibility& vis, OreVisual& v, const ecs::Children* children) {
    const ResourceNodeState* n = node_of(game->state, v);
    if (!n) return;  // the sync removes it
    v.hit_timer = std::min(v.hit_timer + dt, kHitTimerCap);
    const float hop = ore_hop(v.hit_timer);
    tr.translation = {v.x, v.base_y + hop, v.z};
    tr.scale = glm::vec3(ore_scale(*n, hop));
    vis = n->remaining > 0 ? ecs::Visibility::Visible : ecs::Visibility::Hidden;
    if (!children) return;
    const std::uint64_t shown = ore_crystals_shown(*n);
    for (ecs::Entity child : *children)
      if (auto crystal = crystals.get(child)) {
        auto& [c, cv] = *crystal;
        // With 4 shown, indices 0 to 3 are lit and 4 and 5 hidden. An empty node shows 0, so its
        // crystals are hidden along with the root.
        set_if_changed(cv, c.index < shown ? ecs::Visibility::Visible : ecs::Visibility::Hidden);
      }
  });
  markers.each([&](ecs::Transform& tr, const OreMarker& m) {
    // Relative to the root, so the gem also follows the pile's hop and scale; by default it bobs
    // between 2.02 and 2.28.
    tr.translation = {0.0f, m.base_y + 0.13f * std::sin(1.7f * t + m.phase), 0.0f};
    tr.rotation = turn_y(m.phase + 1.1f * t);
  });
}

}  // namespace korvan::app
