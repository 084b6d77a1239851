/*
 * Builds the visible parts of an ore deposit under a given parent: a circle of rocks, crystals
 * among them, a flat ring and a marker floating above. Rocks and crystals draw from one seed
 * passed by reference, so adding, removing or reordering a draw changes the look of everything
 * drawn after it. The ring and the marker draw nothing.
 */
#include "actors/deposit_model.h"

#include <cmath>

#include "actors/turns.h"
#include "render/ecs_components.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

void spawn_rock(ecs::ChildSpawner& parts, float phase, std::uint64_t i, std::uint32_t& seed, float radius,
                const Meshes3d& meshes, const Mats& mats) {
  // Steps of 1.31 rad, about 75°, spread the rocks around the centre; the jitter of 0.2 either way
  // is too small to swap neighbours.
  const float a = phase + 1.31f * static_cast<float>(i) + random_between(seed, -0.2f, 0.2f);
  const float d = radius * random_between(seed, 0.48f, 0.78f);
  const float sx = radius * random_between(seed, 0.26f, 0.42f);
  const float sy = radius * random_between(seed, 0.22f, 0.38f);
  // The angles are drawn in separate statements because C++ leaves the evaluation order of
  // function arguments open; drawn inside the euler_xyz call, they could differ between compilers.
  const float e1 = random_between(seed, 0.0f, 3.14f);
  const float e2 = random_between(seed, 0.0f, 6.28f);
  const float e3 = random_between(seed, 0.0f, 3.14f);
  const float sz = sx * random_between(seed, 0.8f, 1.15f);
  parts.spawn(render::Mesh3d{meshes.ico_sphere}, render::MeshMaterial3d{mats.rock},
              ecs::Transform{{d * std::cos(a), 0.45f * sy, d * std::sin(a)}, euler_xyz(e1, e2, e3), {sx, sy, sz}},
              ecs::Visibility::Inherited);
}

void spawn_crystal(ecs::ChildSpawner& parts, float phase, std::uint64_t j, std::uint32_t& seed, float radius,
                   const Meshes3d& meshes, const render::MaterialHandle& crystal) {
  // 1.047 rad is 60°, so six crystals close a circle.
  const float a = 0.7f * phase + 1.047f * static_cast<float>(j) + random_between(seed, -0.25f, 0.25f);
  const float d = radius * random_between(seed, 0.34f, 0.82f);
  const float w = radius * random_between(seed, 0.13f, 0.22f);
  const float h = radius * random_between(seed, 0.42f, 0.82f);
  // The centre rises with the height: h = 0.5 puts it between 0.26 and 0.38.
  const float y = 0.52f * h + random_between(seed, 0.0f, 0.12f);
  const float e1 = random_between(seed, -0.32f, 0.32f);
  const float e2 = random_between(seed, 0.0f, 6.28f);
  const float e3 = random_between(seed, -0.32f, 0.32f);
  parts.spawn(render::Mesh3d{meshes.ico_sphere_coarse}, render::MeshMaterial3d{crystal},
              ecs::Transform{{d * std::cos(a), y, d * std::sin(a)}, euler_xyz(e1, e2, e3), {w, h, w}},
              ecs::Visibility::Inherited, OreCrystal{j, kOreCrystals});
}

}  // namespace

// The multiplier is odd, so distinct variants always give distinct seeds, even where the product
// wraps. Variant 0 gives 0x516F69.
std::uint32_t ore_seed(std::uint32_t variant) { return (variant * 2654435761u + 40503u) ^ 0x51F15Eu; }

// Returns a reference into mats, valid only as long as mats is. Stone and values outside the enum
// share the last return.
const render::MaterialHandle& crystal_material(const Mats& mats, OreKind kind) {
  switch (kind) {
    case OreKind::iron_ore: return mats.crystal_iron_ore;
    case OreKind::copper_ore: return mats.crystal_copper_ore;
    case OreKind::coal: return mats.crystal_coal;
    case OreKind::stone: break;
  }
  return mats.crystal_stone;
}

void spawn_ore_parts(ecs::ChildSpawner& parts, const ResourceNodeState& node, std::uint32_t& seed, const float& radius,
                     const Meshes3d& meshes, const Mats& mats, const render::MaterialHandle& crystal) {
  for (std::uint64_t i = 0; i < kOreRocks; ++i) spawn_rock(parts, node.phase, i, seed, radius, meshes, mats);
  for (std::uint64_t j = 0; j < kOreCrystals; ++j) spawn_crystal(parts, node.phase, j, seed, radius, meshes, crystal);
  parts.spawn(render::Mesh3d{meshes.torus}, render::MeshMaterial3d{crystal},
              ecs::Transform{{0, 0.06f, 0}, glm::quat(1, 0, 0, 0), {1.08f * radius, 0.14f, 1.08f * radius}},
              ecs::Visibility::Inherited);
  // The marker's base_y also sets its starting height below, so the two can't drift apart.
  const OreMarker marker{2.15f, node.phase};
  parts.spawn(render::Mesh3d{meshes.ico_sphere_coarse}, render::MeshMaterial3d{crystal},
              ecs::Transform{{0, marker.base_y, 0}, glm::quat(1, 0, 0, 0), {0.13f, 0.3f, 0.13f}},
              ecs::Visibility::Inherited, marker);
}

}  // namespace korvan::app
