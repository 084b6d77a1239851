// The HUD tree as start-up builds it: a whole layout of it, and the UI layer's per-frame work when
// nothing in it changes (mirroring the entities, every component compared, no relayout) and the
// draw lists it is painted with.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "hud/hud_tree.h"
#include "ui/ecs_ui.h"
#include "ui/painter.h"

namespace korvan::app {
namespace {

struct BuiltHud {
  ecs::App app;
  BuiltHud() {
    spdlog::set_level(spdlog::level::warn);
    ui::add_ui_resources(app.world());
    app.add_startup(ecs::system<ui::setup_font>(), ecs::system<setup_hud>());
    app.run_startup();
    ui::update_ui(app.world());
  }
  ui::UiLayer& ui() { return *app.world().resource<ui::UiLayer>(); }
};

// A full layout of every node: the viewport moves by a pixel each time, so nothing is reused.
void BM_HudLayoutWholeTree(benchmark::State& state) {
  BuiltHud h;
  ui::UiTree& tree = h.ui().tree();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    tree.update_layout(wide ? 1441.0f : 1440.0f, 900.0f);
  }
  state.counters["nodes"] = double(tree.size());
  state.counters["passes"] = double(tree.layout_passes());
}
BENCHMARK(BM_HudLayoutWholeTree)->Unit(benchmark::kMicrosecond);

// update_ui with nothing changed since the last frame.
void BM_HudUnchangedFrame(benchmark::State& state) {
  BuiltHud h;
  const uint64_t passes = h.ui().tree().layout_passes();
  for (auto _ : state) ui::update_ui(h.app.world());
  state.counters["relayouts"] = double(h.ui().tree().layout_passes() - passes);
}
BENCHMARK(BM_HudUnchangedFrame)->Unit(benchmark::kMicrosecond);

// The draw lists of the unchanged tree, recorded every frame whether or not it changed.
void BM_HudDrawLists(benchmark::State& state) {
  BuiltHud h;
  ui::UiPainter painter(h.ui().fonts());
  size_t vertices = 0;
  for (auto _ : state) vertices = painter.emit_offscreen(h.ui().tree(), 1440, 900);
  state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_HudDrawLists)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::app
