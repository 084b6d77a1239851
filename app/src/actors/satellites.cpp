/*
 * Keeps one satellite entity for each launched cosmodrome and moves it every frame. The sync
 * compares entities with the launched list by id, removing those without a match and spawning
 * those missing. The animation then works out each place afresh from the phase, the elapsed time
 * and the launch timer, so no motion is accumulated between frames.
 */
#include "actors/satellites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "actors/model_rows.h"
#include "actors/turns.h"
#include "shared/state_lists.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr float kOrbitRadius = 2.5f;
constexpr float kOrbitHeight = 6.2f;

const std::vector<PartRow>& satellite_rows() {
  using namespace rows;
  static const std::vector<PartRow> rows = {
      {mesh::cube, mat::gold_foil, {0, 0, 0}, none, {0.55f, 0.55f, 0.55f}},
      {mesh::cube, mat::solar_panel, {-0.85f, 0, 0}, none, {1.05f, 0.035f, 0.46f}},
      {mesh::cube, mat::steel, {-0.61200005f, 0, 0}, none, {0.1f, 0.06f, 0.12f}},
      {mesh::cube, mat::solar_panel, {0.85f, 0, 0}, none, {1.05f, 0.035f, 0.46f}},
      {mesh::cube, mat::steel, {0.61200005f, 0, 0}, none, {0.1f, 0.06f, 0.12f}},
      {mesh::cylinder, mat::steel, {0, 0.42f, 0}, none, {0.035f, 0.42f, 0.035f}},
      {mesh::sphere, mat::lab_trim, {0, 0.66f, 0}, none, {0.11f, 0.11f, 0.11f}},
      {mesh::sphere, mat::lamp_teal, {0, 0, 0.34f}, none, {0.08f, 0.08f, 0.08f}},
  };
  return rows;
}

// With no launch being shown this is false for every id, which puts all satellites on their
// orbits.
bool launch_shown_for(const LaunchFx& launch, const std::string& id) {
  return launch.building && *launch.building == id;
}

// Places the satellite where its orbit stands at t = 0, with the same formulas as satellite_place;
// the animation moves it to the current point when it runs. Keep the two in step.
void spawn_satellite(ecs::Commands& commands, const GameState& state, const BuildingState& cosmodrome,
                     const LaunchFx& launch, const Meshes3d& meshes, const Mats& mats) {
  const float a = satellite_phase(cosmodrome.x, cosmodrome.z);
  const float ground = ground_height(state, cosmodrome.x, cosmodrome.z);
  const glm::vec3 at{cosmodrome.x + kOrbitRadius * std::cos(a), ground + kOrbitHeight + 0.18f * std::sin(a),
                     cosmodrome.z + kOrbitRadius * std::sin(a)};
  // Its launch is seen from the frame the launch completes: it must not show in orbit before the rocket
  // has even left the pad.
  const bool waiting = launch_shown_for(launch, cosmodrome.id) && launch.timer < kSatelliteHidden;
  commands
      .spawn(ecs::Name{fmt::format("Satellite:{}", cosmodrome.id)}, SatelliteVisual{cosmodrome.id, a},
             ecs::Transform{at}, waiting ? ecs::Visibility::Hidden : ecs::Visibility::Inherited)
      .with_children([&](ecs::ChildSpawner& parts) { spawn_satellite_parts(parts, meshes, mats); });
}

}  // namespace

// The absolute value is needed because fmod keeps the sign of its first argument. For x = 10 and z
// = −20 the sum is 7 − 26 = −19, and 19 leaves 0.16 after three times 6.28.
float satellite_phase(float x, float z) { return std::fmod(std::fabs(0.7f * x + 1.3f * z), 6.28f); }

SatellitePlace satellite_place(const SatelliteVisual& satellite, const BuildingState& cosmodrome, float ground,
                               const LaunchFx& launch, float t) {
  const float a = satellite.angle;
  // One turn takes about 28.6 s (2π / 0.22), while the height swings by 0.18 m either way every
  // 5.7 s or so.
  const glm::vec3 orbit{cosmodrome.x + kOrbitRadius * std::cos(a + 0.22f * t),
                        ground + kOrbitHeight + 0.18f * std::sin(a + 1.1f * t),
                        cosmodrome.z + kOrbitRadius * std::sin(a + 0.22f * t)};
  if (!launch_shown_for(launch, satellite.id) || launch.timer >= kSatelliteArrives) return {orbit, true};
  if (launch.timer < kSatelliteHidden) return {orbit, false};
  // A straight flight from beside the rocket to the orbit point, which moves on meanwhile.
  const glm::vec3 start{cosmodrome.x + 3.5f, ground + 5.9f, cosmodrome.z - 2.8f};
  // At a timer of 1.8 s, k is 0.6 / 1.2 = 0.5, halfway out. It nears 1 as the timer nears 2.4,
  // where the branch above takes over with the orbit point itself, so the satellite doesn't jump
  // on arrival.
  const float k = std::clamp((launch.timer - kSatelliteHidden) / (kSatelliteArrives - kSatelliteHidden), 0.0f, 1.0f);
  return {start + (orbit - start) * k, true};
}

void spawn_satellite_parts(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats) {
  static const std::string no_building;
  spawn_parts(parts, satellite_rows(), PartAssets{meshes, mats, no_building});
}

void sync_satellites(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                     ecs::Res<LaunchFx> launch, ecs::Query<ecs::Entity, const SatelliteVisual> satellites) {
  const GameState& state = game->state;
  const Refs<BuildingState> launched = collect_launched_cosmodromes(state.buildings);
  const auto launched_id = [&](const std::string& id) {
    return std::any_of(launched.begin(), launched.end(), [&](const BuildingState& b) { return b.id == id; });
  };
  // These point at the ids inside the live components. That holds for the rest of this call
  // because spawns and despawns are only queued, not carried out here.
  std::vector<const std::string*> kept;
  satellites.each([&](ecs::Entity e, const SatelliteVisual& s) {
    if (launched_id(s.id)) kept.push_back(&s.id);
    else commands.entity(e).despawn();
  });
  for (const BuildingState& b : launched)
    if (std::none_of(kept.begin(), kept.end(), [&](const std::string* id) { return *id == b.id; }))
      spawn_satellite(commands, state, b, *launch, *meshes, *mats);
}

void animate_satellites(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<LaunchFx> launch,
                        ecs::Query<const SatelliteVisual, ecs::Transform, ecs::Visibility> satellites) {
  const GameState& state = game->state;
  const float t = static_cast<float>(time->elapsed);
  satellites.each([&](const SatelliteVisual& s, ecs::Transform& tr, ecs::Visibility& vis) {
    const BuildingState* cosmodrome = find_building(state, s.id);
    if (!cosmodrome) return;
    const float ground = ground_height(state, cosmodrome->x, cosmodrome->z);
    const SatellitePlace place = satellite_place(s, *cosmodrome, ground, *launch, t);
    const ecs::Visibility want = place.shown ? ecs::Visibility::Visible : ecs::Visibility::Hidden;
    // A satellite spawned as Inherited becomes Visible or Hidden here on its first pass.
    if (vis != want) vis = want;
    tr.translation = place.at;
    // The rocking is applied first, about the satellite's own Z, and the slow spin then carries it
    // round. The tilt stays within 0.22 rad, about 12.6°; a full spin takes about 18 s.
    tr.rotation = turn_y(s.angle + 0.35f * t) * turn_z(0.22f * std::sin(s.angle + 0.8f * t));
  });
}

}  // namespace korvan::app
