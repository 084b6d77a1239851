// The building models' costs: spawning one model of each kind (queueing its parts and applying the
// commands), and sync_buildings once per frame over a 60-building factory in which nothing changes.
#include <benchmark/benchmark.h>

#include <memory>

#include "actors/building_builder.h"
#include "actors/building_sync.h"
#include "engine/demo.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

// Real mesh and material handles from a renderer without a GPU.
struct ModelWorld {
  std::unique_ptr<render::Renderer> renderer;
  ecs::World world;

  explicit ModelWorld(GameState s) {
    render::RenderConfig rc;
    rc.noop_backend = true;
    renderer = render::Renderer::create(rc);
    world.insert_resource(render::RenderContext{renderer.get()});
    world.insert_resource(Game{std::move(s)});
    world.insert_resource(WorldReset{});
    setup_world(world);
  }
};

// Sixty buildings of every kind in turn, on a grid 3.5 m apart.
GameState sixty_mixed_buildings() {
  GameState s = create_automation_demo(20261221);
  s.buildings.clear();
  for (int i = 0; i < 60; ++i) {
    BuildingState b;
    b.id = building_id(s.next_building_id++);
    b.kind = kAllBuildingTypes[static_cast<std::size_t>(i) % kBuildingTypeCount];
    b.x = -17.5f + 3.5f * static_cast<float>(i % 10);
    b.z = -10.5f + 3.5f * static_cast<float>(i / 10);
    s.buildings.push_back(b);
  }
  return s;
}

void BM_SpawnBuildingModel(benchmark::State& st) {
  const auto kind = static_cast<BuildingType>(st.range(0));
  ModelWorld m(create_automation_demo(20261221));
  const Meshes3d& meshes = *m.world.resource<Meshes3d>();
  const Mats& mats = *m.world.resource<Mats>();
  BuildingState b;
  b.id = "b17";
  b.kind = kind;
  ecs::CommandQueue queue;
  std::size_t entities = 0;
  for (auto _ : st) {
    ecs::Commands commands(m.world, queue);
    const ecs::Entity root =
        commands.spawn(ecs::Transform{}, ecs::Visibility::Inherited)
            .with_children([&](ecs::ChildSpawner& children) { spawn_building_model(children, b, meshes, mats); })
            .id();
    queue.apply(m.world);
    st.PauseTiming();
    entities = m.world.entity_count();
    m.world.despawn(root);
    st.ResumeTiming();
  }
  st.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_SpawnBuildingModel)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_SyncBuildingsSteady(benchmark::State& st) {
  ModelWorld m(sixty_mixed_buildings());
  auto sync = ecs::system<sync_buildings>();
  sync.system_->run(m.world);  // the first frame builds every model
  sync.system_->commands().apply(m.world);
  const std::size_t entities = m.world.entity_count();
  for (auto _ : st) {
    sync.system_->run(m.world);
    sync.system_->commands().apply(m.world);
  }
  if (m.world.entity_count() != entities) st.SkipWithError("a steady frame changed the models");
  st.counters["buildings"] = static_cast<double>(m.world.resource<Game>()->state.buildings.size());
  st.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_SyncBuildingsSteady)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
