/*
 * Emits flame and smoke under a climbing rocket by banking frame time in credit and paying for
 * each pair of bursts with one interval. rocket_base_height supplies the height for the current
 * launch timer.
 */
#include "actors/launch_trail.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "actors/particles.h"
#include "voxel/voxel.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

constexpr float kMaxStep = 0.05f;
constexpr int kMaxEmissions = 6;  // per frame
constexpr std::uint32_t kTrailSalt = 0x1A0C0001u;

const BurstSpec kFlame{3, 0.15f, 1.3f, -2.4f, -0.6f, 0.6f, 0.35f, 0.95f, 0.1f, 0.3f, 1.0f, 1.4f, ParticleShape::Sphere};
const BurstSpec kSmoke{2, 0.2f, 1.0f, -1.6f, -0.2f, 0.3f, 0.6f, 1.3f, 0.16f, 0.36f, 1.3f, 1.5f, ParticleShape::Sphere};

}  // namespace

float rocket_base_height(float ground, float timer) {
  const float u = 1.0f - std::clamp(timer / kLaunchClimb, 0.0f, 1.0f);
  // Halfway, at 1.2 s, u is 0.5 and the climb 7.5 × 0.875 = 6.56 m. rocket_pose uses the same
  // curve with its own constants; change both together or the exhaust leaves the rocket.
  return ground - 0.07f + 0.24f + 7.5f * (1.0f - u * u * u);
}

void fx_launch_trail(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<LaunchFx> launch, ecs::Commands commands,
                     ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats, ecs::Local<float> credit) {
  const GameState& state = game->state;
  const BuildingState* cosmodrome =
      launch->building && launch->timer < kLaunchClimb ? find_building(state, *launch->building) : nullptr;
  // Covers no launch, a finished climb and a building no longer found.
  if (!cosmodrome) {
    *credit = 0;  // so that the next launch starts emitting after its first interval
    return;
  }
  *credit += std::clamp(time->delta, 0.0f, kMaxStep);
  const float x = cosmodrome->x, z = cosmodrome->z;
  const float h = rocket_base_height(ground_height(state, x, z), launch->timer);
  // Credit left over is at most one interval and a frame adds at most 0.05 s.
  for (int n = 0; n<kMaxEmissions&& * credit> kTrailInterval; ++n) {
    *credit -= kTrailInterval;
    // The seed moves with the timer, so no two emissions look alike.
    std::uint32_t seed = u32s(1000.0f * launch->timer) ^ u32s(37.0f * x) ^ kTrailSalt;
    spawn_burst(commands, *meshes, mats->flame, {x, h - 0.1f, z}, kFlame, seed);
    spawn_burst(commands, *meshes, mats->smoke, {x, h - 0.2f, z}, kSmoke, seed);
  }
  if (*credit > 0.5f) *credit = 0;
}

}  // namespace korvan::app
