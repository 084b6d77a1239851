/*
 * Keeps one model per building kind, hidden at first, and each frame shows the one whose kind
 * matches GhostInfo. The shown model's place, bob and size are recomputed from the clock and the
 * ground, and the shared material is tinted by validity.
 */
#include "actors/building_ghost_visual.h"

#include <cmath>

#include "actors/ghost_models.h"
#include "render/color.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// Lies outside the kind codes 0 to 6, so it matches no root.
constexpr u8 kNoGhost = 255;  // GhostInfo's kind while no building is in hand

}  // namespace

glm::vec4 ghost_color(bool valid, float t) {
  // Opacity swings between 0.38 and 0.54 on a valid spot and between 0.44 and 0.60 on a refused
  // one.
  const float flicker = 0.08f * std::sin(4.2f * t);
  // A refused spot is a little more opaque, so that red reads as clearly as green.
  return valid ? glm::vec4(0.28f, 1.0f, 0.72f, 0.46f + flicker) : glm::vec4(1.0f, 0.22f, 0.16f, 0.52f + flicker);
}

void setup_ghost(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats) {
  for (u8 kind = 0; kind < kBuildingTypeCount; ++kind) {
    commands.spawn(ecs::Name{ghost_name(kind)}, GhostVisual{kind}, ecs::Transform{}, ecs::Visibility::Hidden)
        .with_children([&](ecs::ChildSpawner& children) { spawn_ghost_model(children, *meshes, *mats, kind); });
  }
}

void spawn_ghost_model(ecs::ChildSpawner& children, const Meshes3d& meshes, const Mats& mats, u8 kind) {
  static const std::string kNoBuilding;
  spawn_parts(children, ghost_model(kind), PartAssets{meshes, mats, kNoBuilding});
}

void update_ghost_visual(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<GhostInfo> ghost, ecs::Res<Mats> mats,
                         ecs::Query<const GhostVisual, ecs::Transform, ecs::Visibility> roots) {
  const float t = static_cast<float>(time->elapsed);
  // Stays between 0.04 and 0.16, so the root never dips to the ground height at its point.
  const float bob = 0.1f + 0.06f * std::sin(2.6f * t);
  // Runs between about 1.06 and 1.10, so the ghost stays a little larger than a settled building
  // at scale 1.
  const float s = 1.08f * (1.0f + 0.018f * std::sin(3.1f * t));
  const GhostInfo& g = *ghost;

  roots.each([&](const GhostVisual& v, ecs::Transform& tf, ecs::Visibility& vis) {
    const bool shown = g.kind != kNoGhost && g.kind == v.kind;
    const ecs::Visibility wanted = shown ? ecs::Visibility::Visible : ecs::Visibility::Hidden;
    if (vis != wanted) vis = wanted;
    if (!shown) return;  // a hidden ghost keeps its last place
    tf.translation = {g.x, ground_height(game->state, g.x, g.z) + bob, g.z};
    tf.rotation = glm::angleAxis(g.yaw, glm::vec3(0, 1, 0));
    tf.scale = glm::vec3(s);
  });

  // Skipped while the handle is empty. The tint is written even when no ghost is shown.
  if (const render::MaterialHandle& m = mats->building_ghost) {
    const glm::vec4 c = ghost_color(g.valid, t);
    m->set_base_color(render::srgb(c.r, c.g, c.b, c.a));
  }
}

}  // namespace korvan::app
