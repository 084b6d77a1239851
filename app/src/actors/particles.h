// Short-lived effect entities: particles thrown in bursts (falling, dragged, bouncing on the terrain,
// spinning and shrinking) and flat shock rings that widen over the ground. Nothing about them is saved;
// a load in play removes them all.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "render/material.h"
#include "shared/resources.h"
#include "world/assets.h"
#include "world/visual_random.h"

namespace korvan::app {

struct Particle {
  glm::vec3 velocity{0.0f};  // m/s, world axes
  float life = 0;            // seconds left
  float max_life = 0;
  float gravity = 0;     // m/s² downwards; negative drifts upwards
  float drag = 0;        // 1/s
  float size = 0;        // m
  glm::vec3 spin{0.0f};  // rad/s about the world axes
  float grow = 0;        // how much it swells as its life runs out
};

struct ShockRing {
  float age = 0;
  float life = 0;
  float start_radius = 0;
  float end_radius = 0;
  glm::vec3 origin{0.0f};  // where it was spawned, without the lift off the ground
};

enum class ParticleShape : std::uint8_t { Cube = 0, Shard = 1, Sphere = 2 };

struct BurstSpec {
  std::uint64_t count = 0;
  float speed_min = 0, speed_max = 0;  // horizontal, m/s
  float rise_min = 0, rise_max = 0;    // vertical, m/s
  float gravity = 0;
  float life_min = 0, life_max = 0;
  float size_min = 0, size_max = 0;
  float drag = 0;
  float grow = 0;
  ParticleShape shape = ParticleShape::Cube;
};

// Queues `spec.count` particles 0.08 m above `position`; `seed` is advanced past every draw.
void spawn_burst(ecs::Commands& commands, const Meshes3d& meshes, const render::MaterialHandle& material,
                 glm::vec3 position, const BurstSpec& spec, std::uint32_t& seed);
void spawn_shock_ring(ecs::Commands& commands, const Meshes3d& meshes, const render::MaterialHandle& material,
                      glm::vec3 position, float start_radius, float end_radius, float life);

void update_particles(ecs::Commands commands, ecs::Res<ecs::Time> time, ecs::Res<Game> game,
                      ecs::Query<ecs::Entity, ecs::Transform, Particle> particles,
                      ecs::Query<ecs::Entity, ecs::Transform, ShockRing, ecs::Without<Particle>> rings);

}  // namespace korvan::app
