/*
 * Throws bursts of small meshes and widening rings into the world and moves them until their time
 * runs out. The spawn functions queue entities whose Particle or ShockRing component holds the
 * motion values later frames need, so the BurstSpec is not consulted again. update_particles ages
 * each entity first, then either queues its removal or passes it to move_particle or widen_ring,
 * which rewrite its transform. Particle life counts down to zero, while ring age counts up to
 * life.
 */
#include "actors/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "actors/turns.h"
#include "render/ecs_components.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr float kMaxStep = 0.05f;  // a long frame moves effects by this much at most

const render::MeshHandle& mesh_of(const Meshes3d& meshes, ParticleShape shape) {
  switch (shape) {
    case ParticleShape::Shard: return meshes.ico_sphere_coarse;
    case ParticleShape::Sphere: return meshes.sphere;
    case ParticleShape::Cube: break;
  }
  return meshes.cube;
}

// Shards and blobs keep these proportions only until the first update rescales them uniformly.
glm::vec3 spawn_scale(ParticleShape shape, float s, float squash) {
  switch (shape) {
    case ParticleShape::Shard: return {0.55f * s, 1.25f * s, 0.55f * s};
    case ParticleShape::Sphere: return {s, squash * s, s};
    case ParticleShape::Cube: break;
  }
  return {s, s, s};
}

void move_particle(const GameState& state, float dt, ecs::Transform& t, Particle& p) {
  p.velocity.y -= p.gravity * dt;
  // Dividing by 1 + drag·dt slows a particle without reversing it, as long as drag isn't negative:
  // drag 1.6 over 0.05 s keeps 1 / 1.08, about 93 %.
  p.velocity *= 1.0f / (1.0f + p.drag * dt);
  glm::vec3 pos = t.translation + p.velocity * dt;
  // No rest state: on the ground a particle keeps hopping lower until its life ends.
  const float floor = ground_height(state, pos.x, pos.z) + 0.05f;
  if (pos.y < floor) {
    // The absolute value sends the particle upwards whatever its vertical direction was: −3 m/s
    // becomes 0.96 m/s.
    p.velocity = {p.velocity.x * 0.72f, std::fabs(p.velocity.y) * 0.32f, p.velocity.z * 0.72f};
    pos.y = floor;
  }
  t.translation = pos;

  // q runs from 1 at birth towards 0 at the end. The shrink and the swell multiply, so a growing
  // puff peaks in mid-life: size 0.2 with grow 2.2 gives 0.2 at q = 1, about 0.27 at q = 0.5 and
  // about 0.18 near 0.
  const float q = std::min(std::max(p.life / p.max_life, 0.0f), 1.0f);
  const float sigma = p.size * (0.28f + 0.72f * q) * (1.0f + p.grow * (1.0f - q));
  t.scale = glm::vec3(sigma);

  const glm::vec3 w = p.spin * dt;
  const float w2 = glm::dot(w, w);
  // Without spin there is no axis to normalise; the test keeps 0/0 from filling the rotation with
  // NaN.
  if (w2 != 0.0f) {
    const float angle = std::sqrt(w2);
    t.rotation = glm::angleAxis(angle, w / angle) * t.rotation;  // about the world axes
  }
}

// The radius has covered three quarters of its way at half-life, since 1 − 0.5² = 0.75, and then
// slows. The caller removes a ring once age reaches life, so q stays below 1 and a zero life is
// never divided by.
void widen_ring(ecs::Transform& t, const ShockRing& r) {
  const float q = r.age / r.life, b = 1.0f - q;
  const float radius = r.start_radius + (r.end_radius - r.start_radius) * (1.0f - b * b);
  const float thickness = 0.015f + 0.16f * std::pow(b, 1.4f);  // it thins away rather than fading
  t.translation = {r.origin.x, r.origin.y + 0.07f + 0.03f * q, r.origin.z};
  t.scale = {radius, thickness, radius};
}

}  // namespace

void spawn_burst(ecs::Commands& commands, const Meshes3d& meshes, const render::MaterialHandle& material,
                 glm::vec3 position, const BurstSpec& spec, std::uint32_t& seed) {
  if (spec.count == 0) return;
  const glm::vec3 origin = position + glm::vec3(0, 0.08f, 0);
  const float speed_w = spec.speed_max - spec.speed_min, rise_w = spec.rise_max - spec.rise_min;
  const float life_w = spec.life_max - spec.life_min, size_w = spec.size_max - spec.size_min;
  const render::MeshHandle& mesh = mesh_of(meshes, spec.shape);
  for (std::uint64_t i = 0; i < spec.count; ++i) {
    // The order of the draws is part of the look, as it decides which number feeds which property.
    // A particle takes eleven draws, a Sphere twelve because of its squash, so adding one shifts
    // whatever follows from the same seed.
    const float theta = 6.2831855f * next_random(seed);
    const float h = spec.speed_min + next_random(seed) * speed_w;
    const float v = spec.rise_min + next_random(seed) * rise_w;
    const float life = spec.life_min + next_random(seed) * life_w;
    const float size = spec.size_min + next_random(seed) * size_w;
    const float squash = spec.shape == ParticleShape::Sphere ? 0.75f + 0.25f * next_random(seed) : 1.0f;
    const float a = next_random(seed) * 6.28f, b = next_random(seed) * 6.28f, c = next_random(seed) * 6.28f;
    glm::vec3 spin;
    spin.x = 8.0f * next_random(seed) - 4.0f;
    spin.y = 6.0f * next_random(seed) - 3.0f;
    spin.z = 8.0f * next_random(seed) - 4.0f;

    Particle p;
    p.velocity = {h * std::cos(theta), v, h * std::sin(theta)};
    p.life = p.max_life = life;
    p.gravity = spec.gravity;
    p.drag = spec.drag;
    p.size = size;
    p.spin = spin;
    p.grow = spec.grow;
    ecs::Transform t{origin, euler_xyz(a, b, c), spawn_scale(spec.shape, size, squash)};
    commands.spawn(render::Mesh3d{mesh}, render::MeshMaterial3d{material}, t, ecs::Visibility::Inherited, p);
  }
}

void spawn_shock_ring(ecs::Commands& commands, const Meshes3d& meshes, const render::MaterialHandle& material,
                      glm::vec3 position, float start_radius, float end_radius, float life) {
  ShockRing r{0.0f, life, start_radius, end_radius, position};
  ecs::Transform t{position + glm::vec3(0, 0.07f, 0), glm::quat(1, 0, 0, 0),
                   glm::vec3(start_radius, 0.12f, start_radius)};
  commands.spawn(render::Mesh3d{meshes.torus}, render::MeshMaterial3d{material}, t, ecs::Visibility::Inherited, r);
}

// Both queries write Transform; Without<Particle> keeps an entity from matching both.
void update_particles(ecs::Commands commands, ecs::Res<ecs::Time> time, ecs::Res<Game> game,
                      ecs::Query<ecs::Entity, ecs::Transform, Particle> particles,
                      ecs::Query<ecs::Entity, ecs::Transform, ShockRing, ecs::Without<Particle>> rings) {
  const float dt = std::min(time->delta, kMaxStep);
  particles.each([&](ecs::Entity e, ecs::Transform& t, Particle& p) {
    p.life -= dt;
    if (p.life <= 0.0f) {
      commands.entity(e).despawn();
      return;
    }
    move_particle(game->state, dt, t, p);
  });
  rings.each([&](ecs::Entity e, ecs::Transform& t, ShockRing& r) {
    r.age += dt;
    if (r.age >= r.life) {
      commands.entity(e).despawn();
      return;
    }
    widen_ring(t, r);
  });
}

}  // namespace korvan::app
