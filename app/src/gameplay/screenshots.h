// Window captures queued by the self-play driver, one handed to the renderer per frame, and the frame
// rate measured for the HUD and the self-play reports: of the frames that reached the screen, not of the
// updates, which run on between two drawn frames while the renderer is behind.
#pragma once

#include <functional>
#include <string>

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "render/ecs_components.h"

namespace korvan::app {

// Asks for a capture of the window to a file; false when refused (one is already pending).
using CaptureFn = std::function<bool(const std::string& path)>;

// Hands the oldest queued path to `capture`, creating its directory first. A refused path stays first
// in the queue for the next frame. Returns whether a capture was requested.
bool request_next_screenshot(ScreenshotQueue& queue, const CaptureFn& capture);

// With no window (a headless run) the queue simply waits.
void process_screenshots(ecs::World& world);

// One frame shown dt seconds after the one before it.
void add_frame(FrameStats& stats, float dt);
// Every frame presented since the last update, with the time since the frame before it. Without a
// window nothing is presented and the statistics stay at zero.
void update_frame_stats(ecs::EventReader<render::FramePresented> presented, ecs::ResMut<FrameStats> stats);

}  // namespace korvan::app
