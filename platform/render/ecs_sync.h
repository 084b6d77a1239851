#pragma once
// The thin layer between the ECS and the renderer. Once per frame, after the engine has
// propagated transforms and visibility, every drawable entity, light and the camera is
// written into the renderer's Scene (which only forwards real changes to Filament), and
// the entries of despawned entities are released.
#include <cstdint>
#include <unordered_map>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "window/input.h"
#include "window/window.h"

namespace korvan::render {

inline Key entity_key(ecs::Entity e) { return (uint64_t(e.generation) << 32) | e.index; }

struct SyncState {
    std::unordered_map<Key, uint64_t> seen;  // key → last frame it was synced
    uint64_t frame = 0;
    float4 clear{-1, -1, -1, -1};
    uint8_t msaa = 0;
};

// Writes the world into the renderer found in the RenderContext resource (none: no-op).
void sync_scene(ecs::World& world, SyncState& state);
// The same, as a system.
void sync_scene_system(ecs::World& world, ecs::Local<SyncState> state);

// Inserts RenderContext, the Input resource, and the sync system in a "Render" set of
// PostUpdate, after the engine's propagation.
void add_render_plugin(ecs::App& app, Renderer& renderer);

// Hands the frame loop to the window: events into Input, one app update per iteration
// with the wall-clock frame time, then a frame drawn. Ends when the window is closed
// (exit code 0) or the app requests exit (its code).
void set_window_runner(ecs::App& app, window::Window& window, Renderer& renderer);

}  // namespace korvan::render
