/*
 * Turns a game event and its position into short-lived bursts of particles and expanding rings.
 * Each recipe builds a local Effects with the command queue, the meshes and a seed, then calls its
 * helpers, which pass everything on to spawn_burst and spawn_shock_ring. The seed comes from
 * position_seed in every recipe but fx_gather, which mixes its own. No state is kept here between
 * calls, so recipes can run in any order.
 */
#include "actors/burst_recipes.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "actors/particles.h"

namespace korvan::app {
namespace {

using Shape = ParticleShape;
constexpr glm::vec3 up(float y) { return {0, y, 0}; }

// Keeps references to the command queue and the meshes, so an instance must not outlive the recipe
// call that made it. Members are filled by position: queue, meshes, seed.
struct Effects {
  ecs::Commands& c;
  const Meshes3d& meshes;
  std::uint32_t seed;

  void burst(const render::MaterialHandle& m, glm::vec3 at, const BurstSpec& spec) {
    spawn_burst(c, meshes, m, at, spec, seed);
  }
  // The celebratory bursts: one set of burst numbers in three colours, only the counts differing.
  struct Part {
    const render::MaterialHandle& material;
    std::uint64_t count;
  };
  // The spec is taken by value because its count is overwritten for each part. Callers therefore
  // put 0 in the count's place: fx_tech_unlocked passes 0 and gets bursts of 16, 10 and 6.
  void bursts(glm::vec3 at, BurstSpec spec, std::initializer_list<Part> parts) {
    for (const Part& part : parts) {
      spec.count = part.count;
      burst(part.material, at, spec);
    }
  }
  void ring(const render::MaterialHandle& m, glm::vec3 at, float start, float end, float life) {
    spawn_shock_ring(c, meshes, m, at, start, end, life);
  }
};

// Landing rings grow to roughly the footprint of the building.
constexpr std::array<float, 7> kPlacedRingRadius = {2.2f, 2.5f, 1.9f, 1.5f, 1.5f, 1.7f, 2.5f};

}  // namespace

// Height plays no part: two events at the same x and z but different y get the same seed unless
// the caller mixes y in. The constant k keeps different effects at one place apart.
std::uint32_t position_seed(glm::vec3 p, float mx, float mz, std::uint32_t k) {
  return u32s(mx * p.x) ^ u32s(mz * p.z) ^ k;
}

void fx_smelted(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, glm::vec3 glow) {
  Effects fx{c, meshes, position_seed(p, 1009, 601, 0x5AE17)};
  fx.burst(mats.lamp_orange, p, {16, 0.5f, 2.2f, 1.2f, 3.4f, 4.6f, 0.4f, 0.95f, 0.04f, 0.095f, 0.6f, 0, Shape::Cube});
  // The shards start 0.4 above the glow point, apart from the cubes at p, so the caller must
  // supply both positions.
  fx.burst(mats.spark_ingot, glow + up(0.4f),
           {12, 0.7f, 2.0f, 1.6f, 3.8f, 5.5f, 0.5f, 1.0f, 0.08f, 0.16f, 0.5f, 0, Shape::Shard});
  fx.ring(mats.spark_ingot, glow, 0.25f, 1.9f, 0.5f);
}

void fx_assembled(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 resource) {
  Effects fx{c, meshes, position_seed(p, 991, 733, 0xA55E0001u)};
  fx.burst(item_material(mats, resource), p,
           {10, 0.5f, 2.2f, 0.9f, 2.8f, 5.0f, 0.3f, 0.75f, 0.045f, 0.1f, 0.7f, 0, Shape::Cube});
  fx.burst(mats.dust, p + up(0.25f),
           {6, 0.4f, 1.6f, 0.2f, 0.9f, 1.8f, 0.45f, 0.9f, 0.1f, 0.22f, 2.2f, 0.6f, Shape::Sphere});
}

void fx_block_dug(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 block) {
  // Blocks dug from one column share x and z, so y is mixed in as well; without it each of them
  // would start from the same seed.
  Effects fx{c, meshes, position_seed(p, 1000, 977, 0xB10CC0DEu) ^ u32s(131 * p.y)};
  // Pointers, because the switch has to pick the materials and a reference can't be rebound. Both
  // start at dust, so a block value without a case still shows valid bursts: 12 shards, 8 cubes
  // and 8 spheres, all in dust.
  const render::MaterialHandle* first = &mats.dust;
  const render::MaterialHandle* second = &mats.dust;
  switch (static_cast<BlockKind>(block)) {
    case BlockKind::grass: first = &mats.lamp_lime, second = &mats.spark_soil; break;
    case BlockKind::dirt: first = second = &mats.spark_soil; break;
    case BlockKind::stone: first = second = &mats.spark_stone; break;
    default: break;
  }
  fx.burst(*first, p, {12, 0.8f, 2.8f, 1.0f, 3.6f, 7.5f, 0.4f, 0.9f, 0.07f, 0.16f, 0.5f, 0, Shape::Shard});
  fx.burst(*second, p, {8, 0.5f, 2.0f, 0.8f, 2.6f, 6.0f, 0.35f, 0.75f, 0.05f, 0.11f, 0.8f, 0, Shape::Cube});
  fx.burst(mats.dust, p, {8, 0.6f, 2.0f, 0.2f, 1.0f, 1.8f, 0.5f, 1.0f, 0.13f, 0.28f, 2.2f, 0.7f, Shape::Sphere});
}

void fx_mined(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 resource) {
  Effects fx{c, meshes, position_seed(p, 100, 131, 0xA121F15Fu)};
  fx.burst(item_material(mats, resource), p,
           {6, 0.5f, 1.9f, 0.8f, 2.4f, 6.2f, 0.3f, 0.65f, 0.04f, 0.09f, 0.6f, 0, Shape::Shard});
}

void fx_tech_unlocked(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p) {
  Effects fx{c, meshes, position_seed(p, 911, 733, 0x4E51)};
  // The leading 0 is the count that bursts replaces; the other numbers hold for all three colours.
  fx.bursts(p + up(0.75f), {0, 0.7f, 2.6f, 1.0f, 3.4f, 2.2f, 0.6f, 1.5f, 0.045f, 0.11f, 0.9f, 0.1f, Shape::Cube},
            {{mats.lamp_teal, 16}, {mats.spark_copper_wire, 10}, {mats.lamp_amber, 6}});
  fx.ring(mats.lamp_teal, p + up(0.08f), 0.4f, 3.2f, 0.7f);
}

void fx_satellite_launched(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p) {
  Effects fx{c, meshes, position_seed(p, 811, 613, 0x11F7)};
  fx.bursts(p + up(0.3f), {0, 0.8f, 3.6f, 0.0f, 2.4f, 1.6f, 0.5f, 1.4f, 0.06f, 0.16f, 1.2f, 0.4f, Shape::Sphere},
            {{mats.flame, 26}, {mats.spark_ingot, 16}, {mats.lamp_orange, 14}});
  // Two rings share one centre: the outer runs from 0.8 to 7.5 with a life of 0.9, the inner from
  // 0.5 to 5.0 with 0.7, so the inner one ends first.
  fx.ring(mats.spark_ingot, p + up(0.1f), 0.8f, 7.5f, 0.9f);
  fx.ring(mats.flame, p + up(0.1f), 0.5f, 5.0f, 0.7f);
}

void fx_cycle_complete(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p) {
  Effects fx{c, meshes, position_seed(p, 1000, 1000, 0xF1A1)};
  fx.bursts(p + up(0.6f), {0, 1.2f, 4.2f, 2.4f, 6.5f, 5.8f, 0.8f, 1.7f, 0.06f, 0.16f, 0.7f, 0, Shape::Shard},
            {{mats.spark_ingot, 26}, {mats.lamp_green, 18}, {mats.lamp_orange, 14}});
  fx.ring(mats.spark_ingot, p + up(0.05f), 0.8f, 6.5f, 0.9f);
  fx.ring(mats.lamp_green, p + up(0.05f), 0.4f, 4.6f, 0.7f);
}

void fx_building_placed(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 kind) {
  Effects fx{c, meshes, position_seed(p, 1000, 977, 0xB011D)};
  fx.burst(mats.dust, p + up(0.25f),
           {30, 1.2f, 3.4f, 0.25f, 1.3f, 2.2f, 0.55f, 1.15f, 0.13f, 0.32f, 2.4f, 0.7f, Shape::Sphere});
  fx.burst(mats.spark_ingot, p + up(0.5f),
           {14, 0.6f, 2.6f, 1.4f, 4.0f, 5.0f, 0.45f, 1.0f, 0.045f, 0.1f, 0.8f, 0, Shape::Shard});
  // The core only produces the seven kinds; an unknown one still gets a modest ring.
  const float end = kind < kPlacedRingRadius.size() ? kPlacedRingRadius[kind] : 1.5f;
  // The end radius comes from a table indexed by kind, so the table's order must follow the kind
  // numbers: kind 0 grows from 0.7 to 2.2, kind 6 to 2.5.
  fx.ring(mats.lamp_green, p + up(0.05f), 0.7f, end, 0.55f);
}

void fx_gather(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 resource, bool depleted) {
  // Seeded from x and the resource number, so different resources gathered at one spot scatter
  // differently. The unsigned product wraps modulo 2^32: resource 2 gives 1013904226.
  Effects fx{c, meshes, u32s(1000 * p.x) ^ (std::uint32_t{resource} * 2654435761u) ^ 0x51F15Eu};
  const render::MaterialHandle m = item_material(mats, resource);
  // The bool counts as 0 or 1, which makes 13 shards for an ordinary gather and 22 for the one
  // that empties the node.
  fx.burst(m, p,
           {13u + 9u * depleted, 0.9f, 3.0f, 1.4f, 4.2f, 8.5f, 0.45f, 0.95f, 0.07f, 0.17f, 0.4f, 0, Shape::Shard});
  fx.burst(m, p, {7, 0.5f, 1.8f, 0.8f, 2.4f, 6.0f, 0.35f, 0.75f, 0.05f, 0.11f, 0.8f, 0, Shape::Cube});
  // Only a depleted node adds this dust, on top of the larger shard burst.
  if (depleted)
    fx.burst(mats.dust, p + up(0.3f),
             {10, 0.8f, 2.2f, 0.3f, 1.2f, 1.6f, 0.6f, 1.2f, 0.14f, 0.3f, 1.8f, 0.4f, Shape::Sphere});
}

}  // namespace korvan::app
