// A model as data: one row per part, in spawn order, and the builder that turns rows into child
// entities. Every part takes a copy of a shared mesh and material handle, so models of one kind share all
// their assets and a recoloured material shows on all of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/building_markers.h"
#include "actors/rover_markers.h"
#include "ecs/ecs.h"
#include "engine/model/ids.h"
#include "world/assets.h"

namespace korvan::app {

using MeshSlot = render::MeshHandle Meshes3d::*;

// A named material of Mats, or the item display material of one resource.
class MatSlot {
 public:
  MatSlot() = default;
  MatSlot(render::MaterialHandle Mats::*named) : named_(named) {}  // NOLINT: rows name materials bare
  explicit MatSlot(ResourceId item) : item_(static_cast<int>(item)) {}
  const render::MaterialHandle* find(const Mats& mats) const;

 private:
  render::MaterialHandle Mats::*named_ = nullptr;
  int item_ = -1;
};

enum class Axis : std::uint8_t { X, Y, Z };

// One right-handed turn about one axis of the parent frame; a zero angle leaves the part unrotated.
struct Turn {
  Axis axis = Axis::Y;
  float angle = 0;
  glm::quat rotation() const;
};

// The marker a part carries. A building marker's id is left empty here: the builder fills it in.
using PartMarker = std::variant<std::monostate, MachinePart, MachineSlot, IngotSlot, StorageSlot, VehicleWheel,
                                VehicleLens, VehicleCargoBox>;

struct PartRow {
  MeshSlot mesh = nullptr;  // none: a pivot, which only groups its children
  MatSlot material;
  glm::vec3 at{0.0f};
  Turn turn;
  glm::vec3 scale{1.0f};
  bool hidden = false;  // starts hidden rather than following its parent
  PartMarker marker;
  const char* name = nullptr;     // entity name, for the few parts looked up by name
  std::vector<PartRow> children;  // parts placed in this part's frame: a pivot's, or a wheel's hub

  ecs::Transform transform() const { return ecs::Transform{at, turn.rotation(), scale}; }
};

struct PartAssets {
  const Meshes3d& meshes;
  const Mats& mats;
  const std::string& building;  // copied into every marker; empty for models of no building
};

// Spawns the rows under the spawner's parent, in order; a pivot's children follow it at once.
void spawn_parts(ecs::ChildSpawner& spawner, std::span<const PartRow> rows, const PartAssets& assets);

}  // namespace korvan::app
