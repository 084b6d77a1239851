/*
 * Keeps the segment entities in step with the state's conveyor list by comparing the two on each
 * run. Existing segments are looked up first, and those that match mark their conveyor's position
 * in the memory. Conveyors left unmarked then get a new segment, so the lookup has to finish
 * before the spawning starts.
 */
#include "factory/conveyor_sync.h"

#include <fmt/format.h>

#include "actors/turns.h"
#include "render/ecs_components.h"

namespace korvan::app {
namespace {

void spawn_segment(ecs::Commands& commands, const GameState& state, const Meshes3d& meshes, const Mats& mats,
                   const ConveyorState& c) {
  const ecs::Transform root{segment_origin(state, c), turn_y(dir_yaw(c.dir))};
  commands
      .spawn(ecs::Name{fmt::format("Conveyor:{}", c.id)}, ConveyorVisual{c.id, c.tx, c.tz, c.dir}, root,
             ecs::Visibility::Inherited)
      .with_children([&](ecs::ChildSpawner& parts) { spawn_conveyor_segment(parts, meshes, mats, c); });
}

}  // namespace

void sync_conveyors(ecs::Commands commands, ecs::Res<Game> game, ecs::Res<WorldReset> reset, ecs::Res<Mats> mats,
                    ecs::Res<Meshes3d> meshes, ecs::Local<ConveyorSyncMemory> memory,
                    ecs::Query<ecs::Entity, const ConveyorVisual> segments) {
  // After a load every segment goes in this frame; the loaded belts get theirs in the next.
  if (reset->generation != memory->generation) {
    // Stored before the return; otherwise each later run would see a new generation again and keep
    // clearing the segments.
    memory->generation = reset->generation;
    segments.each([&](ecs::Entity e, const ConveyorVisual&) { commands.entity(e).despawn(); });
    return;
  }
  const std::vector<ConveyorState>& conveyors = game->state.conveyors;
  memory->index.rebuild(conveyors);
  // Sized afresh to the current list, because the marks are list positions and mean nothing once
  // the list changes.
  memory->shown.assign(conveyors.size(), false);
  segments.each([&](ecs::Entity e, const ConveyorVisual& v) {
    if (const auto i = segment_conveyor(v, conveyors, memory->index)) {
      memory->shown[*i] = true;
    } else {
      // A conveyor whose direction changed lands here: its old segment goes, its position stays
      // unmarked, and the loop below builds the new one in the same run.
      commands.entity(e).despawn();
    }
  });
  for (std::size_t i = 0; i < conveyors.size(); ++i)
    if (!memory->shown[i]) spawn_segment(commands, game->state, *meshes, *mats, conveyors[i]);
}

}  // namespace korvan::app
