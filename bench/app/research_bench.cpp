// The research panel's per-frame update over the research demo: with the tree closed and nothing
// changing (the usual frame), with the tree open, and with research running so that the points and
// percentages change every frame. Also the UI layer's mirroring of the panel's nodes when none changed.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/demo.h"
#include "gameplay/gameplay_resources.h"
#include "research_ui/research_tree.h"
#include "research_ui/research_update.h"
#include "shared/resources.h"
#include "ui/ecs_ui.h"

namespace korvan::app {
namespace {

constexpr u32 kSeed = 20261221;

struct BuiltPanel {
  ecs::App app;
  explicit BuiltPanel(bool open) {
    spdlog::set_level(spdlog::level::warn);
    ui::add_ui_resources(app.world());
    app.insert_resource(Game{create_research_demo(kSeed)})
        .insert_resource(Selection{})
        .insert_resource(ResearchUi{5, open})
        .insert_resource(M4Overlay{});
    app.add_startup(ecs::system<ui::setup_font>(), ecs::system<setup_research_hud>());
    app.add_systems(ecs::Stage::Update, "Hud", ecs::system<update_research_hud>());
    app.run_startup();
    app.update(1.0f / 60);
    ui::update_ui(app.world());
  }
  GameState& state() { return app.world().resource<Game>()->state; }
};

// One frame of the update alone (the schedule runs just this system), nothing changed since the last.
void BM_ResearchUpdateClosed(benchmark::State& state) {
  BuiltPanel p(false);
  for (auto _ : state) p.app.update(1.0f / 60);
}
BENCHMARK(BM_ResearchUpdateClosed)->Unit(benchmark::kMicrosecond);

void BM_ResearchUpdateOpen(benchmark::State& state) {
  BuiltPanel p(true);
  for (auto _ : state) p.app.update(1.0f / 60);
}
BENCHMARK(BM_ResearchUpdateOpen)->Unit(benchmark::kMicrosecond);

// Telemetry under research, its points growing as two labs would earn them: the card's and the row's
// texts, the tree summary, the details and the bars change every frame.
void BM_ResearchUpdateOpenResearching(benchmark::State& state) {
  BuiltPanel p(true);
  p.state().research.current = TechId::telemetry;
  float points = 0;
  for (auto _ : state) {
    points += 2.0f / 60;
    if (points > 49) points = 0;
    p.state().research.progress[TechId::telemetry] = points;
    p.app.update(1.0f / 60);
  }
}
BENCHMARK(BM_ResearchUpdateOpenResearching)->Unit(benchmark::kMicrosecond);

// update_ui over the panel's 128 nodes with none changed: every component compared, no relayout.
void BM_ResearchUnchangedUiFrame(benchmark::State& state) {
  BuiltPanel p(true);
  ui::UiLayer& layer = *p.app.world().resource<ui::UiLayer>();
  const uint64_t passes = layer.tree().layout_passes();
  for (auto _ : state) ui::update_ui(p.app.world());
  state.counters["relayouts"] = double(layer.tree().layout_passes() - passes);
}
BENCHMARK(BM_ResearchUnchangedUiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
