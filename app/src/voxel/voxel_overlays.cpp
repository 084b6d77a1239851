#include "voxel/voxel_overlays.h"

#include <array>
#include <cmath>
#include <string>

#include "render/ecs_components.h"
#include "voxel/voxel_aim.h"

namespace korvan::app {
namespace {

// Each bar's place as signs of h, and the axis it runs along.
struct EdgeBar {
  glm::vec3 at;
  int axis;
};
constexpr std::array<EdgeBar, 12> kEdgeBars = {{
    {{0, -1, -1}, 0},
    {{0, -1, 1}, 0},
    {{0, 1, -1}, 0},
    {{0, 1, 1}, 0},
    {{-1, 0, -1}, 1},
    {{-1, 0, 1}, 1},
    {{1, 0, -1}, 1},
    {{1, 0, 1}, 1},
    {{-1, -1, 0}, 2},
    {{-1, 1, 0}, 2},
    {{1, -1, 0}, 2},
    {{1, 1, 0}, 2},
}};

ecs::Entity spawn_overlay(ecs::Commands& commands, const std::string& name, const render::MeshHandle& cube,
                          const render::MaterialHandle& shell, float shell_size, const render::MaterialHandle& edge,
                          float h, float thickness) {
  const ecs::Entity root = commands.spawn(ecs::Transform{}, ecs::Visibility::Hidden, ecs::Name{name}).id();
  commands
      .spawn(render::Mesh3d{cube}, render::MeshMaterial3d{shell}, ecs::Transform{}.with_scale(glm::vec3(shell_size)),
             ecs::Visibility::Inherited)
      .set_parent(root);
  // The bars meet at the corners.
  spawn_edge_frame(commands, root, cube, edge, h, thickness, 2.0f * h);
  return root;
}

}  // namespace

void spawn_edge_frame(ecs::Commands& commands, ecs::Entity parent, const render::MeshHandle& mesh,
                      const render::MaterialHandle& material, float h, float thickness, float length) {
  for (const EdgeBar& bar : kEdgeBars) {
    glm::vec3 scale(thickness);
    scale[bar.axis] = length;
    commands
        .spawn(render::Mesh3d{mesh}, render::MeshMaterial3d{material}, ecs::Transform{bar.at * h}.with_scale(scale),
               ecs::Visibility::Inherited)
        .set_parent(parent);
  }
}

void setup_voxel_overlays(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats) {
  const ecs::Entity aim = spawn_overlay(commands, "AimHighlight", meshes->cube, mats->haze_cyan, kAimShell,
                                        mats->lamp_cyan, kAimEdgeHalf, kAimEdgeThickness);
  commands.entity(aim).insert(AimHighlight{});
  const ecs::Entity ghost = spawn_overlay(commands, "BlockGhostVisual", meshes->cube, mats->block_ghost, kGhostShell,
                                          mats->block_ghost_edge, kGhostEdgeHalf, kGhostEdgeThickness);
  commands.entity(ghost).insert(BlockGhostVisual{});
}

void update_aim_visuals(ecs::Res<ecs::Time> time, ecs::Res<AimState> aim,
                        ecs::Query<ecs::Transform, ecs::Visibility, ecs::With<AimHighlight>> highlights) {
  const bool show = aim->in_reach && aim->block != kAllowed;
  const float pulse = 1.0f + 0.02f * std::sin(5.0f * static_cast<float>(time->elapsed));
  highlights.each([&](ecs::Transform& t, ecs::Visibility& v) {
    show_if(v, show);
    if (!show) return;
    t.translation = voxel_centre(aim->x, aim->y, aim->z);
    t.scale = glm::vec3(pulse);
  });
}

}  // namespace korvan::app
