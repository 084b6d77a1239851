// One satellite for every cosmodrome whose launch has run to its end: a gold box with two solar panels,
// circling 6.2 m above its cosmodrome at a radius of 2.5 m, turning and rocking slowly. The satellite of
// the launch being shown stays out of sight for its first 1.2 s and then flies out from beside the
// climbing rocket to its orbit. Satellites follow the list of launched cosmodromes only, so one whose
// cosmodrome is still launched after a load is kept as it is.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// On a satellite's root, named "Satellite:{id}".
struct SatelliteVisual {
  std::string id;   // the cosmodrome's
  float angle = 0;  // orbit phase, radians in [0, 6.28): fmod(|0.7·x + 1.3·z|, 6.28) of the cosmodrome
};

inline constexpr float kSatelliteHidden = 1.2f;   // s after the launch until the satellite shows
inline constexpr float kSatelliteArrives = 2.4f;  // s after the launch when it reaches its orbit

float satellite_phase(float x, float z);

// Where a satellite is and whether it shows at engine time `t`: on its orbit, or, while its own launch is
// being shown, hidden and then on its way out from the rocket.
struct SatellitePlace {
  glm::vec3 at{0.0f};
  bool shown = true;
};
SatellitePlace satellite_place(const SatelliteVisual& satellite, const BuildingState& cosmodrome, float ground,
                               const LaunchFx& launch, float t);

// The eight parts: body, panels and their arms, antenna mast and tip, front lens.
void spawn_satellite_parts(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats);

// A new satellite starts on its orbit, and hidden when it belongs to the launch just being shown.
void sync_satellites(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                     ecs::Res<LaunchFx> launch, ecs::Query<ecs::Entity, const SatelliteVisual> satellites);

// A satellite whose cosmodrome is gone from the state is left where it is until the sync removes it.
void animate_satellites(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<LaunchFx> launch,
                        ecs::Query<const SatelliteVisual, ecs::Transform, ecs::Visibility> satellites);

}  // namespace korvan::app
