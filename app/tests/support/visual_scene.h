// A headless world for the model systems: the shared meshes and materials made by a renderer without a
// GPU (so parts can be told apart by mesh and material), the resources the systems read, and frames run
// through the engine's own schedule, propagation included.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "scene/world_assets.h"
#include "shared/resources.h"
#include "shared/visual_resources.h"

namespace korvan::app::testing {

struct VisualScene {
  std::unique_ptr<render::Renderer> renderer;  // declared first: outlives every handle in the world
  ecs::App app;

  // A start-up step that runs after setup_world.
  struct AtStartup {
    ecs::SystemConfig step;
  };

  // `systems` run in one set, in the order given, every frame.
  template <class... Systems>
  explicit VisualScene(GameState state, Systems&&... systems) {
    prepare(std::move(state));
    app.add_systems(ecs::Stage::Update, "visuals", std::forward<Systems>(systems)...);
    app.run_startup();
  }
  template <class... Systems>
  VisualScene(GameState state, AtStartup startup, Systems&&... systems) {
    prepare(std::move(state));
    app.add_startup(std::move(startup.step));
    app.add_systems(ecs::Stage::Update, "visuals", std::forward<Systems>(systems)...);
    app.run_startup();
  }

  void prepare(GameState state) {
    render::RenderConfig rc;
    rc.noop_backend = true;
    rc.width = 64;
    rc.height = 64;
    renderer = render::Renderer::create(rc);
    app.world().insert_resource(render::RenderContext{renderer.get()});
    app.insert_resource(Game{std::move(state)})
        .insert_resource(WorldReset{})
        .insert_resource(Selection{})
        .insert_resource(ConveyorGhost{});
    app.add_startup(ecs::system<setup_world>());
  }

  ecs::World& world() { return app.world(); }
  GameState& state() { return world().resource<Game>()->state; }
  const Mats& mats() { return *world().resource<Mats>(); }
  const Meshes3d& meshes() { return *world().resource<Meshes3d>(); }
  void frame(float dt = 1.0f / 60) { app.update(dt); }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // The world's time so far, as the systems see it.
  float elapsed() { return static_cast<float>(world().resource<ecs::Time>()->elapsed); }

  // The one entity with this name; null when there is none (a test failure when there are several).
  ecs::Entity named(std::string_view name) {
    ecs::Entity found = ecs::Entity::null();
    int n = 0;
    world().query<ecs::Entity, const ecs::Name>().each([&](ecs::Entity e, const ecs::Name& nm) {
      if (nm.value == name) {
        found = e;
        ++n;
      }
    });
    EXPECT_LE(n, 1) << "several entities named " << name;
    return found;
  }
  template <class T>
  std::size_t count() {
    return world().query<const T>().count();
  }
  std::vector<ecs::Entity> children(ecs::Entity e) {
    const auto c = world().children_of(e);
    return {c.begin(), c.end()};
  }
  // The entity and all its descendants.
  std::size_t tree_size(ecs::Entity e) {
    std::size_t n = 1;
    for (ecs::Entity c : children(e)) n += tree_size(c);
    return n;
  }
  template <class T>
  const T& get(ecs::Entity e) {
    const T* c = world().get<T>(e);
    EXPECT_TRUE(c) << "component missing";
    static const T none{};
    return c ? *c : none;
  }
  const ecs::Transform& transform(ecs::Entity e) { return get<ecs::Transform>(e); }
  glm::vec3 world_position(ecs::Entity e) { return get<ecs::GlobalTransform>(e).translation(); }
  bool shown(ecs::Entity e) { return get<ecs::InheritedVisibility>(e).visible; }
  const render::Material* material(ecs::Entity e) { return get<render::MeshMaterial3d>(e).material.get(); }
  const render::Mesh* mesh(ecs::Entity e) { return get<render::Mesh3d>(e).mesh.get(); }
};

}  // namespace korvan::app::testing
