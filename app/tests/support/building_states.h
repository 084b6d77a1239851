// A bare game building for the visuals' tests: id, kind, place and turn, everything else at rest.
#pragma once

#include <string>

#include "engine/model/state.h"

namespace korvan::app::testing {

inline BuildingState building_state(const std::string& id, BuildingType kind, float x, float z, float yaw = 0) {
  BuildingState b;
  b.id = id;
  b.kind = kind;
  b.x = x;
  b.z = z;
  b.yaw = yaw;
  return b;
}

}  // namespace korvan::app::testing
