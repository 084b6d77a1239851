// animate_buildings once per 60 Hz frame over a factory of 60 working buildings of every kind: glows,
// pop-in, bursts (their commands applied), lights, moving parts and item displays. The particles a frame
// spawns are cleared outside the timing, so every frame sees the same world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "actors/building_animation.h"
#include "actors/building_sync.h"
#include "engine/demo.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

// Sixty buildings of every kind in turn, on a grid 3.5 m apart, each doing its work.
GameState sixty_working_buildings() {
  GameState s = create_automation_demo(20261221);
  // Only the building list is replaced; the rest of the demo state stays, including
  // next_building_id, so the new ids carry on from the demo's counter.
  s.buildings.clear();
  s.research.current = TechId::telemetry;
  for (int i = 0; i < 60; ++i) {
    BuildingState b;
    b.id = "b";
    b.id += std::to_string(s.next_building_id++);
    b.kind = kAllBuildingTypes[static_cast<std::size_t>(i) % kBuildingTypeCount];
    // Ten to a row: the remainder picks the column and the integer quotient the row, so i = 37
    // lands in column 7, row 3, at x = 7, z = 0.
    b.x = -17.5f + 3.5f * static_cast<float>(i % 10);
    b.z = -10.5f + 3.5f * static_cast<float>(i / 10);
    b.connected = true;
    b.power_fraction = 1.0f;
    b.progress = 0.4f;
    // Kinds without a case keep just the shared connection, power and progress set above.
    switch (b.kind) {
      case BuildingType::generator:
        b.burn_kj = 20;
        b.output_kw = 4;
        break;
      case BuildingType::smelter:
        b.active_recipe = RecipeId::iron;
        b.output = inventory_of({{ResourceId::iron_ingot, 3}, {ResourceId::copper_ingot, 2}});
        break;
      case BuildingType::assembler:
        b.assembly_recipe = AssemblyRecipeId::circuit;
        b.input = inventory_of({{ResourceId::iron_plate, 1}, {ResourceId::copper_wire, 2}});
        b.output = inventory_of({{ResourceId::circuit, 1}});
        break;
      case BuildingType::auto_miner: b.output = inventory_of({{ResourceId::iron_ore, 3}}); break;
      case BuildingType::storage: b.output = inventory_of({{ResourceId::coal, 30}, {ResourceId::stone, 31}}); break;
      case BuildingType::cosmodrome: b.launch_started = true; break;
      default: break;
    }
    s.buildings.push_back(b);
  }
  return s;
}

void BM_AnimateBuildings(benchmark::State& st) {
  render::RenderConfig rc;
  rc.noop_backend = true;
  // Declared before the world so that it is destroyed after it: the RenderContext holds just a raw
  // pointer to it.
  std::unique_ptr<render::Renderer> renderer = render::Renderer::create(rc);
  ecs::World world;
  world.insert_resource(render::RenderContext{renderer.get()});
  world.insert_resource(Game{sixty_working_buildings()});
  world.insert_resource(WorldReset{});
  world.insert_resource(LaunchFx{});
  world.insert_resource(ecs::Time{});
  setup_world(world);

  // One sync outside the loop queues the models and the apply creates them, so the timed frames
  // have parts to animate and don't pay for building them.
  auto sync = ecs::system<sync_buildings>();
  sync.system_->run(world);
  sync.system_->commands().apply(world);
  auto animate = ecs::system<animate_buildings>();
  // A reference into the world's own resource, so advancing the clock below is what the system
  // reads.
  ecs::Time& time = *world.resource<ecs::Time>();
  time.delta = 1.0f / 60;

  std::size_t spawned = 0;
  std::vector<ecs::Entity> particles;
  for (auto _ : st) {
    // The step is fixed rather than measured, so the animation advances equally however long an
    // iteration takes.
    time.elapsed += time.delta;
    animate.system_->run(world);
    // Applying the queued commands is part of the timed cost, and the particles have to exist
    // before the query below can find them.
    animate.system_->commands().apply(world);
    st.PauseTiming();
    particles.clear();
    // Entities are gathered first and despawned afterwards, so the world isn't changed while the
    // query walks it.
    world.query<ecs::Entity, const Particle>().each([&](ecs::Entity e, const Particle&) { particles.push_back(e); });
    spawned += particles.size();
    for (ecs::Entity e : particles) world.despawn(e);
    st.ResumeTiming();
  }
  st.counters["buildings"] = static_cast<double>(world.resource<Game>()->state.buildings.size());
  // kAvgIterations divides the total by the iteration count: 1200 particles over 600 frames are
  // reported as 2.
  st.counters["particles/frame"] = benchmark::Counter(static_cast<double>(spawned), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimateBuildings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
