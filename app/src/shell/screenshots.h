// Window captures queued by the self-play driver, one handed to the renderer per frame, and the frame
// rate measured for the HUD and the self-play reports.
#pragma once

#include <functional>
#include <string>

#include "ecs/ecs.h"
#include "shared/resources.h"

namespace korvan::app {

// Asks for a capture of the window to a file; false when refused (one is already pending).
using CaptureFn = std::function<bool(const std::string& path)>;

// Hands the oldest queued path to `capture`, creating its directory first. A refused path stays first
// in the queue for the next frame. Returns whether a capture was requested.
bool request_next_screenshot(ScreenshotQueue& queue, const CaptureFn& capture);

// With no window (a headless run) the queue simply waits.
void process_screenshots(ecs::World& world);

// One frame of dt seconds.
void add_frame(FrameStats& stats, float dt);
void update_frame_stats(ecs::Res<ecs::Time> time, ecs::ResMut<FrameStats> stats);

}  // namespace korvan::app
