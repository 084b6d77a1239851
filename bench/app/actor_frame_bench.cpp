// The player, camera, aim and block ghost systems of one frame: the player walking across the start
// plateau with the block tool in hand while the orbit turns, so every frame poses a moving model, eases
// the camera over the terrain, casts a fresh aim ray and asks the core about a fresh ghost cell. The
// whole set, and each system alone.
#include <benchmark/benchmark.h>

#include <cmath>

#include "actors/player_animation.h"
#include "actors/player_model.h"
#include "actors/third_person_camera.h"
#include "engine/new_game.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "voxel/block_ghost.h"
#include "voxel/voxel_aim.h"
#include "voxel/voxel_overlays.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

constexpr float kFrame = 1.0f / 60;

struct ActorScene {
  std::unique_ptr<render::Renderer> renderer;  // outlives every handle in the world
  ecs::World world;
  std::uint64_t frame = 0;

  ActorScene() {
    render::RenderConfig rc;
    rc.noop_backend = true;
    renderer = render::Renderer::create(rc);
    world.insert_resource(render::RenderContext{renderer.get()});
    GameState s = new_game(20261221);
    s.inventory[ResourceId::soil] = 20;
    world.insert_resource(Game{s});
    setup_world(world);
    world.insert_resource(Selection{static_cast<u8>(ToolKind::Block), static_cast<u8>(BlockKind::dirt)});
    ecs::Schedule startup("startup");
    startup.add_step(world, ecs::system<setup_player>());
    startup.add_step(world, ecs::system<setup_voxel_overlays>());
    startup.run(world);
    world.spawn(MainCamera{}, render::Camera3d{}, ecs::Transform::from_xyz(0, 9, 10));
    world.insert_resource(AimState{});
    world.insert_resource(BlockGhost{});
    world.insert_resource(CameraRig{});
    world.insert_resource(PlayerAnim{});
    world.insert_resource(ecs::Time{});
  }

  // The player walks a 3 m circle at walking speed while the orbit swings ±0.5 rad.
  void next_frame() {
    ++frame;
    const float t = static_cast<float>(frame) * kFrame;
    ecs::Time& time = *world.resource<ecs::Time>();
    time.delta = kFrame;
    time.elapsed = t;
    time.frame = frame;
    GameState& s = world.resource<Game>()->state;
    const float a = t * 4.9f / 3.0f;
    s.player.x = 3.0f * std::sin(a);
    s.player.z = 3.0f * std::cos(a) - 3.0f;
    s.player.facing = a + 1.5707963f;
    s.camera.yaw = 0.5f * std::sin(0.7f * t);
  }
};

template <auto... Systems>
void run_systems(benchmark::State& state) {
  ActorScene scene;
  ecs::Schedule schedule("frame");
  (schedule.add(scene.world, "Frame", ecs::system<Systems>()), ...);
  for (auto _ : state) {
    scene.next_frame();
    schedule.run(scene.world);
  }
  const AimState& aim = *scene.world.resource<AimState>();
  state.counters["aim_hits"] = aim.block != kAllowed ? 1 : 0;
}

// The frame's whole share: the ghost in Events, then the Visuals systems in their registered order.
void BM_ActorFrame(benchmark::State& state) {
  run_systems<update_block_ghost, animate_player, update_camera, update_voxel_aim, update_aim_visuals,
              update_block_ghost_visual>(state);
}
BENCHMARK(BM_ActorFrame);

void BM_UpdateCamera(benchmark::State& state) { run_systems<update_camera>(state); }
BENCHMARK(BM_UpdateCamera);
void BM_AimFromTheCamera(benchmark::State& state) { run_systems<update_camera, update_voxel_aim>(state); }
BENCHMARK(BM_AimFromTheCamera);
void BM_AnimatePlayer(benchmark::State& state) { run_systems<animate_player>(state); }
BENCHMARK(BM_AnimatePlayer);
void BM_BlockGhost(benchmark::State& state) {
  run_systems<update_camera, update_voxel_aim, update_block_ghost, update_block_ghost_visual>(state);
}
BENCHMARK(BM_BlockGhost);

}  // namespace
}  // namespace korvan::app
