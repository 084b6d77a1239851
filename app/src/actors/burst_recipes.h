// The fixed choreographies of bursts and rings that mark the core's events where they happen. Each
// recipe seeds its generator from the position, so the same event at the same place looks the same.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "world/assets.h"
#include "world/visual_random.h"

namespace korvan::app {

// The seed of an effect anchored at p: u32s(mx·x) ^ u32s(mz·z) ^ k, the products taken in single precision.
std::uint32_t position_seed(glm::vec3 p, float mx, float mz, std::uint32_t k);

void fx_smelted(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, glm::vec3 glow);
void fx_assembled(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 resource);
void fx_block_dug(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 block);
void fx_mined(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 resource);
void fx_tech_unlocked(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p);
void fx_satellite_launched(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p);
void fx_cycle_complete(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p);
void fx_building_placed(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 kind);
void fx_gather(ecs::Commands& c, const Meshes3d& meshes, const Mats& mats, glm::vec3 p, u8 resource, bool depleted);

}  // namespace korvan::app
