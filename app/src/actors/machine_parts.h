// How the moving parts of the building models stand for what their building does: the auto-miner's
// drill head and its beam to the vein, the assembler's press ram and gear, the lab's core and dish, and
// the cosmodrome's rocket. Each gives only the fields it moves; the others keep the builder's values.
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "automation/veins.h"
#include "ecs/ecs.h"
#include "engine/model/state.h"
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

// The beam from the drill head to the miner's vein (none: the beam is hidden and left where it is), in the
// model's frame; `shown` only while it mines.
struct BeamPose {
  bool shown = false;
  std::optional<ecs::Transform> transform;
};
// The auto-miners' veins, as the core assigns them, worked out on the first question of a frame: the claims
// of all miners are derived together, so asking miner by miner would derive them all again each time.
class VeinLookup {
 public:
  explicit VeinLookup(const GameState& state) : state_(&state) {}
  // `miner` is an entry of the state's building list; none for other kinds and for a miner without a vein.
  const ResourceNodeState* vein_of(const BuildingState& miner);

 private:
  const GameState* state_;
  std::optional<std::vector<VeinIndex>> veins_;
};

BeamPose miner_beam(const GameState& state, const BuildingState& miner, const ResourceNodeState* vein);

// The rocket on its pad: it climbs during the first seconds after its launch, then is gone for good.
struct RocketPose {
  bool shown = true;
  float height = 0.24f;  // the pivot's y above the pad's root
};
RocketPose rocket_pose(const BuildingState& cosmodrome, const LaunchFx& launch);

}  // namespace korvan::app
