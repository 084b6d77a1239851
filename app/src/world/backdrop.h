// The static backdrop of the world: the sky dome and stars, the sun with its halos, the far planet with
// its band and rings, the moon, the ocean and the glowing motes that drift over the land. Spawned once
// at start-up and never rebuilt; a load leaves it alone.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "world/asset_store.h"
#include "world/assets.h"

namespace korvan::app {

// The one ocean plane.
struct WaterPlane {};

// A mote's circular orbit about the vertical axis through the origin, and its bob.
struct Mote {
  float radius = 0;     // m
  float angle = 0;      // rad on the orbit at time 0, x = radius · cos, z = radius · sin
  float speed = 0;      // rad/s; neighbours turn in opposite directions
  float base_y = 0;     // m, the centre of the bob
  float amplitude = 0;  // m
  float phase = 0;      // rad
};

inline constexpr float kSunDistance = 300.0f;
inline constexpr float kSunScale = 15.0f;
inline const glm::vec3 kSunHaloColor{1.0f, 0.52f, 0.25f};  // linear, night and day
inline constexpr float kSunHaloAlpha = 0.16f;              // sun_halo's alpha at full day
// The two halo layers around the sun: size and alpha, each relative to the sun and to sun_halo.
struct HaloLayer {
  float scale, alpha;
};
inline constexpr HaloLayer kHaloLayers[2] = {{1.75f, 0.55f}, {2.7f, 0.3f}};

inline constexpr int kMoteCount = 56;

// Where and how one mote starts.
struct MoteSpawn {
  Mote mote;
  glm::vec3 position{0.0f};
  float scale = 0;
  bool amber = false;  // lamp_amber, else lamp_teal
};

// The 56 motes of a world, drawn from its seed over the terrain of `state`.
std::vector<MoteSpawn> mote_spawns(const GameState& state);

// Spawns the whole backdrop in its order, making the dome, star and ring meshes and the halo, ring and
// moon materials on the way; sets the two halo layer fields of `mats`.
void spawn_backdrop(ecs::World& world, const AssetStore& store, const Meshes3d& meshes, Mats& mats,
                    const GameState& state);

}  // namespace korvan::app
