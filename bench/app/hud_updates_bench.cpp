// The Hud set's per-frame cost in the research demo, the HUD fully built: with nothing changed since
// the last frame (every value recomputed and compared, nothing written), and with every text changing
// each frame (clock, backpack, grid, storage, rover, hints and the frame line all move), plus the UI
// layer's relayout that such a frame then costs.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/demo.h"
#include "factory/factory_resources.h"
#include "hud/markers.h"
#include "main/schedules.h"
#include "shared/resources.h"
#include "ui/ecs_ui.h"
#include "voxel/voxel_resources.h"
#include "window/input.h"

namespace korvan::app {
namespace {

struct HudApp {
  ecs::App app;
  const ecs::Schedule::Set* hud = nullptr;
  GameState fresh, demo;  // a new game, and the research demo with a storage and a rover added

  HudApp() {
    spdlog::set_level(spdlog::level::warn);
    Mode mode;
    mode.bot = true;
    StartSources sources = real_sources();
    sources.probe = [](const std::filesystem::path&) { return PathProbe::Absent; };
    sources.create_dirs = [](const std::filesystem::path&) { return std::optional<std::string>(); };
    build_app(app, mode, std::move(sources));
    app.insert_resource(window::Input{});
    app.run_startup();
    fresh = state();
    state() = create_research_demo(state().seed);
    BuildingState storage;
    storage.id = "b90";
    storage.kind = BuildingType::storage;
    storage.x = -30;
    storage.output = inventory_of({{ResourceId::coal, 3}, {ResourceId::gear, 2}});
    state().buildings.push_back(storage);
    state().vehicle = VehicleState{};
    state().vehicle->x = 30;
    app.run_frames(60, 1.0f / 60);
    demo = state();
    ui::update_ui(app.world());
    for (const auto& set : app.schedule(ecs::Stage::Update).sets())
      if (set.label.name() == "Hud") hud = &set;
  }
  GameState& state() { return app.world().resource<Game>()->state; }
  ecs::World& world() { return app.world(); }

  // The Hud set as the frame runs it: its systems in order, then their commands.
  void run_hud() {
    for (const auto& e : hud->systems) e.system->run(world());
    world().advance_tick();
    for (const auto& e : hud->systems) e.system->commands().apply(world());
  }
  std::size_t texts_written_since(ecs::Tick t) {
    return world().query<ecs::Entity, const HudText, ecs::Changed<ui::Text>>(t).count();
  }
};

// Moves everything the texts read: a new game and the research demo in turns (objectives, grid,
// automation, storage, object panel and rover all change), the clock by a minute and more, every
// backpack count, the tool in hand, the aim and the frame figures.
void change_everything(HudApp& h, int i) {
  GameState& s = h.state();
  s = i % 2 ? h.fresh : h.demo;
  s.time = 61.3f * float(i % 100);
  for (std::size_t k = 0; k < kResourceCount; ++k) s.inventory.counts[k] = u32((i + k) % 9);
  Selection& sel = *h.world().resource<Selection>();
  sel.tool = i % 2 ? static_cast<u8>(ToolKind::Conveyor) : kNoTool;
  h.world().resource<ConveyorGhost>()->active = i % 2;
  h.world().resource<AimState>()->block = i % 2 ? 3 : 255;
  FrameStats& f = *h.world().resource<FrameStats>();
  f.fps = 30.0f + float(i % 40);
  f.frame_ms = 1000.0f / f.fps;
}

void BM_HudSetUnchanged(benchmark::State& state) {
  HudApp h;
  h.run_hud();
  const ecs::Tick before = h.world().tick();
  for (auto _ : state) h.run_hud();
  state.counters["texts_written"] = double(h.texts_written_since(before));
}
BENCHMARK(BM_HudSetUnchanged)->Unit(benchmark::kMicrosecond);

// Times the Hud set alone, each frame after an untimed change, and counts the texts it wrote back.
template <class Change>
void time_changing_frames(benchmark::State& state, Change change) {
  HudApp h;
  int i = 0;
  double written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change(h, ++i);
    const ecs::Tick before = h.world().tick();
    state.ResumeTiming();
    h.run_hud();
    state.PauseTiming();
    written += double(h.texts_written_since(before));
    state.ResumeTiming();
  }
  state.counters["texts_written"] = benchmark::Counter(written, benchmark::Counter::kAvgIterations);
  state.counters["texts"] = double(h.world().query<ecs::Entity, const HudText>().count());
}

void BM_HudSetEveryTextChanging(benchmark::State& state) { time_changing_frames(state, change_everything); }
BENCHMARK(BM_HudSetEveryTextChanging)->Unit(benchmark::kMicrosecond);

// The bound: before each frame every marked text is blanked too (all sections, colours as well), so
// that the updates write back every one they have a value for.
void BM_HudSetAllTextsRewritten(benchmark::State& state) {
  time_changing_frames(state, [](HudApp& h, int i) {
    change_everything(h, i);
    for (auto [e, m, text] : h.world().query<ecs::Entity, const HudText, ui::Text>())
      for (ui::TextSection& section : text.sections) section.value.clear(), section.color = {};
  });
}
BENCHMARK(BM_HudSetAllTextsRewritten)->Unit(benchmark::kMicrosecond);

// What the UI layer then does with such a frame: mirror the written components and lay the tree out.
void BM_HudRelayoutAfterEveryTextChanging(benchmark::State& state) {
  HudApp h;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change_everything(h, ++i);
    h.run_hud();
    state.ResumeTiming();
    ui::update_ui(h.world());
  }
}
BENCHMARK(BM_HudRelayoutAfterEveryTextChanging)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
