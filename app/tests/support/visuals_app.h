// A bare app over the shared scene assets (real handles from a renderer without a GPU) for testing the
// visual systems frame by frame, with helpers to look at the entities they leave behind.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "shared/resources.h"
#include "world/world_assets.h"

namespace korvan::app::testing {

inline constexpr float kVisualFrame = 1.0f / 60;

struct VisualsApp {
  std::unique_ptr<render::Renderer> renderer;  // declared first: outlives every handle in the app
  ecs::App app;
  ecs::CommandQueue queue;  // for calling builders directly

  explicit VisualsApp(GameState state) {
    render::RenderConfig rc;
    rc.noop_backend = true;
    rc.width = 64;
    rc.height = 64;
    renderer = render::Renderer::create(rc);
    app.insert_resource(render::RenderContext{renderer.get()})
        .insert_resource(Game{std::move(state)})
        .insert_resource(WorldReset{})
        .insert_resource(GhostInfo{});
    app.add_startup(ecs::system<setup_world>());
  }

  ecs::World& world() { return app.world(); }
  GameState& state() { return world().resource<Game>()->state; }
  const Meshes3d& meshes() { return *world().resource<Meshes3d>(); }
  const Mats& mats() { return *world().resource<Mats>(); }
  void frame(float dt = kVisualFrame) { app.update(dt); }
  ecs::Commands commands() { return ecs::Commands(world(), queue); }
  void flush() { queue.apply(world()); }

  // Every live entity named `name`.
  std::vector<ecs::Entity> named(const std::string& name) {
    std::vector<ecs::Entity> out;
    ecs::Query<ecs::Entity, const ecs::Name>(world(), 0).each([&](ecs::Entity e, const ecs::Name& n) {
      if (n.value == name) out.push_back(e);
    });
    return out;
  }
  std::vector<ecs::Entity> children(ecs::Entity e) {
    auto c = world().children_of(e);
    return {c.begin(), c.end()};
  }
  // The entity and everything below it.
  std::vector<ecs::Entity> subtree(ecs::Entity e) {
    std::vector<ecs::Entity> out{e};
    for (std::size_t i = 0; i < out.size(); ++i)
      for (ecs::Entity c : world().children_of(out[i])) out.push_back(c);
    return out;
  }
  template <class T>
  std::size_t count() {
    return ecs::Query<const T>(world(), 0).count();
  }
};

}  // namespace korvan::app::testing
