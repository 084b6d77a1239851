/*
 * Boils all buildings down to a few flags per kind, picks a colour and a pulse for each glow from
 * those flags and the time, and writes the results into the shared materials. Nothing is
 * remembered between calls, so the same state, feed flag and time give the same colours. Where
 * several conditions hold at once, the order of the tests in each glow function decides which one
 * shows.
 */
#include "actors/status_glow.h"

#include <cmath>

#include "actors/building_status.h"

namespace korvan::app {
namespace {

// Flags are only ever raised while going through the buildings, so one building is enough to set
// one and the order of the list doesn't matter. The present flags separate an idle kind from one
// that isn't built at all.
struct KindSummary {
  bool generator_active = false;
  bool smelter_working = false;
  bool assembler_working = false, assembler_starved = false;
  bool miner_present = false, miner_working = false, miner_starved = false;
  bool storage_present = false, storage_full = false;
};

KindSummary summarise(const GameState& state) {
  KindSummary k;
  for (const BuildingState& b : state.buildings) {
    switch (b.kind) {
      case BuildingType::generator: k.generator_active |= generator_active(b); break;
      case BuildingType::smelter: k.smelter_working |= smelter_working(b); break;
      case BuildingType::assembler:
        // An assembler without a recipe counts neither as working nor as starved.
        if (!b.assembly_recipe) break;
        k.assembler_working |= b.power_fraction > 0.02f;
        k.assembler_starved |= starved(b);
        break;
      case BuildingType::auto_miner:
        k.miner_present = true;
        k.miner_working |= b.progress > 0.0f && b.power_fraction > 0.02f;
        k.miner_starved |= starved(b);
        break;
      case BuildingType::storage:
        k.storage_present = true;
        k.storage_full |= storage_full(b);
        break;
      default: break;
    }
  }
  return k;
}

// Here work wins over starvation, the reverse of the miners: the warning shows only when no
// assembler is working.
glm::vec3 screen_glow(const KindSummary& k, float t) {
  if (k.assembler_working) {
    const float v = 1.0f + 0.28f * std::sin(6.4f * t) + 0.12f * std::sin(15.0f * t);
    return {0.9f * v, 1.9f * v, 2.2f * v};
  }
  if (k.assembler_starved) {
    const float v = 0.55f + 0.35f * std::sin(9.0f * t);
    return {2.2f * v, 1.1f * v, 0.3f * v};
  }
  const float v = 0.12f + 0.03f * std::sin(1.8f * t);
  return {0.9f * v, 1.9f * v, 2.2f * v};
}

// A starved miner blinks even while another one works: the warning wins.
glm::vec3 amber_glow(const KindSummary& k, float t) {
  if (k.miner_starved) {
    // The inner bracket runs from 0 to 1, so v stays between 0.35 and 1 and the warning never goes
    // fully dark.
    const float v = 0.35f + 0.65f * (0.5f + 0.5f * std::sin(10.0f * t));
    return {2.4f * v, 1.9f * v, 0.3f * v};
  }
  if (k.miner_working) {
    const float v = 1.0f + 0.45f * std::sin(5.2f * t);
    return {3.0f * v, 1.5f * v, 0.35f * v};
  }
  if (k.miner_present) return {0.75f + 0.1f * std::sin(1.6f * t), 0.28f, 0.1f};
  return {0.25f, 0.12f, 0.05f};
}

// A full storage outranks a delivery, and a delivery gives a steady colour without a pulse.
glm::vec3 teal_glow(const KindSummary& k, bool fed, float t) {
  if (k.storage_full) {
    const float v = 0.6f + 0.4f * std::sin(3.2f * t);
    return {2.4f * v, 1.35f * v, 0.3f * v};
  }
  if (fed) return {1.8f, 2.4f, 2.6f};
  if (!k.storage_present) return {0.15f, 0.4f, 0.45f};
  const float v = 0.8f + 0.2f * std::sin(2.0f * t);
  return {0.4f * v, 2.1f * v, 2.3f * v};
}

}  // namespace

void write_emissive(const render::MaterialHandle& m, glm::vec3 c) {
  if (m) m->set_emissive({c.r, c.g, c.b});
}

StatusGlows status_glows(const GameState& state, bool storage_fed, float t) {
  const KindSummary k = summarise(state);
  StatusGlows g;
  // Coil and core share this factor and so pulse together: 2.15 to 4.05 with an active generator,
  // 0.38 to 0.62 without.
  const float a = k.generator_active ? 3.1f + 0.95f * std::sin(6.2f * t) : 0.5f + 0.12f * std::sin(1.7f * t);
  g.coil = {2.6f * a * 0.85f, 0.9f * a * 0.85f, 0.28f * a * 0.85f};
  g.core = {3.0f * 0.85f * a, 1.95f * 0.85f * a, 0.8f * 0.85f * a};
  const float f = k.smelter_working ? 2.6f + 0.9f * std::sin(7.3f * t) + 0.4f * std::sin(17.0f * t)
                                    : 0.32f + 0.08f * std::sin(2.1f * t);
  g.furnace = {2.8f * f * 0.85f, 0.9f * f * 0.85f, 0.22f * f * 0.85f};
  // The cyan glow depends on time alone, whatever the buildings do.
  const float c = 1.0f + 0.35f * std::sin(2.6f * t);
  g.cyan = {0.16f * c, 1.7f * c, 1.9f * c};
  g.screen = screen_glow(k, t);
  g.amber = amber_glow(k, t);
  g.teal = teal_glow(k, storage_fed, t);
  return g;
}

void write_status_glows(const Mats& mats, const StatusGlows& g) {
  write_emissive(mats.coil_glow, g.coil);
  write_emissive(mats.core_glow, g.core);
  write_emissive(mats.furnace_glow, g.furnace);
  write_emissive(mats.cyan_glow, g.cyan);
  write_emissive(mats.screen_glow, g.screen);
  write_emissive(mats.amber_glow, g.amber);
  write_emissive(mats.teal_glow, g.teal);
}

}  // namespace korvan::app
