// Resources of the actors (the camera rig, the player model and the rover) that start-up inserts before
// their systems exist. The actors own what the fields mean; start-up only gives them their first values.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "ecs/entity.h"

namespace korvan::app {

// The orbit camera's smoothed state. Event feedback raises `shake`; the camera lets it decay.
struct CameraRig {
  glm::vec3 position{0.0f};  // where the camera is, without the shake
  glm::vec3 pivot{0.0f};     // the eased point it orbits, 0.38 m below the point it looks at
  float shake = 0;
  bool initialised = false;  // set by the camera's first frame, which starts it without easing
};

// The player model's smoothed gait.
struct PlayerAnim {
  float phase = 0;               // gait phase, radians; grows without bound while walking
  float speed = 0;               // eased ground speed, m/s, 0 to 11
  float yaw = 0;                 // eased facing, radians, not wrapped
  float air = 0;                 // 0 on the ground, 1 in the air
  float last_x = 0, last_z = 0;  // the player's position a frame ago
  bool initialised = false;      // the first frame takes facing and position as they are
};

// The six posed entities of the player model, in this order; made once at start-up.
struct PlayerRig {
  ecs::Entity model, head, arm_l, arm_r, leg_l, leg_r;
};

// The rover model's smoothed pose and wheel and dust state; set back to all zero after every load in play.
struct VehicleAnim {
  float wheel_angle = 0;     // radians turned so far; never wrapped
  float pitch = 0;           // about the rover's own +X, radians; positive dips the front
  float roll = 0;            // about the rover's own +Z, radians; positive raises the +X side
  float dust_timer = 0;      // emission credit: each whole unit throws one pair of puffs
  bool initialised = false;  // false until a frame with a rover has taken the ground's angles; false again
                             // in every frame without one
};

}  // namespace korvan::app
