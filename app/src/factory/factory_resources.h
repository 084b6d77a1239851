// The factory's resource that start-up inserts before the conveyor ghost's systems exist: where the next
// conveyor tile would go. The ghost owns what the fields mean; start-up only gives them their first values.
#pragma once

#include "engine/model/ids.h"

namespace korvan::app {

// Where the next conveyor tile would go; written every frame, laid by the next frame's Place.
struct ConveyorGhost {
  i32 x = 0, z = 0;
  u8 reason = kAllowed;
  Dir dir = Dir::north;
  bool active = false;
  bool valid = false;
};

}  // namespace korvan::app
