#pragma once
// Local and global transforms and inherited visibility. Entities place themselves relative to their
// parent (Transform); once per frame, after the game's systems and before drawing, the engine works out
// where everything is in the world (GlobalTransform) and whether it is shown (InheritedVisibility).
// Both derived components are added by the engine to any entity that has the source one.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ecs/system.h"
#include "ecs/world.h"

namespace korvan::ecs {

struct Transform {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
  glm::vec3 scale{1.0f};

  static Transform from_xyz(float x, float y, float z) { return Transform{{x, y, z}}; }
  Transform& with_rotation(glm::quat q) {
    rotation = q;
    return *this;
  }
  Transform& with_scale(glm::vec3 s) {
    scale = s;
    return *this;
  }
  // translation * rotation * scale, as a column-major matrix
  glm::mat4 matrix() const;
};

struct GlobalTransform {
  glm::mat4 matrix{1.0f};
  glm::vec3 translation() const { return glm::vec3(matrix[3]); }
  glm::vec3 transform_point(glm::vec3 p) const { return glm::vec3(matrix * glm::vec4(p, 1.0f)); }
};

// Whether an entity is drawn: Inherited follows the parent (a root is then shown), Hidden hides it and
// its inheriting descendants, Visible shows it whatever the parent says.
enum class Visibility : std::uint8_t { Inherited, Hidden, Visible };

struct InheritedVisibility {
  bool visible = true;
};

// Derives GlobalTransform from the hierarchy's transforms. A child without a Transform counts as
// unmoved relative to its parent; a hierarchy whose root has no Transform is left alone.
void propagate_transforms(World& world, Local<std::vector<std::pair<Entity, glm::mat4>>> stack);
// Derives InheritedVisibility from Visibility down the hierarchy; an entity without Visibility passes
// its parent's on.
void propagate_visibility(World& world, Local<std::vector<std::pair<Entity, bool>>> stack);

}  // namespace korvan::ecs
