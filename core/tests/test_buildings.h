// Building records dropped straight into a state, for tests whose subject is not placement.
#pragma once

#include "engine/model/state.h"

namespace korvan::testing {

inline BuildingState& add_building(GameState& s, BuildingType kind, float x, float z) {
  BuildingState b;
  b.id = building_id(s.next_building_id++);
  b.kind = kind;
  b.x = x;
  b.z = z;
  s.buildings.push_back(b);
  return s.buildings.back();
}

}  // namespace korvan::testing
