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

// What the presented-frame publisher has passed on so far.
struct PresentedSeen {
  uint64_t frames = 0;
  double time = 0;
};

// Sends one FramePresented for each frame the renderer has presented since the last run. The
// renderer has one frame in flight and is asked once per update, so that is one frame at most;
// should it be more, they share the time since the last one evenly.
void publish_presented_frames(ecs::Res<RenderContext> ctx, ecs::EventWriter<FramePresented> out,
                              ecs::Local<PresentedSeen> seen);

// Inserts RenderContext, the Input resource and the FramePresented event, and adds the sync system
// and the presented-frame publisher in a "Render" set of PostUpdate, after the engine's propagation.
void add_render_plugin(ecs::App& app, Renderer& renderer);

// Hands the frame loop to the window: events into Input, one app update per iteration
// with the wall-clock frame time, then a frame drawn if the one before it is on the screen.
// While it is not, the loop waits for it a few milliseconds at a time and goes on updating,
// so game time keeps pace with the wall clock between two drawn frames. Ends when the window
// is closed (exit code 0) or the app requests exit (its code).
void set_window_runner(ecs::App& app, window::Window& window, Renderer& renderer);

}  // namespace korvan::render
