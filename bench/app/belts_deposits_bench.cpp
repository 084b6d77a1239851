// The per-frame cost of the conveyor and deposit visuals in a settled factory: 300 belts with four items
// each and the 40 deposits of a new world, nothing laid, taken or loaded. Every frame still scrolls 1200
// chevrons, places and turns 1200 item cubes and animates the 40 piles; nothing is spawned.
#include <benchmark/benchmark.h>

#include <memory>

#include "actors/deposits.h"
#include "engine/new_game.h"
#include "factory/belt_items.h"
#include "factory/conveyor_sync.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

// 300 east-running belts in rows of 20 around the start, each carrying four items.
GameState settled_factory() {
  GameState s = new_game(20261221);
  for (int i = 0; i < 300; ++i) {
    ConveyorState c{conveyor_id(static_cast<u32>(i + 1)), -10 + i % 20, -20 + i / 20 * 2, Dir::east};
    for (int k = 0; k < 4; ++k) c.items.push_back({static_cast<ResourceId>((i + k) % 4), 0.2499f + 0.25f * k});
    s.conveyors.push_back(std::move(c));
  }
  s.next_conveyor_id = 301;
  return s;
}

struct Scene {
  std::unique_ptr<render::Renderer> renderer;  // outlives every handle in the world
  ecs::World world;
  std::vector<ecs::SystemConfig> systems;

  Scene() {
    render::RenderConfig rc;
    rc.noop_backend = true;
    renderer = render::Renderer::create(rc);
    world.insert_resource(render::RenderContext{renderer.get()});
    world.insert_resource(Game{settled_factory()});
    world.insert_resource(WorldReset{});
    world.insert_resource(ecs::Time{1.0f / 60, 0, 0});
    setup_world(world);
  }
  void frame() {
    ecs::Time& t = *world.resource<ecs::Time>();
    t.elapsed += t.delta;
    for (ecs::SystemConfig& s : systems) {
      s.system_->run(world);
      s.system_->commands().apply(world);
    }
  }
};

// 0: all four systems; 1: sync_conveyors; 2: update_belt_visuals; 3: the two deposit systems.
void BM_SettledFactoryFrame(benchmark::State& st) {
  Scene scene;
  const auto which = st.range(0);
  // Every system builds its models first, whichever is measured.
  scene.systems.push_back(ecs::system<sync_conveyors>());
  scene.systems.push_back(ecs::system<update_belt_visuals>());
  scene.systems.push_back(ecs::system<sync_ore_visuals>());
  scene.systems.push_back(ecs::system<update_ore_visuals>());
  scene.frame();
  scene.frame();
  std::vector<ecs::SystemConfig> measured;
  for (std::size_t i = 0; i < scene.systems.size(); ++i)
    if (which == 0 || (which == 1 && i == 0) || (which == 2 && i == 1) || (which == 3 && i >= 2))
      measured.push_back(std::move(scene.systems[i]));
  scene.systems = std::move(measured);
  const std::size_t entities = scene.world.entity_count();
  for (auto _ : st) scene.frame();
  if (scene.world.entity_count() != entities) st.SkipWithError("the settled frame spawned or despawned");
  st.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_SettledFactoryFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
