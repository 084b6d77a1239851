#include "actors/building_sync.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "actors/building_builder.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr float kSink = 0.07f;  // the model's floor sits this far below the ground, hiding the seam

const BuildingState* first_with_id(const std::vector<BuildingState>& buildings, const std::string& id) {
  for (const BuildingState& b : buildings)
    if (b.id == id) return &b;
  return nullptr;
}

void spawn_model(ecs::Commands& commands, const GameState& state, const BuildingState& b, const Meshes3d& meshes,
                 const Mats& mats) {
  BuildingVisual visual = building_visual_for(state, b);
  ecs::Transform root{{b.x, visual.base_y, b.z}, glm::angleAxis(b.yaw, glm::vec3(0, 1, 0)), glm::vec3(1.0f)};
  commands.spawn(std::move(visual), root, ecs::Visibility::Inherited, ecs::Name{fmt::format("Building:{}", b.id)})
      .with_children([&](ecs::ChildSpawner& children) { spawn_building_model(children, b, meshes, mats); });
}

}  // namespace

bool shows(const BuildingVisual& visual, const BuildingState& building) {
  // The cheap tests first: in a factory most pairs already differ in place.
  return std::fabs(building.x - visual.x) < kSamePlace && std::fabs(building.z - visual.z) < kSamePlace &&
         visual.kind == static_cast<u8>(building.kind) && visual.id == building.id;
}

BuildingVisual building_visual_for(const GameState& state, const BuildingState& b) {
  BuildingVisual v;
  v.id = b.id;
  v.x = b.x;
  v.z = b.z;
  v.yaw = b.yaw;
  v.base_y = ground_height(state, b.x, b.z) - kSink;
  v.age = 0;
  v.smoke_timer = 0.6f;
  v.spark_timer = 0.3f;
  v.phase = std::fmod(std::fabs(1.7f * b.x + 2.3f * b.z), 6.28f);
  v.pulse = 0;
  v.kind = static_cast<u8>(b.kind);
  return v;
}

void sync_buildings(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                    ecs::Res<WorldReset> reset, ecs::Local<u32> seen_generation,
                    ecs::Local<std::vector<const BuildingVisual*>> scratch,
                    ecs::Query<ecs::Entity, const BuildingVisual> visuals) {
  const GameState& state = game->state;
  if (reset->generation != *seen_generation) {
    *seen_generation = reset->generation;
    visuals.each([&](ecs::Entity e, const BuildingVisual&) { commands.entity(e).despawn(); });
    return;
  }

  std::vector<const BuildingVisual*>& shown = *scratch;
  shown.clear();
  visuals.each([&](ecs::Entity e, const BuildingVisual& v) {
    shown.push_back(&v);
    const BuildingState* b = first_with_id(state.buildings, v.id);
    if (!b || !shows(v, *b)) commands.entity(e).despawn();
  });

  // Removals wait for the command flush, so the list still holds the visuals just queued for removal;
  // they failed this same test, so their buildings get new models in this run.
  for (const BuildingState& b : state.buildings) {
    const bool has_model =
        std::any_of(shown.begin(), shown.end(), [&](const BuildingVisual* v) { return shows(*v, b); });
    if (!has_model) spawn_model(commands, state, b, *meshes, *mats);
  }
}

}  // namespace korvan::app
