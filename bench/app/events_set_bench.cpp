// The Events set's per-frame work with a 60-building factory: the core's events of a frame turned into
// feedback, the power watch, the ghost verdict, the autosave clock (writing every five seconds, so the
// save's cost is spread over its 300 frames), the overlay timers and the reset check.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>

#include "autosave.h"
#include "building_ghost.h"
#include "energy_watch.h"
#include "engine/demo.h"
#include "automation/power.h"
#include "engine/step.h"
#include "event_feedback.h"
#include "overlays.h"
#include "save/save.h"
#include "world_reset.h"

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
      c.id = "b" + std::to_string(s.next_building_id++);
      c.x += 12.0f * static_cast<float>(copy % 4);
      c.z += 12.0f * static_cast<float>(copy / 4);
      s.buildings.push_back(c);
    }
  return s;
}

void BM_EventsSetFrame(benchmark::State& st) {
  GameState s = sixty_buildings();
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
    FeedbackTargets out{toasts, rig, dirty, counters, overlay, m4, launch};
    for (const EngineEvent& e : evs) feedback_event(s, e, out);
    const PowerSummary p = power_summary(s);
    now += dt;
    if (auto t = watch_power(watch, p.demand_kw, p.satisfaction, now)) toasts.push_back(*t);
    update_ghost_info(ghost, sel, s);
    if (auto t = autosave_frame(status, mode, s, dt, save, 0)) toasts.push_back(*t);
    tick_stage_overlay(overlay, dt);
    tick_final_overlay(m4, research, launch, dt);
    reset_on_new_generation(seen, 0, anim, launch, m4, research);
    benchmark::DoNotOptimize(toasts.data());
  }
  st.counters["buildings"] = static_cast<double>(s.buildings.size());
  st.counters["events/frame"] = static_cast<double>(events) / static_cast<double>(st.iterations());
  st.counters["saves"] = status.saves;
  std::filesystem::remove(path);
}
BENCHMARK(BM_EventsSetFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The feedback alone for a busy frame: one event of every kind that names a building of the factory.
void BM_FeedbackThirtyEvents(benchmark::State& st) {
  const GameState s = sixty_buildings();
  const std::string b = s.buildings.back().id;
  Inventory inv;
  inv[ResourceId::iron_plate] = 4;
  const Events evs = {
      ev::Gathered{ResourceId::iron_ore, false, 1, "iron-a"}, ev::FuelLoaded{3, b},
      ev::OreLoaded{ResourceId::iron_ore, 4, b}, ev::Collected{inv, b}, ev::BuildingPlaced{BuildingType::lab, b},
      ev::Smelted{ResourceId::iron_ingot, RecipeId::iron, 1, b},
      ev::BlockDug{ResourceId::soil, BlockKind::grass, 1, 40, 2, 1}, ev::BlockPlaced{BlockKind::stone, 1, 2, 3},
      ev::ObjectiveCompleted{"o", "t"}, ev::Stage1Completed{},
      ev::AutoMined{ResourceId::iron_ore, false, 1, 5, b, "iron-a"},
      ev::Assembled{ResourceId::gear, AssemblyRecipeId::gear, 1, b}, ev::AssemblerLoaded{inv, b},
      ev::RecipeChanged{AssemblyRecipeId::gear, b}, ev::ConveyorPlaced{Dir::east, 1, 2, "c1"},
      ev::BeltDelivered{ResourceId::coal, 1, "c1", b}, ev::ResearchStarted{TechId::telemetry},
      ev::ResearchPaused{TechId::telemetry}, ev::ResearchProgress{TechId::telemetry, 10},
      ev::ResearchCompleted{TechId::telemetry}, ev::LaunchStarted{b}, ev::SatelliteLaunched{b}, ev::M4Completed{},
      ev::VehicleBuilt{"v1"}, ev::VehicleBoarded{"v1"}, ev::VehicleLeft{"v1"}, ev::VehicleLights{true, "v1"},
      ev::VehicleMined{ResourceId::coal, false, 1, 3, "v1", "coal-a"}, ev::CargoLoaded{inv, "v1"},
      ev::CargoUnloaded{inv, "v1"}};
  spdlog::set_level(spdlog::level::warn);  // the rover and research log lines are not what is measured
  std::vector<ToastEvent> toasts;
  CameraRig rig;
  VoxelDirty dirty;
  EventCounters counters;
  Overlay overlay;
  M4Overlay m4;
  LaunchFx launch;
  for (auto _ : st) {
    toasts.clear();
    FeedbackTargets out{toasts, rig, dirty, counters, overlay, m4, launch};
    for (const EngineEvent& e : evs) feedback_event(s, e, out);
    benchmark::DoNotOptimize(toasts.data());
  }
  spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_FeedbackThirtyEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
