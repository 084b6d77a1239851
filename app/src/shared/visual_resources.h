// Resources of the actor, building and conveyor visuals that start-up inserts before those systems
// exist. The visuals own what the fields mean; start-up only gives them their first values.
#pragma once

#include <cstdint>

#include "engine/ids.h"

namespace korvan::app {

// The orbit camera's rig. Event feedback raises `shake`; the camera lets it decay.
struct CameraRig {
  float shake = 0;
  bool initialised = false;
};

struct PlayerAnim {
  float time = 0;
};

// Set back to all zero after every load in play.
struct VehicleAnim {
  float time = 0;
};

// Where the next conveyor tile would go; written every frame, laid by the next frame's Place.
struct ConveyorGhost {
  i32 x = 0, z = 0;
  u8 reason = kAllowed;
  Dir dir = Dir::north;
  bool active = false;
  bool valid = false;
};

}  // namespace korvan::app
