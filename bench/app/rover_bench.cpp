// The rover's and the satellites' costs: spawning one rover model (queueing its parts and applying the
// commands), one frame of the three rover systems with the rover standing or driving fast (its dust run
// by update_particles, so that their number stays steady), and one frame of the satellite systems and the
// launch trail over three launched cosmodromes while a launch is being shown.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "actors/actor_resources.h"
#include "actors/launch_trail.h"
#include "actors/particles.h"
#include "actors/rover_animation.h"
#include "actors/rover_model.h"
#include "actors/rover_sync.h"
#include "actors/satellites.h"
#include "automation/placement.h"
#include "automation/rover.h"
#include "engine/demo.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

constexpr float kFrame = 1.0f / 60;

// Real mesh and material handles from a renderer without a GPU, and the frame clock.
struct Scene {
  std::unique_ptr<render::Renderer> renderer;  // outlives every handle in the world
  ecs::World world;
  std::uint64_t frame = 0;

  explicit Scene(GameState s) {
    render::RenderConfig rc;
    rc.noop_backend = true;
    renderer = render::Renderer::create(rc);
    world.insert_resource(render::RenderContext{renderer.get()});
    world.insert_resource(Game{std::move(s)});
    world.insert_resource(WorldReset{});
    world.insert_resource(VehicleAnim{});
    world.insert_resource(LaunchFx{});
    world.insert_resource(ecs::Time{});
    setup_world(world);
    world.spawn(PlayerRoot{}, ecs::Transform{}, ecs::Visibility::Inherited);
  }
  void tick() {
    ++frame;
    ecs::Time& t = *world.resource<ecs::Time>();
    t.delta = kFrame;
    t.elapsed = static_cast<double>(frame) * kFrame;
    t.frame = frame;
  }
};

// The transport demo with the rover built beside the player, its lights on and some cargo aboard.
GameState with_rover(float speed) {
  GameState s = create_transport_demo(20261221);
  for (u32& n : s.inventory.counts) n = 200;
  build_vehicle(s);
  s.vehicle->speed = speed;
  s.vehicle->lights_on = true;
  s.vehicle->battery_kj = 30;
  s.vehicle->cargo[ResourceId::iron_ore] = 12;
  return s;
}

void BM_SpawnRoverModel(benchmark::State& st) {
  Scene m(with_rover(0));
  const Meshes3d& meshes = *m.world.resource<Meshes3d>();
  const Mats& mats = *m.world.resource<Mats>();
  ecs::CommandQueue queue;
  const std::size_t before = m.world.entity_count();
  std::size_t entities = 0;
  for (auto _ : st) {
    ecs::Commands commands(m.world, queue);
    const ecs::Entity root =
        commands.spawn(ecs::Transform{}, ecs::Visibility::Inherited, VehicleRoot{})
            .with_children([&](ecs::ChildSpawner& parts) { spawn_vehicle_parts(parts, meshes, mats); })
            .id();
    queue.apply(m.world);
    st.PauseTiming();
    entities = m.world.entity_count() - before;
    m.world.despawn(root);
    st.ResumeTiming();
  }
  st.counters["entities"] = static_cast<double>(entities);
}
BENCHMARK(BM_SpawnRoverModel)->Unit(benchmark::kMicrosecond);

// The rover moves on a 6 m circle while its speed says it drives, so every frame samples fresh ground.
void BM_RoverFrame(benchmark::State& st) {
  const float speed = static_cast<float>(st.range(0));
  Scene m(with_rover(speed));
  ecs::Schedule frame("frame");
  frame.add(m.world, "Frame", ecs::system<sync_vehicle>());
  frame.add(m.world, "Frame", ecs::system<animate_vehicle>());
  frame.add(m.world, "Frame", ecs::system<animate_vehicle_agents>());
  frame.add(m.world, "Frame", ecs::system<update_particles>());
  VehicleState& rover = *m.world.resource<Game>()->state.vehicle;
  const float cx = rover.x, cz = rover.z;
  for (int i = 0; i < 120; ++i) {  // the model exists and the dust has reached its steady number
    m.tick();
    frame.run(m.world);
  }
  for (auto _ : st) {
    m.tick();
    const float a = static_cast<float>(m.frame) * kFrame * 0.4f;
    rover.x = cx + 6.0f * std::sin(a);
    rover.z = cz + 6.0f * std::cos(a);
    rover.yaw = a + 1.5707964f;
    frame.run(m.world);
  }
  st.counters["entities"] = static_cast<double>(m.world.entity_count());
}
BENCHMARK(BM_RoverFrame)->Arg(0)->Arg(12)->Unit(benchmark::kMicrosecond);

// Three launched cosmodromes; the launch of the first is shown over and over, its trail run by
// update_particles.
void BM_SatellitesFrame(benchmark::State& st) {
  GameState s = create_transport_demo(20261221);
  for (u32& n : s.inventory.counts) n = 200;
  for (float x : {8.5f, 12.5f, 16.5f}) place_building(s, BuildingType::cosmodrome, x, -3.5f, 0);
  std::string first;
  for (BuildingState& b : s.buildings)
    if (b.kind == BuildingType::cosmodrome) {
      b.launch_started = true;
      b.progress = 1;
      if (first.empty()) first = b.id;
    }
  Scene m(std::move(s));
  ecs::Schedule frame("frame");
  frame.add(m.world, "Frame", ecs::system<sync_satellites>());
  frame.add(m.world, "Frame", ecs::system<animate_satellites>());
  frame.add(m.world, "Frame", ecs::system<fx_launch_trail>());
  frame.add(m.world, "Frame", ecs::system<update_particles>());
  LaunchFx& launch = *m.world.resource<LaunchFx>();
  launch.building = first;
  const auto step = [&] {
    m.tick();
    launch.timer += kFrame;
    if (launch.timer >= kLaunchClimb) launch.timer = 0;
    frame.run(m.world);
  };
  for (int i = 0; i < 150; ++i) step();
  for (auto _ : st) step();
  st.counters["entities"] = static_cast<double>(m.world.entity_count());
}
BENCHMARK(BM_SatellitesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
