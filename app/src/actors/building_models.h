// The seven building models as tables: every part's mesh, material, place, turn, scale and marker, in
// spawn order, and the status light that ends each model. The model's front faces local +Z; its origin
// is the building's centre, 0.07 m below the ground there.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "actors/model_parts.h"
#include "engine/model/ids.h"

namespace korvan::app {

struct StatusLight {
  glm::vec3 at{0.0f};
  glm::vec3 color_srgb{1.0f};
  float range = 0;  // metres
};

struct BuildingModel {
  std::vector<PartRow> parts;  // every part below the root but the light
  StatusLight light;
};

// Every kind has a model; the tables are built once, on first use.
const BuildingModel& building_model(BuildingType kind);

}  // namespace korvan::app
