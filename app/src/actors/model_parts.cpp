/*
 * Turns part rows into child entities. spawn_parts goes through the rows in order, resolves each
 * material and turn, inserts the components with the row's marker, and calls itself for the row's
 * children, so nesting in the data becomes nesting in the scene.
 */
#include "actors/model_parts.h"

#include <type_traits>

#include "render/ecs_components.h"

namespace korvan::app {
namespace {

constexpr glm::vec3 axis_vector(Axis a) {
  switch (a) {
    case Axis::X: return {1, 0, 0};
    case Axis::Z: return {0, 0, 1};
    case Axis::Y: break;
  }
  return {0, 1, 0};
}

ecs::Visibility initial_visibility(const PartRow& row) {
  return row.hidden ? ecs::Visibility::Hidden : ecs::Visibility::Inherited;
}

// The row's marker, a building marker with the building's id filled in, inserted together with `base` as one command.
template <class... Base>
void insert_with_marker(ecs::EntityCommands& e, const PartRow& row, const std::string& building, Base&&... base) {
  std::visit(
      [&](const auto& marker) {
        using M = std::decay_t<decltype(marker)>;
        if constexpr (std::is_same_v<M, std::monostate>) {
          e.insert(std::forward<Base>(base)...);
        } else {
          M filled = marker;
          // Rows are shared and const, so the id goes into a copy; marker types without a building
          // field are inserted unchanged.
          if constexpr (requires { filled.building; }) filled.building = building;
          e.insert(std::forward<Base>(base)..., std::move(filled));
        }
      },
      row.marker);
}

}  // namespace

const render::MaterialHandle* MatSlot::find(const Mats& mats) const {
  // A named material wins over an item. The pointer refers into mats, and is null for an empty
  // slot or an item beyond the list.
  if (named_) return &(mats.*named_);
  if (item_ >= 0 && static_cast<std::size_t>(item_) < mats.items.size()) return &mats.items[item_];
  return nullptr;
}

glm::quat Turn::rotation() const {
  if (angle == 0.0f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(angle, axis_vector(axis));
}

void spawn_parts(ecs::ChildSpawner& spawner, std::span<const PartRow> rows, const PartAssets& assets) {
  for (const PartRow& row : rows) {
    ecs::EntityCommands e = spawner.spawn();
    if (row.mesh) {
      // A mesh row whose slot finds no material still gets a material component, holding a default
      // handle.
      const render::MaterialHandle* material = row.material.find(assets.mats);
      insert_with_marker(e, row, assets.building, render::Mesh3d{assets.meshes.*row.mesh},
                         render::MeshMaterial3d{material ? *material : render::MaterialHandle{}}, row.transform(),
                         initial_visibility(row));
    } else {
      insert_with_marker(e, row, assets.building, row.transform(), initial_visibility(row));
    }
    if (row.name) e.insert(ecs::Name{row.name});
    // The children spawn before the next sibling row, with the same assets and building id.
    if (!row.children.empty())
      e.with_children([&](ecs::ChildSpawner& inner) { spawn_parts(inner, row.children, assets); });
  }
}

}  // namespace korvan::app
