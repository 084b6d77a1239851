// What a building is doing, as its model shows it: the tests the glows, the effects, the lights and the
// moving parts share. All are strict: a generator with exactly 0.01 kJ left and no flow is idle.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/model/inventory.h"
#include "engine/model/state.h"

namespace korvan::app {

// A generator burning, delivering or moving charge.
inline bool generator_active(const BuildingState& b) {
  return b.burn_kj > 0.01f || std::fabs(b.output_kw) > 0.05f || std::fabs(b.battery_kw) > 0.03f;
}

// A smelter with a recipe and power.
inline bool smelter_working(const BuildingState& b) { return b.active_recipe.has_value() && b.power_fraction > 0.02f; }

// An assembler with a recipe and power.
inline bool assembler_working(const BuildingState& b) {
  return b.assembly_recipe.has_value() && b.power_fraction > 0.02f;
}

// Power that arrives, but not all of it.
inline bool starved(const BuildingState& b) { return b.power_fraction > 0.0f && b.power_fraction < 0.999f; }

// An auto-miner with power, a cycle under way and room in its tray: it throws dust and lights up.
inline bool miner_drilling(const BuildingState& b) {
  return b.power_fraction > 0.02f && b.progress > 0.0f && inventory_total(b.output) <= 7;
}

// A storage counts as full from 96 items on.
inline bool storage_full(const BuildingState& b) { return inventory_total(b.output) >= 96; }

// A lab in the grid with power while a technology is being researched.
inline bool lab_researching(const BuildingState& b, bool research_current) {
  return b.connected && research_current && b.power_fraction > 0.02f;
}

// A cosmodrome whose launch is being prepared, with power.
inline bool launch_preparing(const BuildingState& b) {
  return b.launch_started && b.progress < 1.0f && b.power_fraction > 0.02f;
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// fmod(|1.7·x + 2.3·z|, 6.28): keeps neighbouring buildings out of step.
inline float building_phase(float x, float z) { return std::fmod(std::fabs(1.7f * x + 2.3f * z), 6.28f); }

// The first building with this id, in state order, or null. Parts of one model follow each other in the
// queries, so the last answer is kept: asking again for the same id costs one comparison.
class BuildingLookup {
 public:
  explicit BuildingLookup(const std::vector<BuildingState>& buildings) : buildings_(&buildings) {}
  const BuildingState* find(const std::string& id) {
    if (last_id_ && *last_id_ == id) return last_;
    last_ = nullptr;
    for (const BuildingState& b : *buildings_)
      if (b.id == id) {
        last_ = &b;
        break;
      }
    last_id_ = &id;
    return last_;
  }

 private:
  const std::vector<BuildingState>* buildings_;
  const std::string* last_id_ = nullptr;
  const BuildingState* last_ = nullptr;
};

}  // namespace korvan::app
