// The status light of a building model: how bright it should be for what the building is doing.
#pragma once

#include "engine/model/ids.h"
#include "engine/model/state.h"

namespace korvan::app {

// A light is only rewritten when its target has moved further than this from what it shows (lumens).
inline constexpr float kLightStep = 200.0f;

// The target intensity (lumens) of the light of kind `kind` (a BuildingType code) for this building at
// time t; `pulse` is the model's delivery pulse.
float status_light_target(u8 kind, const BuildingState& building, bool research_current, float pulse, float t);

// Moves the light to its target when the target is more than kLightStep away; says whether it wrote.
bool follow_light_target(float& intensity, float target);

}  // namespace korvan::app
