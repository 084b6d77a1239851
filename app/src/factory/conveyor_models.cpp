#include "factory/conveyor_models.h"

#include <string>
#include <vector>

#include "actors/model_parts.h"
#include "actors/model_rows.h"
#include "render/ecs_components.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using rows::none;
namespace mesh = rows::mesh;

const std::string kNoBuilding;  // belts and their ghost belong to no building: their parts carry no id

constexpr float kArmTurn = 0.72f;  // an arrowhead arm's turn off the belt axis, towards the tip at +X

// The belt plate between its two side rails, and a roller across each end.
const std::vector<PartRow>& belt_rows() {
  static const std::vector<PartRow> rows_ = {
      {mesh::cube, &Mats::gunmetal, {0, 0, 0}, none, {0.86f, 0.07f, 0.86f}},
      {mesh::cube, &Mats::light_steel, {0, 0.055f, -0.405f}, none, {0.88f, 0.085f, 0.05f}},
      {mesh::cube, &Mats::light_steel, {0, 0.055f, 0.405f}, none, {0.88f, 0.085f, 0.05f}},
      {mesh::cylinder, &Mats::light_steel, {-0.41f, 0.045f, 0}, rows::turn_x(rows::kHalfPi), {0.07f, 0.78f, 0.07f}},
      {mesh::cylinder, &Mats::light_steel, {0.41f, 0.045f, 0}, rows::turn_x(rows::kHalfPi), {0.07f, 0.78f, 0.07f}},
  };
  return rows_;
}

// The two arms of one scrolling chevron, in its pivot's frame; they meet on the axis near x = 0.113.
const std::vector<PartRow>& chevron_arm_rows() {
  static const std::vector<PartRow> rows_ = {
      {mesh::cube, &Mats::lamp_ember, {0, 0, -0.1f}, rows::turn_y(-kArmTurn), {0.3f, 0.028f, 0.07f}},
      {mesh::cube, &Mats::lamp_ember, {0, 0, 0.1f}, rows::turn_y(kArmTurn), {0.3f, 0.028f, 0.07f}},
  };
  return rows_;
}

// A still chevron on the plate, and an arrow on a post whose arms meet near x = 0.6 at its tip, then a
// stud at each corner.
const std::vector<PartRow>& ghost_rows() {
  const MatSlot arrow = &Mats::conveyor_ghost_arrow, edge = &Mats::conveyor_ghost_edge;
  static const std::vector<PartRow> rows_ = {
      {mesh::cube, &Mats::conveyor_ghost, {0, 0, 0}, none, {0.86f, 0.05f, 0.86f}},
      {mesh::cube, arrow, {0, 0.085f, -0.1f}, rows::turn_y(-kArmTurn), {0.3f, 0.028f, 0.07f}},
      {mesh::cube, arrow, {0, 0.085f, 0.1f}, rows::turn_y(kArmTurn), {0.3f, 0.028f, 0.07f}},
      {mesh::cube, arrow, {0, 0.64f, 0}, none, {0.05f, 1.18f, 0.05f}},
      {mesh::cube, arrow, {-0.12f, 1.24f, 0}, none, {0.72f, 0.085f, 0.18f}},
      {mesh::cube, arrow, {0.38f, 1.24f, -0.19f}, rows::turn_y(-kArmTurn), {0.58f, 0.085f, 0.17f}},
      {mesh::cube, arrow, {0.38f, 1.24f, 0.19f}, rows::turn_y(kArmTurn), {0.58f, 0.085f, 0.17f}},
      {mesh::cube, edge, {-0.42f, 0.03f, -0.42f}, none, {0.05f, 0.045f, 0.05f}},
      {mesh::cube, edge, {0.42f, 0.03f, -0.42f}, none, {0.05f, 0.045f, 0.05f}},
      {mesh::cube, edge, {-0.42f, 0.03f, 0.42f}, none, {0.05f, 0.045f, 0.05f}},
      {mesh::cube, edge, {0.42f, 0.03f, 0.42f}, none, {0.05f, 0.045f, 0.05f}},
  };
  return rows_;
}

}  // namespace

glm::vec3 segment_origin(const GameState& state, const ConveyorState& conveyor) {
  const float cx = static_cast<float>(conveyor.tx) + 0.5f, cz = static_cast<float>(conveyor.tz) + 0.5f;
  return {cx, ground_height(state, cx, cz) + kSegmentLift, cz};
}

float dir_yaw(Dir dir) {
  switch (dir) {
    case Dir::north: return rows::kHalfPi;
    case Dir::east: return 0.0f;
    case Dir::south: return -rows::kHalfPi;
    case Dir::west: break;
  }
  return -3.1415927f;
}

void spawn_conveyor_segment(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats,
                            const ConveyorState& conveyor) {
  const PartAssets assets{meshes, mats, kNoBuilding};
  spawn_parts(parts, belt_rows(), assets);
  for (std::uint64_t i = 0; i < 4; ++i) {
    parts.spawn(ecs::Transform::from_xyz(0, kChevronLift, 0), ecs::Visibility::Inherited, BeltChevron{conveyor.id, i})
        .with_children([&](ecs::ChildSpawner& arms) { spawn_parts(arms, chevron_arm_rows(), assets); });
  }
}

void spawn_conveyor_ghost_model(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats) {
  spawn_parts(parts, ghost_rows(), PartAssets{meshes, mats, kNoBuilding});
}

}  // namespace korvan::app
