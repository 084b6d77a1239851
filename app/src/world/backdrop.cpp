/*
 * Builds the scenery as ECS entities: spawn_backdrop calls one helper per group of bodies, and the
 * sky, sun, planet and moon helpers go through spawn_body. Shared meshes and materials come from
 * Meshes3d and Mats, while the rest are made through AssetStore, which hands back empty handles
 * when there is no renderer. Mats must already hold its templates, since the halo and ring
 * materials start from their descriptions. mote_spawns only computes the motes' layout and touches
 * no world; spawn_motes turns it into entities that animate_environment later moves.
 */
#include "world/backdrop.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "render/color.h"
#include "render/ecs_components.h"
#include "render/primitives.h"
#include "voxel/voxel.h"
#include "world/sky.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// XORed into the world seed so the motes do not start their random sequence from the bare seed.
constexpr std::uint32_t kMoteSeedMask = 0xA11CE5;

const glm::vec3 kFarPlanet{57.0f, 18.6f, -294.0f};

// The planet's rings: a torus between two radii, tilted, in a shade of the planet_ring template.
struct RingLayer {
  float inner, outer, tilt, alpha;
};
// The innermost radius, 17.5 m, clears the planet's band, which reaches 15 × 1.015 = 15.225 m.
constexpr RingLayer kRings[2] = {{17.5f, 23.5f, 1.18f, 0.62f}, {25.5f, 27.0f, 1.18f, 0.3f}};

glm::quat about(float angle, glm::vec3 axis) { return glm::angleAxis(angle, axis); }

// A backdrop body: drawn, named, casting no shadow.
void spawn_body(ecs::World& world, const render::MeshHandle& mesh, const render::MaterialHandle& material,
                const ecs::Transform& at, const char* name) {
  world.spawn(render::Mesh3d{mesh}, render::MeshMaterial3d{material}, at, ecs::Name{name}, render::NotShadowCaster{});
}

// A material of its own, from a template of Mats (the standard material when it is missing).
render::MaterialDesc copy_of(const render::MaterialHandle& templ) {
  // The description comes back by value, so a caller can change its colour without touching the
  // shared template.
  return templ ? templ->desc() : render::MaterialDesc{};
}

void spawn_sky(ecs::World& world, const AssetStore& store, const Mats& mats) {
  const ecs::Transform origin;
  // The builder is passed uncalled, so the dome's vertices are computed only when there is a
  // renderer.
  spawn_body(world, store.mesh(sky_dome, "sky dome"), mats.sky, origin, "SkyDome");
  spawn_body(world, store.mesh([] { return star_field().mesh; }, "stars"), mats.stars, origin, "Stars");
}

void spawn_sun(ecs::World& world, const AssetStore& store, const Meshes3d& meshes, Mats& mats) {
  // The sun stands inside the star shell (345 m) and the dome (380 m). Its outer halo has a radius
  // of 15 × 2.7 = 40.5 m and so ends at 340.5 m; a larger scale or distance would push it into the
  // stars.
  const glm::vec3 at = kSunDistance * kSunDirection;
  spawn_body(world, meshes.sphere_fine, mats.sun, ecs::Transform{at}.with_scale(glm::vec3(kSunScale)), "Sun");
  render::MaterialHandle layers[2];
  for (int i = 0; i < 2; ++i) {
    render::MaterialDesc desc = copy_of(mats.sun_halo);
    // The alphas come to 0.16 × 0.55 = 0.088 and 0.16 × 0.3 = 0.048, the same products
    // day_night_look gives at m = 1. Both places must change together.
    desc.base_color = {kSunHaloColor.r, kSunHaloColor.g, kSunHaloColor.b, kSunHaloAlpha * kHaloLayers[i].alpha};
    layers[i] = store.material(desc);
    spawn_body(world, meshes.sphere_fine, layers[i],
               ecs::Transform{at}.with_scale(glm::vec3(kSunScale * kHaloLayers[i].scale)), "SunHalo");
  }
  // update_day_night fades the halos through these two handles; left empty, they would be skipped
  // there and the halos would keep their daytime alpha all night.
  mats.sun_halo_inner = layers[0];
  mats.sun_halo_outer = layers[1];
}

void spawn_far_planet(ecs::World& world, const AssetStore& store, const Meshes3d& meshes, const Mats& mats) {
  spawn_body(world, meshes.sphere_fine, mats.far_planet, ecs::Transform{kFarPlanet}.with_scale(glm::vec3(15.0f)),
             "FarPlanet");
  // A flattened shell around the equator, leaning a little.
  spawn_body(world, meshes.sphere_fine, mats.far_planet_band,
             ecs::Transform{kFarPlanet}
                 .with_rotation(about(0.42f, {0, 0, 1}))
                 .with_scale({15.0f * 1.015f, 3.75f, 15.0f * 1.015f}),
             "FarPlanetBand");
  // Radii and alpha differ per ring, so each ring gets a mesh and a material of its own.
  for (const RingLayer& ring : kRings) {
    render::MaterialDesc desc = copy_of(mats.planet_ring);
    desc.base_color = render::srgb(0.7f, 0.63f, 0.88f, ring.alpha);
    spawn_body(world, store.mesh([&] { return render::torus(ring.inner, ring.outer, 24, 32); }, "planet ring"),
               store.material(desc),
               ecs::Transform{kFarPlanet}.with_rotation(about(ring.tilt, {1, 0, 0}) * about(0.38f, {0, 0, 1})),
               "PlanetRing");
  }
}

void spawn_moon(ecs::World& world, const AssetStore& store, const Meshes3d& meshes) {
  // The moon is about 300 m from the origin, beyond the daytime fog end of 215 m, so with fog on
  // it would sink into the fog colour.
  const render::MaterialDesc moon{.base_color = {1.7f, 1.55f, 1.35f, 1.0f}, .unlit = true, .fog = false};
  spawn_body(world, meshes.sphere_fine, store.material(moon),
             ecs::Transform::from_xyz(-90.0f, 25.5f, -285.0f).with_scale(glm::vec3(4.6f)), "Moon");
}

void spawn_ocean(ecs::World& world, const Meshes3d& meshes, const Mats& mats) {
  // The WaterPlane marker is how animate_environment finds the ocean, and it moves it only while
  // exactly one entity matches.
  world.spawn(render::Mesh3d{meshes.plane}, render::MeshMaterial3d{mats.water}, ecs::Transform{}, ecs::Name{"Ocean"},
              render::NotShadowCaster{}, WaterPlane{});
}

void spawn_motes(ecs::World& world, const Meshes3d& meshes, const Mats& mats, const GameState& state) {
  // The Mote component travels with the entity because each later position is computed from it,
  // not from the previous transform.
  for (const MoteSpawn& m : mote_spawns(state))
    world.spawn(render::Mesh3d{meshes.sphere_fine}, render::MeshMaterial3d{m.amber ? mats.lamp_amber : mats.lamp_teal},
                ecs::Transform{m.position}.with_scale(glm::vec3(m.scale)), ecs::Name{"Mote"}, m.mote);
}

}  // namespace

std::vector<MoteSpawn> mote_spawns(const GameState& state) {
  std::vector<MoteSpawn> out;
  out.reserve(kMoteCount);
  // Each mote takes seven draws from this one running seed, one per statement, so their order is
  // fixed. Adding, removing or swapping a draw changes the layout of every existing world.
  std::uint32_t seed = state.seed ^ kMoteSeedMask;
  for (int i = 0; i < kMoteCount; ++i) {
    MoteSpawn m;
    // A draw of 0.5 gives 2.5 + 21.5 × 0.5 = 13.25 m.
    m.mote.radius = 2.5f + 21.5f * next_random(seed);
    m.mote.angle = kTau * next_random(seed);
    const float x = std::cos(m.mote.angle) * m.mote.radius;
    const float z = std::sin(m.mote.angle) * m.mote.radius;
    // The ground is sampled only at the starting point, and a draw of 0.5 puts the mote 2.1 m
    // above it. The orbit then keeps this height and does not follow the terrain.
    m.mote.base_y = ground_height(state, x, z) + (0.8f + 2.6f * next_random(seed));
    m.scale = 0.028f + 0.032f * next_random(seed);
    const float speed = 0.025f + 0.065f * next_random(seed);
    m.mote.speed = i % 2 == 1 ? -speed : speed;
    m.mote.amplitude = 0.18f + 0.37f * next_random(seed);
    m.mote.phase = kTau * next_random(seed);
    m.position = {x, m.mote.base_y, z};
    // Indices 0, 3, … 54 are amber: 19 of the 56 motes.
    m.amber = i % 3 == 0;
    out.push_back(m);
  }
  return out;
}

void spawn_backdrop(ecs::World& world, const AssetStore& store, const Meshes3d& meshes, Mats& mats,
                    const GameState& state) {
  spawn_sky(world, store, mats);
  spawn_sun(world, store, meshes, mats);
  spawn_far_planet(world, store, meshes, mats);
  spawn_moon(world, store, meshes);
  spawn_ocean(world, meshes, mats);
  spawn_motes(world, meshes, mats, state);
}

}  // namespace korvan::app
