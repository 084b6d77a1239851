// The player's articulated model: a root that follows the player, a small blue-white lamp, and a suited
// figure of 42 mesh parts, 15 on the body and the rest on five joints (head, arms, legs) that the
// animation turns. Built once at start-up and kept across loads. The model faces +Z and stands with its
// feet at its origin.
#pragma once

#include <span>

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "render/material.h"
#include "render/mesh.h"
#include "world/assets.h"

namespace korvan::app {

// How a mesh part is turned in its joint.
enum class PartTurn : unsigned char { None, QuarterX, QuarterZ };

// One mesh part of the model, relative to its joint.
struct ModelPart {
  render::MeshHandle Meshes3d::*mesh;
  render::MaterialHandle Mats::*material;
  glm::vec3 at;
  glm::vec3 scale;
  PartTurn turn = PartTurn::None;
  bool sided = false;  // x follows the joint's side (−1 left, +1 right)
};

struct ModelJoint {
  const char* name;
  glm::vec3 at;  // relative to the model entity
  std::span<const ModelPart> parts;
  float side;  // −1 on the left, +1 on the right, 0 on the centre line
};

// The body's parts, then the joints in spawn order: head, left and right arm, left and right leg.
std::span<const ModelPart> player_body_parts();
std::span<const ModelJoint> player_joints();

// Start-up: the root, its lamp, the model with its body parts, the joints each followed by its parts;
// then PlayerRig with the model and the five joints.
void setup_player(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats);

}  // namespace korvan::app
