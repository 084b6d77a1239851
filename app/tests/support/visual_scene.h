// The bare visuals app with the model systems under test already in it: they run in one set, in the
// order given, every frame, with the engine's propagation after them; plus the resources the conveyor
// systems read and a few looks at single entities.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "factory/factory_resources.h"
#include "support/visuals_app.h"

namespace korvan::app::testing {

struct VisualScene : VisualsApp {
  // A start-up step that runs after setup_world.
  struct AtStartup {
    ecs::SystemConfig step;
  };

  template <class... Systems>
  explicit VisualScene(GameState state, Systems&&... systems) : VisualsApp(std::move(state)) {
    start(std::forward<Systems>(systems)...);
  }
  template <class... Systems>
  VisualScene(GameState state, AtStartup startup, Systems&&... systems) : VisualsApp(std::move(state)) {
    app.add_startup(std::move(startup.step));
    start(std::forward<Systems>(systems)...);
  }

  void frames(int n, float dt = kVisualFrame) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // The world's time so far, as the systems see it.
  float elapsed() { return static_cast<float>(world().resource<ecs::Time>()->elapsed); }

  // The one entity with this name; null when there is none (a test failure when there are several).
  ecs::Entity single(std::string_view name) {
    const std::vector<ecs::Entity> all = named(std::string(name));
    EXPECT_LE(all.size(), 1u) << "several entities named " << name;
    return all.empty() ? ecs::Entity::null() : all.front();
  }
  std::size_t tree_size(ecs::Entity e) { return subtree(e).size(); }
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

 private:
  template <class... Systems>
  void start(Systems&&... systems) {
    app.insert_resource(Selection{}).insert_resource(ConveyorGhost{});
    app.add_systems(ecs::Stage::Update, "visuals", std::forward<Systems>(systems)...);
    app.run_startup();
  }
};

}  // namespace korvan::app::testing
