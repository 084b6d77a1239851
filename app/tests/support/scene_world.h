// The world scene as start-up leaves it: a renderer without a GPU, a new game, then setup_world and
// setup_camera_and_lights. Helpers find entities by name and run one system once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecs/ecs.h"
#include "engine/new_game.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "shared/resources.h"
#include "world/camera_lights.h"
#include "world/world_assets.h"

namespace korvan::app::testing {

struct SceneWorld {
  std::unique_ptr<render::Renderer> renderer;  // declared first: outlives every handle in the app
  ecs::App app;

  explicit SceneWorld(std::uint32_t seed = 20261221) {
    std::string error;
    renderer = render::Renderer::create(render::RenderConfig{.width = 64, .height = 64, .noop_backend = true}, &error);
    EXPECT_TRUE(renderer) << error;
    world().insert_resource(render::RenderContext{renderer.get()});
    world().insert_resource(Game{new_game(seed)});
    app.add_startup(ecs::system<setup_world>(), ecs::system<setup_camera_and_lights>());
    app.run_startup();
  }

  ecs::World& world() { return app.world(); }
  Mats& mats() { return *world().resource<Mats>(); }
  GameState& state() { return world().resource<Game>()->state; }

  // The entities of that name, in spawn order.
  std::vector<ecs::Entity> named(const std::string& name) {
    std::vector<ecs::Entity> out;
    world().query<ecs::Entity, const ecs::Name>().each([&](ecs::Entity e, const ecs::Name& n) {
      if (n.value == name) out.push_back(e);
    });
    return out;
  }
  template <class T>
  T& get(ecs::Entity e) {
    return *world().get<T>(e);
  }

  // Runs one system once, as its set would.
  void run(ecs::SystemConfig config) {
    config.system_->run(world());
    config.system_->commands().apply(world());
  }
};

}  // namespace korvan::app::testing
