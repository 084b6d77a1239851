// Engine costs: walking a query, spawning and despawning, and the fixed cost of one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "ecs/ecs.h"

namespace korvan::ecs {
namespace {

struct Pos {
  float x = 0, y = 0, z = 0;
};
struct Vel {
  float x = 1, y = 2, z = 3;
};

void fill(World& w, int n) {
  for (int i = 0; i < n; ++i) w.spawn(Pos{}, Vel{float(i), 1, 2});
}

// Two-component query over 100,000 entities; items/s gives entities per second.
void BM_QueryEach(benchmark::State& state) {
  World w;
  fill(w, 100000);
  for (auto _ : state) {
    w.query<Pos, const Vel>().each([](Pos& p, const Vel& v) {
      p.x += v.x;
      p.y += v.y;
      p.z += v.z;
    });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.counters["ns_per_entity"] =
      benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QueryEach);

void BM_QueryRangeFor(benchmark::State& state) {
  World w;
  fill(w, 100000);
  for (auto _ : state) {
    for (auto [p, v] : w.query<Pos, const Vel>()) {
      p.x += v.x;
      p.y += v.y;
      p.z += v.z;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_QueryRangeFor);

// The same walk when half of the entities lack the second component (lookups that miss).
void BM_QueryEachSparse(benchmark::State& state) {
  World w;
  for (int i = 0; i < 100000; ++i) {
    const Entity e = w.spawn(Pos{});
    if (i % 2 == 0) w.insert(e, Vel{});
  }
  for (auto _ : state) {
    w.query<Pos, const Vel>().each([](Pos& p, const Vel& v) { p.x += v.x; });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_QueryEachSparse);

// Spawning 10,000 two-component entities and despawning them all again.
void BM_SpawnDespawn(benchmark::State& state) {
  World w;
  std::vector<Entity> es;
  es.reserve(10000);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) es.push_back(w.spawn(Pos{}, Vel{}));
    for (Entity e : es) w.despawn(e);
    es.clear();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SpawnDespawn)->Unit(benchmark::kMicrosecond);

// The same through deferred commands, as systems do it.
void BM_SpawnDespawnCommands(benchmark::State& state) {
  World w;
  CommandQueue q;
  std::vector<Entity> es;
  es.reserve(10000);
  for (auto _ : state) {
    Commands cmd(w, q);
    for (int i = 0; i < 10000; ++i) es.push_back(cmd.spawn(Pos{}, Vel{}).id());
    q.apply(w);
    for (Entity e : es) cmd.entity(e).despawn();
    q.apply(w);
    es.clear();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SpawnDespawnCommands)->Unit(benchmark::kMicrosecond);

enum class Set { Bot, Input, Actions, Sim, Events, Visuals, Hud };

// One frame of an app with 60 empty systems spread over 7 chained sets (plus the engine's own
// propagation over an empty world).
void BM_FrameEmptySystems(benchmark::State& state) {
  App app;
  const std::vector<Label> sets{Set::Bot, Set::Input, Set::Actions, Set::Sim, Set::Events, Set::Visuals, Set::Hud};
  app.configure_sets(Stage::Update, sets);
  for (int i = 0; i < 60; ++i) app.add_systems(Stage::Update, sets[i % 7], system("empty", [] {}));
  app.update(0.f);
  for (auto _ : state) app.update(1.f / 60.f);
}
BENCHMARK(BM_FrameEmptySystems)->Unit(benchmark::kMicrosecond);

// The same with systems that each take a resource and a query, as the game's do.
void BM_FrameSystemsWithParams(benchmark::State& state) {
  App app;
  const std::vector<Label> sets{Set::Bot, Set::Input, Set::Actions, Set::Sim, Set::Events, Set::Visuals, Set::Hud};
  app.configure_sets(Stage::Update, sets);
  for (int i = 0; i < 60; ++i)
    app.add_systems(Stage::Update, sets[i % 7], system("params", [](Res<Time>, Query<const Pos>, Commands) {}));
  app.update(0.f);
  for (auto _ : state) app.update(1.f / 60.f);
}
BENCHMARK(BM_FrameSystemsWithParams)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan::ecs
