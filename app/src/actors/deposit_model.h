// A deposit's model: a pile of dark rocks with glowing ore crystals, a glowing ring on the ground and a
// floating marker gem. The pile is drawn from the deposit's own visual seed, so a deposit looks the same
// in every game that holds it.
#pragma once

#include <cstdint>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "world/assets.h"

namespace korvan::app {

// On each crystal; crystals go out from the highest index down as the deposit runs out.
struct OreCrystal {
  std::uint64_t index = 0;
  std::uint64_t total = 6;
};

// On the marker gem that bobs and turns above the pile.
struct OreMarker {
  float base_y = 2.15f;  // above the root
  float phase = 0;
};

inline constexpr std::uint64_t kOreRocks = 5;
inline constexpr std::uint64_t kOreCrystals = 6;

// The pile's random seed: ((variant × 2654435761 + 40503) mod 2^32) XOR 0x51F15E.
std::uint32_t ore_seed(std::uint32_t variant);

// The glowing material of the deposit's kind: crystals, ring and marker.
const render::MaterialHandle& crystal_material(const Mats& mats, OreKind kind);

// The thirteen parts under a deposit's root, in order: five rocks, six crystals, the ring and the
// marker. The rocks take the seed's first 40 draws, the crystals the next 48; `seed` is left after them.
void spawn_ore_parts(ecs::ChildSpawner& parts, const ResourceNodeState& node, std::uint32_t& seed, const float& radius,
                     const Meshes3d& meshes, const Mats& mats, const render::MaterialHandle& crystal);

}  // namespace korvan::app
