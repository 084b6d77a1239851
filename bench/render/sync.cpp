// CPU cost of syncing 2,000 moving entities into the scene per frame (no GPU work: the
// no-op backend), both through the full descriptor path the ECS sync uses and through
// the transform-only path.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "render/ecs_sync.h"
#include "render/primitives.h"
#include "render/renderer.h"

using namespace korvan::render;
using filament::math::float3;
using filament::math::mat4f;

namespace bench {

namespace {
void move_all(korvan::ecs::Query<korvan::ecs::Transform> q, korvan::ecs::Res<korvan::ecs::Time> t) {
  q.each([&](korvan::ecs::Transform& tr) {
    tr.translation.y = std::sin(float(t->elapsed) + tr.translation.x);
    tr.rotation = glm::angleAxis(float(t->elapsed), glm::vec3(0, 1, 0));
  });
}
}  // namespace

void run_sync() {
  constexpr int kEntities = 2000, kFrames = 200;
  RenderConfig cfg;
  cfg.noop_backend = true;
  auto r = Renderer::create(cfg);
  auto mesh = r->create_mesh(cuboid(0.5f, 0.5f, 0.5f));
  std::vector<MaterialHandle> mats;
  for (int i = 0; i < 8; ++i) mats.push_back(r->create_material({}));
  auto transform = [](int i, int f) {
    return mat4f::translation(float3{float(i % 50), std::sin(float(f + i) * 0.1f), float(i / 50)}) *
           mat4f::rotation(float(f) * 0.01f + float(i), float3{0, 1, 0});
  };
  for (int i = 0; i < kEntities; ++i) r->scene().set_renderable(Key(i), {mesh, mats[size_t(i) % 8], transform(i, 0)});
  r->render_frame();

  using clock = std::chrono::steady_clock;
  auto run = [&](bool full) {
    std::vector<double> ms;
    for (int f = 1; f <= kFrames; ++f) {
      // Transforms are computed outside the timed part: the ECS has them already.
      std::vector<mat4f> ts(kEntities);
      for (int i = 0; i < kEntities; ++i) ts[size_t(i)] = transform(i, f);
      auto t0 = clock::now();
      if (full) {
        for (int i = 0; i < kEntities; ++i)
          r->scene().set_renderable(Key(i), {mesh, mats[size_t(i) % 8], ts[size_t(i)]});
      } else {
        for (int i = 0; i < kEntities; ++i) r->scene().set_transform(Key(i), ts[size_t(i)]);
      }
      r->scene().prepare();
      ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
      r->render_frame();
    }
    std::sort(ms.begin(), ms.end());
    return std::make_pair(ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
  };
  auto [full_med, full_p95] = run(true);
  auto [tr_med, tr_p95] = run(false);
  // Through the ECS: entities with Transform, Visibility, Mesh3d and MeshMaterial3d,
  // moved every frame by a system; only the sync system itself is timed.
  std::vector<double> ecs_ms;
  {
    korvan::ecs::App app;
    // The sync runs by hand after each update, so that it alone is timed and sees
    // the frame's new transforms.
    app.insert_resource(RenderContext{r.get()});
    for (int i = 0; i < kEntities; ++i) r->scene().remove(Key(i));
    for (int i = 0; i < kEntities; ++i)
      app.world().spawn(korvan::ecs::Transform::from_xyz(float(i % 50), 0, float(i / 50)),
                        korvan::ecs::Visibility::Inherited, Mesh3d{mesh}, MeshMaterial3d{mats[size_t(i) % 8]});
    app.add_systems(korvan::ecs::Stage::Update, korvan::ecs::Label("Move"), korvan::ecs::system<move_all>());
    SyncState state;
    app.update(1.f / 60);
    sync_scene(app.world(), state);
    for (int f = 0; f < kFrames; ++f) {
      app.update(1.f / 60);  // moves everything and propagates transforms
      auto t0 = clock::now();
      sync_scene(app.world(), state);
      ecs_ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
      r->render_frame();
    }
    std::sort(ecs_ms.begin(), ecs_ms.end());
  }
  std::printf("sync of %d moving entities, CPU per frame (target < 1 ms)\n", kEntities);
  std::printf("  ECS sync system (queries + scene):  median %.3f ms, p95 %.3f ms\n", ecs_ms[ecs_ms.size() / 2],
              ecs_ms[ecs_ms.size() * 95 / 100]);
  std::printf("  full renderable descriptors: median %.3f ms, p95 %.3f ms\n", full_med, full_p95);
  std::printf("  transforms only:             median %.3f ms, p95 %.3f ms\n", tr_med, tr_p95);
  std::fflush(stdout);
}

}  // namespace bench
