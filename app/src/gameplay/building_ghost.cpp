#include "gameplay/building_ghost.h"

#include <cmath>

#include "automation/placement.h"

namespace korvan::app {

void update_ghost_info(GhostInfo& ghost, const Selection& selection, const GameState& state) {
  ghost.seed = state.seed;
  if (selection.tool != static_cast<u8>(ToolKind::Building) || selection.kind >= kBuildingTypeCount) {
    // Position and turn stay where they were, so the model does not jump when a tool is taken up again.
    ghost.kind = 255;
    ghost.reason = kAllowed;
    ghost.valid = false;
    return;
  }
  const auto kind = static_cast<BuildingType>(selection.kind);
  const float yaw = state.camera.yaw;
  float x = state.player.x - std::sin(yaw) * kGhostReach;
  float z = state.player.z - std::cos(yaw) * kGhostReach;
  // Generators and smelters stand freely; everything else sits on its tile centre.
  if (selection.kind >= static_cast<u8>(BuildingType::assembler)) {
    x = std::floor(x) + 0.5f;
    z = std::floor(z) + 0.5f;
  }
  const std::optional<PlacementError> refusal = validate_placement(state, kind, x, z);
  ghost.x = x;
  ghost.z = z;
  ghost.yaw = yaw;
  ghost.kind = selection.kind;
  ghost.reason = refusal ? static_cast<u8>(*refusal) : kAllowed;
  ghost.valid = !refusal;
}

void update_ghost(ecs::Res<Selection> selection, ecs::Res<Game> game, ecs::ResMut<GhostInfo> ghost) {
  update_ghost_info(*ghost, *selection, game->state);
}

}  // namespace korvan::app
