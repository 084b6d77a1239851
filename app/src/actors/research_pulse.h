// The labs' and the cosmodrome's shared materials show what research and the launch are doing: a
// full-power lab breathes bright cyan, an under-powered one flickers orange, an idle one stays dim blue;
// the pad's accent glows warm and pulses only while a launch is being prepared. Every lab (and every
// cosmodrome) shares its material, so all glow alike.
#pragma once

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "shared/resources.h"
#include "world/assets.h"

namespace korvan::app {

// Linear emissive colours of lab_globe, lab_trim and pad_light.
struct ResearchGlows {
  glm::vec3 lab_globe{0}, lab_trim{0}, pad_light{0};
};

ResearchGlows research_glows(const GameState& state, float t);

// Update, Visuals set: writes the three colours every frame; a missing material is skipped.
void animate_m4(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats);

}  // namespace korvan::app
