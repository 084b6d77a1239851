/*
 * Chooses a brightness from the building's kind and activity, with a flicker in many states and
 * the delivery pulse in some kinds, and writes it to the light only on a large enough change.
 */
#include "actors/building_lights.h"

#include <algorithm>
#include <cmath>

#include "actors/building_status.h"

namespace korvan::app {

float status_light_target(u8 kind, const BuildingState& b, bool research_current, float p, float t) {
  // Taken from the building's place, so that neighbours of one kind do not flicker together.
  const float phase = building_phase(b.x, b.z);
  const float pf = b.power_fraction;
  switch (static_cast<BuildingType>(kind)) {
    case BuildingType::generator:
      // Swings between 166400 and 260000.
      if (generator_active(b)) return 260000.0f * (0.82f + 0.18f * std::sin(phase + 5.6f * t));
      return 18000.0f + 5000.0f * std::sin(phase + 1.9f * t);
    case BuildingType::smelter:
      if (smelter_working(b))
        return (170000.0f + 90000.0f * std::min(pf, 1.0f)) * (0.82f + 0.18f * std::sin(phase + 6.8f * t));
      return 9000.0f;
    case BuildingType::assembler:
      if (assembler_working(b))
        return (110000.0f + 110000.0f * clamp01(pf)) * (0.8f + 0.2f * std::sin(phase + 6.0f * t));
      if (pf > 0.0f) return 55000.0f;
      // Idle and without power it rests at 7000; a fresh delivery lifts it to 67000, which falls
      // back as the pulse decays.
      return 7000.0f + 60000.0f * p;
    case BuildingType::auto_miner:
      if (miner_drilling(b)) return 160000.0f * (0.8f + 0.2f * std::sin(phase + 5.2f * t)) + 70000.0f * p;
      if (pf > 0.0f) return 70000.0f + 50000.0f * p;
      return 22000.0f + 130000.0f * p;
    case BuildingType::storage:
      if (storage_full(b)) return 45000.0f * (0.7f + 0.3f * std::sin(phase + 3.0f * t)) + 110000.0f * p;
      return 16000.0f * (0.85f + 0.15f * std::sin(phase + 2.0f * t)) + 110000.0f * p;
    case BuildingType::lab:
      if (lab_researching(b, research_current))
        return (95000.0f + 55000.0f * std::min(pf, 1.0f)) * (0.8f + 0.2f * std::sin(phase + 3.0f * t));
      return 14000.0f;
    case BuildingType::cosmodrome:
      if (launch_preparing(b))
        return (150000.0f + 120000.0f * clamp01(b.progress)) * (0.72f + 0.28f * std::sin(phase + 4.5f * t));
      return 38000.0f;
  }
  return 0.0f;  // not a building kind: the light stays dark
}

bool follow_light_target(float& intensity, float target) {
  // From 18000 a target of 18150 changes nothing, while 18250 is taken at once, without easing.
  // The negated test also leaves the light alone when the target is not a number.
  if (!(std::fabs(target - intensity) > kLightStep)) return false;
  intensity = target;
  return true;
}

}  // namespace korvan::app
