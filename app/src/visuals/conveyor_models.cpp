#include "visuals/conveyor_models.h"

#include <array>

#include "render/ecs_components.h"
#include "visuals/turns.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using MeshSlot = render::MeshHandle Meshes3d::*;
using MatSlot = render::MaterialHandle Mats::*;

constexpr float kArmTurn = 0.72f;  // an arrowhead arm's turn off the belt axis, towards the tip at +X
constexpr float kHalfPi = 1.5707964f;

// One part of a model: mesh, material, place, turn, scale, in the parent's frame.
struct Part {
  MeshSlot mesh;
  MatSlot material;
  glm::vec3 at;
  glm::quat turn;
  glm::vec3 scale;
};

const glm::quat kNone{1, 0, 0, 0};

void spawn(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats, const Part& p) {
  parts.spawn(render::Mesh3d{meshes.*p.mesh}, render::MeshMaterial3d{mats.*p.material},
              ecs::Transform{p.at, p.turn, p.scale}, ecs::Visibility::Inherited);
}

// The belt plate between its two side rails, and a roller across each end.
const std::array<Part, 5>& belt_parts() {
  static const std::array<Part, 5> rows = {{
      {&Meshes3d::cube, &Mats::gunmetal, {0, 0, 0}, kNone, {0.86f, 0.07f, 0.86f}},
      {&Meshes3d::cube, &Mats::light_steel, {0, 0.055f, -0.405f}, kNone, {0.88f, 0.085f, 0.05f}},
      {&Meshes3d::cube, &Mats::light_steel, {0, 0.055f, 0.405f}, kNone, {0.88f, 0.085f, 0.05f}},
      {&Meshes3d::cylinder, &Mats::light_steel, {-0.41f, 0.045f, 0}, turn_x(kHalfPi), {0.07f, 0.78f, 0.07f}},
      {&Meshes3d::cylinder, &Mats::light_steel, {0.41f, 0.045f, 0}, turn_x(kHalfPi), {0.07f, 0.78f, 0.07f}},
  }};
  return rows;
}

// The two arms of one scrolling chevron, in its pivot's frame; they meet on the axis near x = 0.113.
const std::array<Part, 2>& chevron_arms() {
  static const std::array<Part, 2> rows = {{
      {&Meshes3d::cube, &Mats::lamp_ember, {0, 0, -0.1f}, turn_y(-kArmTurn), {0.3f, 0.028f, 0.07f}},
      {&Meshes3d::cube, &Mats::lamp_ember, {0, 0, 0.1f}, turn_y(kArmTurn), {0.3f, 0.028f, 0.07f}},
  }};
  return rows;
}

// A still chevron on the plate, and an arrow on a post whose arms meet near x = 0.6 at its tip, then a
// stud at each corner.
const std::array<Part, 11>& ghost_parts() {
  constexpr MeshSlot cube = &Meshes3d::cube;
  constexpr MatSlot arrow = &Mats::conveyor_ghost_arrow, edge = &Mats::conveyor_ghost_edge;
  static const std::array<Part, 11> rows = {{
      {cube, &Mats::conveyor_ghost, {0, 0, 0}, kNone, {0.86f, 0.05f, 0.86f}},
      {cube, arrow, {0, 0.085f, -0.1f}, turn_y(-kArmTurn), {0.3f, 0.028f, 0.07f}},
      {cube, arrow, {0, 0.085f, 0.1f}, turn_y(kArmTurn), {0.3f, 0.028f, 0.07f}},
      {cube, arrow, {0, 0.64f, 0}, kNone, {0.05f, 1.18f, 0.05f}},
      {cube, arrow, {-0.12f, 1.24f, 0}, kNone, {0.72f, 0.085f, 0.18f}},
      {cube, arrow, {0.38f, 1.24f, -0.19f}, turn_y(-kArmTurn), {0.58f, 0.085f, 0.17f}},
      {cube, arrow, {0.38f, 1.24f, 0.19f}, turn_y(kArmTurn), {0.58f, 0.085f, 0.17f}},
      {cube, edge, {-0.42f, 0.03f, -0.42f}, kNone, {0.05f, 0.045f, 0.05f}},
      {cube, edge, {0.42f, 0.03f, -0.42f}, kNone, {0.05f, 0.045f, 0.05f}},
      {cube, edge, {-0.42f, 0.03f, 0.42f}, kNone, {0.05f, 0.045f, 0.05f}},
      {cube, edge, {0.42f, 0.03f, 0.42f}, kNone, {0.05f, 0.045f, 0.05f}},
  }};
  return rows;
}

}  // namespace

glm::vec3 segment_origin(const GameState& state, const ConveyorState& conveyor) {
  const float cx = static_cast<float>(conveyor.tx) + 0.5f, cz = static_cast<float>(conveyor.tz) + 0.5f;
  return {cx, ground_height(state, cx, cz) + kSegmentLift, cz};
}

float dir_yaw(Dir dir) {
  switch (dir) {
    case Dir::north: return kHalfPi;
    case Dir::east: return 0.0f;
    case Dir::south: return -kHalfPi;
    case Dir::west: break;
  }
  return -3.1415927f;
}

void spawn_conveyor_segment(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats,
                            const ConveyorState& conveyor) {
  for (const Part& p : belt_parts()) spawn(parts, meshes, mats, p);
  for (std::uint64_t i = 0; i < 4; ++i) {
    parts
        .spawn(ecs::Transform::from_xyz(0, kChevronLift, 0), ecs::Visibility::Inherited,
               BeltChevron{conveyor.id, i})
        .with_children([&](ecs::ChildSpawner& arms) {
          for (const Part& p : chevron_arms()) spawn(arms, meshes, mats, p);
        });
  }
}

void spawn_conveyor_ghost_model(ecs::ChildSpawner& parts, const Meshes3d& meshes, const Mats& mats) {
  for (const Part& p : ghost_parts()) spawn(parts, meshes, mats, p);
}

}  // namespace korvan::app
