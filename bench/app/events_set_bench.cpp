// The Events set's per-frame work with a 60-building factory: the core's events of a frame turned into
// feedback (toasts and their bursts), the power watch, the ghost verdict, the autosave clock (writing every five
// seconds, so the save's cost is spread over its 300 frames), the overlay timers and the reset check.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>

#include "actors/particles.h"
#include "automation/power.h"
#include "engine/demo.h"
#include "engine/step.h"
#include "gameplay/autosave.h"
#include "gameplay/building_ghost.h"
#include "gameplay/energy_watch.h"
#include "gameplay/event_feedback.h"
#include "gameplay/overlays.h"
#include "gameplay/world_reset.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "save/save.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

// The automation demo's factory, copied side by side until it holds 60 buildings.
GameState sixty_buildings() {
  GameState s = create_automation_demo(20261221);
  const std::vector<BuildingState> base = s.buildings;
  for (int copy = 1; s.buildings.size() < 60; ++copy)
    for (const BuildingState& b : base) {
      if (s.buildings.size() >= 60) break;
      BuildingState c = b;
      c.id = building_id(s.next_building_id++);
      c.x += 12.0f * static_cast<float>(copy % 4);
      c.z += 12.0f * static_cast<float>(copy / 4);
      s.buildings.push_back(c);
    }
  return s;
}

// The scene side of the feedback: real mesh and material handles from a renderer without a GPU, the
// effects' command queue, and a model root for every building and deposit to be found by id.
struct BenchScene {
  std::unique_ptr<render::Renderer> renderer;
  ecs::World world;
  ecs::CommandQueue queue;
  ecs::Commands commands{world, queue};
  std::vector<OreVisual> ores;
  std::vector<BuildingVisual> models;
  std::unique_ptr<FeedbackScene> scene;

  explicit BenchScene(const GameState& s) {
    render::RenderConfig rc;
    rc.noop_backend = true;
    renderer = render::Renderer::create(rc);
    world.insert_resource(render::RenderContext{renderer.get()});
    world.insert_resource(Game{s});
    setup_world(world);
    for (const ResourceNodeState& n : s.nodes) ores.push_back(OreVisual{n.id});
    for (const BuildingState& b : s.buildings) models.push_back(BuildingVisual{b.id});
    scene =
        std::make_unique<FeedbackScene>(FeedbackScene{commands, *world.resource<Meshes3d>(), *world.resource<Mats>(),
                                                      [this](std::string_view id) -> OreVisual* {
                                                        for (OreVisual& v : ores)
                                                          if (v.id == id) return &v;
                                                        return nullptr;
                                                      },
                                                      [this](std::string_view id) -> BuildingVisual* {
                                                        for (BuildingVisual& v : models)
                                                          if (v.id == id) return &v;
                                                        return nullptr;
                                                      }});
  }
  // The spawned effects are the particle system's to retire; here they are cleared outside the timing.
  std::size_t clear_effects() {
    std::vector<ecs::Entity> all;
    ecs::Query<ecs::Entity, ecs::With<Particle>>(world, 0).each([&](ecs::Entity e) { all.push_back(e); });
    ecs::Query<ecs::Entity, ecs::With<ShockRing>>(world, 0).each([&](ecs::Entity e) { all.push_back(e); });
    for (ecs::Entity e : all) world.despawn(e);
    return all.size();
  }
};

void BM_EventsSetFrame(benchmark::State& st) {
  GameState s = sixty_buildings();
  BenchScene scene(s);
  std::size_t effects = 0;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korvan-bench-" + std::to_string(::getpid()) + ".json");
  Mode mode;
  mode.save_path = path;
  const SaveFn save = [](const std::filesystem::path& p, const GameState& g) { return save_game(p, g); };
  SaveStatus status;
  EnergyWatch watch;
  Selection sel{static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::storage)};
  GhostInfo ghost;
  CameraRig rig;
  VoxelDirty dirty;
  EventCounters counters;
  Overlay overlay;
  M4Overlay m4;
  LaunchFx launch;
  ResearchUi research;
  VehicleAnim anim;
  u32 seen = 0;
  std::vector<ToastEvent> toasts;
  float now = 0;
  std::size_t events = 0;
  constexpr float dt = 1.0f / 60;
  for (auto _ : st) {
    st.PauseTiming();
    Events evs = step(s, dt, FrameInput{});
    toasts.clear();
    st.ResumeTiming();
    events += evs.size();
    FeedbackTargets out{toasts, rig, dirty, counters, overlay, m4, launch, scene.scene.get()};
    for (const EngineEvent& e : evs) feedback_event(s, e, out);
    scene.queue.apply(scene.world);
    const PowerSummary p = power_summary(s);
    now += dt;
    if (auto t = watch_power(watch, p.demand_kw, p.satisfaction, now)) toasts.push_back(*t);
    update_ghost_info(ghost, sel, s);
    if (auto t = autosave_frame(status, mode, s, dt, save, 0)) toasts.push_back(*t);
    tick_stage_overlay(overlay, dt);
    tick_final_overlay(m4, research, launch, dt);
    reset_on_new_generation(seen, 0, anim, launch, m4, research);
    benchmark::DoNotOptimize(toasts.data());
    st.PauseTiming();
    effects += scene.clear_effects();
    st.ResumeTiming();
  }
  st.counters["buildings"] = static_cast<double>(s.buildings.size());
  st.counters["effects/frame"] = static_cast<double>(effects) / static_cast<double>(st.iterations());
  st.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(st.iterations());
  st.counters["saves"] = status.saves;
  std::filesystem::remove(path);
}
BENCHMARK(BM_EventsSetFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The feedback alone for a busy frame: one event of every kind that names a building of the factory.
// Without a scene only the toasts, counters and overlays; with one also every burst (the completed
// cycle alone spawns 58 particles at the player and at each of the 60 buildings).
void BM_FeedbackThirtyEvents(benchmark::State& st) {
  const bool with_scene = st.range(0) != 0;
  const GameState s = sixty_buildings();
  BenchScene scene(s);
  const std::string b = s.buildings.back().id;
  Inventory inv;
  inv[ResourceId::iron_plate] = 4;
  const Events evs = {ev::Gathered{ResourceId::iron_ore, false, 1, "iron-a"},
                      ev::FuelLoaded{3, b},
                      ev::OreLoaded{ResourceId::iron_ore, 4, b},
                      ev::Collected{inv, b},
                      ev::BuildingPlaced{BuildingType::lab, b},
                      ev::Smelted{ResourceId::iron_ingot, RecipeId::iron, 1, b},
                      ev::BlockDug{ResourceId::soil, BlockKind::grass, 1, 40, 2, 1},
                      ev::BlockPlaced{BlockKind::stone, 1, 2, 3},
                      ev::ObjectiveCompleted{"o", "t"},
                      ev::Stage1Completed{},
                      ev::AutoMined{ResourceId::iron_ore, false, 1, 5, b, "iron-a"},
                      ev::Assembled{ResourceId::gear, AssemblyRecipeId::gear, 1, b},
                      ev::AssemblerLoaded{inv, b},
                      ev::RecipeChanged{AssemblyRecipeId::gear, b},
                      ev::ConveyorPlaced{Dir::east, 1, 2, "c1"},
                      ev::BeltDelivered{ResourceId::coal, 1, "c1", b},
                      ev::ResearchStarted{TechId::telemetry},
                      ev::ResearchPaused{TechId::telemetry},
                      ev::ResearchProgress{TechId::telemetry, 10},
                      ev::ResearchCompleted{TechId::telemetry},
                      ev::LaunchStarted{b},
                      ev::SatelliteLaunched{b},
                      ev::M4Completed{},
                      ev::VehicleBuilt{"v1"},
                      ev::VehicleBoarded{"v1"},
                      ev::VehicleLeft{"v1"},
                      ev::VehicleLights{true, "v1"},
                      ev::VehicleMined{ResourceId::coal, false, 1, 3, "v1", "coal-a"},
                      ev::CargoLoaded{inv, "v1"},
                      ev::CargoUnloaded{inv, "v1"}};
  spdlog::set_level(spdlog::level::warn);  // the rover and research log lines are not what is measured
  std::vector<ToastEvent> toasts;
  CameraRig rig;
  VoxelDirty dirty;
  EventCounters counters;
  Overlay overlay;
  M4Overlay m4;
  LaunchFx launch;
  std::size_t effects = 0;
  for (auto _ : st) {
    toasts.clear();
    FeedbackTargets out{toasts, rig, dirty, counters, overlay, m4, launch, with_scene ? scene.scene.get() : nullptr};
    for (const EngineEvent& e : evs) feedback_event(s, e, out);
    benchmark::DoNotOptimize(toasts.data());
    if (!with_scene) continue;
    scene.queue.apply(scene.world);
    st.PauseTiming();
    effects += scene.clear_effects();
    st.ResumeTiming();
  }
  st.counters["effects"] = static_cast<double>(effects) / static_cast<double>(st.iterations());
  spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_FeedbackThirtyEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// update_particles on a field of live effects over the voxel terrain: one ground height per particle.
void BM_UpdateParticles(benchmark::State& st) {
  const auto n = static_cast<std::size_t>(st.range(0));
  ecs::World w;
  w.insert_resource(Game{create_automation_demo(20261221)});
  w.insert_resource(ecs::Time{1.0f / 60, 0, 0});
  for (std::size_t i = 0; i < n; ++i) {
    Particle p;
    p.life = p.max_life = 1e9f;  // never ends: the load stays the same
    p.gravity = 5;
    p.drag = 0.6f;
    p.size = 0.1f;
    p.spin = {1, 2, 3};
    p.velocity = {1, 2, 0.5f};
    const ecs::Entity e = w.spawn();
    const float x = -30.0f + static_cast<float>(i % 60), z = -30.0f + static_cast<float>(i / 60 % 60);
    w.insert(e, ecs::Transform::from_xyz(x, 5, z), p);
  }
  auto sys = ecs::system<update_particles>();
  for (auto _ : st) {
    sys.system_->run(w);
    sys.system_->commands().apply(w);
  }
  st.counters["per particle"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateParticles)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
