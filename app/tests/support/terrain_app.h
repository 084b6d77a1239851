// A bare app running only the terrain's chunk sync over a renderer without a GPU, with a look at the
// chunk entities and which of their meshes changed.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "voxel/chunk_sync.h"
#include "world/world_assets.h"

namespace korvan::app::testing {

struct ChunkEntity {
  ecs::Entity entity;
  std::string name;
  render::MeshHandle mesh;
  std::uint64_t version = 0;
};
using ChunkSnapshot = std::map<ChunkCoord, ChunkEntity>;

// The chunk entities of a world, by coordinates.
inline ChunkSnapshot chunk_entities(ecs::World& w) {
  ChunkSnapshot out;
  ecs::Query<ecs::Entity, const VoxelChunk, const render::Mesh3d, const ecs::Name>(w, 0).each(
      [&](ecs::Entity e, const VoxelChunk& c, const render::Mesh3d& m, const ecs::Name& n) {
        out[{c.cx, c.cz}] = {e, n.value, m.mesh, m.mesh ? m.mesh->version() : 0};
      });
  return out;
}

// How many chunks of `before` have had their mesh replaced since.
inline std::size_t replaced_since(const ChunkSnapshot& before) {
  std::size_t n = 0;
  for (const auto& [at, c] : before)
    if (c.mesh && c.mesh->version() != c.version) ++n;
  return n;
}

// The time an in-frame rebuild of `chunks` chunks logged for itself, if it logged its line.
inline std::optional<float> logged_rebuild_ms(const std::string& log, std::size_t chunks) {
  const std::string line = "[voxel] пересобрано чанков: " + std::to_string(chunks) + " за ";
  const std::size_t at = log.find(line);
  if (at == std::string::npos) return std::nullopt;
  return std::stof(log.substr(at + line.size()));
}

// A rebuild of a few chunks logs nothing, unless it took over 25 ms (as it may in a sanitized build).
inline void expect_quiet_unless_slow(const std::string& log, std::size_t chunks) {
  if (const std::optional<float> ms = logged_rebuild_ms(log, chunks)) {
    EXPECT_GT(*ms, 25.0f) << log;
    EXPECT_EQ(log.find("[voxel]"), log.find("[voxel] пересобрано")) << "no other line: " << log;
  } else {
    EXPECT_EQ(log.find("[voxel]"), std::string::npos) << log;
  }
}

struct TerrainApp {
  std::unique_ptr<render::Renderer> renderer;  // declared first: outlives every handle in the app
  ecs::App app;

  explicit TerrainApp(GameState state, bool with_renderer = true) {
    if (with_renderer) {
      render::RenderConfig rc;
      rc.noop_backend = true;
      rc.width = 64;
      rc.height = 64;
      renderer = render::Renderer::create(rc);
    }
    app.insert_resource(render::RenderContext{renderer.get()})
        .insert_resource(Game{std::move(state)})
        .insert_resource(VoxelDirty{})
        .insert_resource(WorldReset{});
    app.add_startup(ecs::system<setup_world>());
    app.add_systems(ecs::Stage::Update, "Visuals", ecs::system<sync_voxel_chunks>());
  }

  ecs::World& world() { return app.world(); }
  GameState& state() { return world().resource<Game>()->state; }
  VoxelDirty& dirty() { return *world().resource<VoxelDirty>(); }
  void load() { ++world().resource<WorldReset>()->generation; }
  void frame() { app.update(1.0f / 60); }
  ChunkSnapshot chunks() { return chunk_entities(world()); }
};

}  // namespace korvan::app::testing
