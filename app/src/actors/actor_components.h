// Root components of the deposit and building models, and the player model's markers.
// The feedback on core events finds a model by its game id and pokes its timers; the model systems
// own everything else about them.
#pragma once

#include <string>

#include "engine/model/ids.h"

namespace korvan::app {

struct OreVisual {
  std::string id;  // the deposit's id
  float x = 0;
  float base_y = 0;  // ground height at spawn minus 0.07
  float z = 0;
  float hit_timer = 1.0f;  // seconds since ore was last taken, held between 0 and 2
  float phase = 0;
};

// The root of a building's model. id, place, turn, base_y and phase are fixed when the model is made; a
// building that moves or changes kind gets a new model.
struct BuildingVisual {
  std::string id;  // "b{N}"
  float x = 0, z = 0, yaw = 0;
  float base_y = 0;          // ground height at (x, z) minus 0.07: the root's height
  float age = 0;             // seconds since the model appeared; drives its pop-in
  float smoke_timer = 0.6f;  // emission accumulators of the building's effects (s)
  float spark_timer = 0.3f;
  float phase = 0;  // fmod(|1.7·x + 2.3·z|, 6.28): keeps neighbouring buildings out of step
  float pulse = 0;  // 1 right after a belt hands the building an item, decaying to 0
  u8 kind = 0;      // BuildingType code
};

// The player model's root, which follows the player (the rover hides it while the player drives), and
// the marker on the model and its five joints, which the animation poses.
struct PlayerRoot {};
struct PlayerPart {};

}  // namespace korvan::app
