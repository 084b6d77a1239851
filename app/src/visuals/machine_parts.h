// How the moving parts of the building models stand for what their building does: the auto-miner's
// drill head and its beam to the vein, the assembler's press ram and gear, the lab's core and dish, and
// the cosmodrome's rocket. Each gives only the fields it moves; the others keep the builder's values.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ecs/ecs.h"
#include "engine/state.h"
#include "shared/resources.h"

namespace korvan::app {

// The drill head's turn about +Y while the miner works; none when it stands still (it stays where it
// stopped).
std::optional<glm::quat> miner_head_turn(const BuildingState& miner, float t);

// The press ram's place: it strokes down and up once per assembly cycle while the assembler works.
glm::vec3 press_ram_place(const BuildingState& assembler);

// The gear's turn: a spin θ about +Y, then the quarter turn about +X that stands it up.
glm::quat assembler_gear_turn(const BuildingState& assembler, float t);

// The lab's core breathes only at full power; the dish spins at any power while research runs.
float lab_core_scale(const BuildingState& lab, bool research_current, float t);
glm::quat lab_dish_turn(const BuildingState& lab, bool research_current, float t);

// The beam from the drill head to the vein, in the model's frame; `shown` only while it mines.
struct BeamPose {
  bool shown = false;
  std::optional<ecs::Transform> transform;  // none without a vein: the beam is left where it is
};
BeamPose miner_beam(const GameState& state, const BuildingState& miner);

// The rocket on its pad: it climbs during the first seconds after its launch, then is gone for good.
struct RocketPose {
  bool shown = true;
  float height = 0.24f;  // the pivot's y above the pad's root
};
RocketPose rocket_pose(const BuildingState& cosmodrome, const LaunchFx& launch);

}  // namespace korvan::app
