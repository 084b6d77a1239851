// A world with the shared scene assets made by a renderer without a GPU, for tests that tell particles
// apart by their material, and a look at the effect entities queued so far.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "actors/particles.h"
#include "engine/new_game.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "world/world_assets.h"

namespace korvan::app::testing {

struct EffectsScene {
  std::unique_ptr<render::Renderer> renderer;  // declared first: outlives every handle in the world
  ecs::World world;
  ecs::CommandQueue queue;

  EffectsScene() {
    render::RenderConfig rc;
    rc.noop_backend = true;
    rc.width = 64;
    rc.height = 64;
    renderer = render::Renderer::create(rc);
    world.insert_resource(render::RenderContext{renderer.get()});
    world.insert_resource(Game{new_game(20261221)});
    setup_world(world);
  }
  const Meshes3d& meshes() { return *world.resource<Meshes3d>(); }
  const Mats& mats() { return *world.resource<Mats>(); }
  ecs::Commands commands() { return ecs::Commands(world, queue); }
  void flush() { queue.apply(world); }

  // Particles queued so far, counted by material.
  std::map<const render::Material*, int> particles_by_material() {
    flush();
    std::map<const render::Material*, int> out;
    ecs::Query<const Particle, const render::MeshMaterial3d>(world, 0).each(
        [&](const Particle&, const render::MeshMaterial3d& m) { ++out[m.material.get()]; });
    return out;
  }
  std::vector<ShockRing> rings() {
    flush();
    std::vector<ShockRing> out;
    ecs::Query<const ShockRing>(world, 0).each([&](const ShockRing& r) { out.push_back(r); });
    return out;
  }
  std::vector<std::pair<Particle, ecs::Transform>> particles() {
    flush();
    std::vector<std::pair<Particle, ecs::Transform>> out;
    ecs::Query<const Particle, const ecs::Transform>(world, 0).each(
        [&](const Particle& p, const ecs::Transform& t) { out.emplace_back(p, t); });
    return out;
  }
  void clear_effects() {
    flush();
    std::vector<ecs::Entity> all;
    ecs::Query<ecs::Entity, ecs::With<Particle>>(world, 0).each([&](ecs::Entity e) { all.push_back(e); });
    ecs::Query<ecs::Entity, ecs::With<ShockRing>>(world, 0).each([&](ecs::Entity e) { all.push_back(e); });
    for (ecs::Entity e : all) world.despawn(e);
  }
};

}  // namespace korvan::app::testing
