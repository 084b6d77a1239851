// The seven shared status glows of the building models. Each is one material that every model of its kind
// shows, so one working machine lights all machines of that kind. From the first frame on these colours
// are the animation's; the material table's emissive is only their value before it.
#pragma once

#include <glm/glm.hpp>

#include "engine/model/state.h"
#include "world/assets.h"

namespace korvan::app {

// Linear emissive colours.
struct StatusGlows {
  glm::vec3 coil{0}, core{0}, furnace{0}, cyan{0}, screen{0}, amber{0}, teal{0};
};

// The glows at time t. `storage_fed`: some storage's model still shows a belt delivery (its pulse, as the
// previous frame left it, above 0.25).
StatusGlows status_glows(const GameState& state, bool storage_fed, float t);

// Sets a shared material's emissive colour; a missing material is skipped.
void write_emissive(const render::MaterialHandle& material, glm::vec3 linear);

// Writes the seven into their materials.
void write_status_glows(const Mats& mats, const StatusGlows& glows);

}  // namespace korvan::app
