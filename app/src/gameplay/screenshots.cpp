/*
 * Moves queued capture paths to the renderer one per call and turns the intervals between
 * presented frames into rate figures. A path leaves the pending list for the requested list only
 * when its capture was accepted. Frames gather in a window of at least a quarter second; when it
 * closes, the rates are updated and the window starts again.
 */
#include "gameplay/screenshots.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "render/ecs_components.h"
#include "render/renderer.h"

namespace korvan::app {

bool request_next_screenshot(ScreenshotQueue& queue, const CaptureFn& capture) {
  if (queue.pending.empty()) return false;
  const std::string path = queue.pending.front();
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;  // a directory that cannot be made shows up as a missing file later
    std::filesystem::create_directories(parent, ec);
  }
  if (!capture(path)) return false;
  spdlog::info("[screenshot] запрошен снимок: {}", path);
  queue.requested.push_back(path);
  queue.pending.erase(queue.pending.begin());
  return true;
}

void process_screenshots(ecs::World& world) {
  ScreenshotQueue* queue = world.resource<ScreenshotQueue>();
  const render::RenderContext* ctx = world.resource<render::RenderContext>();
  if (!queue || queue->pending.empty() || !ctx || !ctx->renderer) return;
  render::Renderer& r = *ctx->renderer;
  request_next_screenshot(*queue, [&r](const std::string& p) { return r.request_screenshot(p); });
}

void add_frame(FrameStats& s, float dt) {
  // A longer stall counts as 0.25 s, which by itself closes the window.
  dt = std::clamp(dt > 0.0f ? dt : 0.0f, 0.0f, 0.25f);  // NaN lands on 0
  ++s.window_frames;
  s.window_time += dt;
  ++s.total_frames;
  s.elapsed += dt;
  if (!(s.window_time >= 0.25f)) return;
  const float r = static_cast<float>(s.window_frames) / std::max(s.window_time, 0.0001f);
  s.last_fps = r;
  // The first rate is taken as it is, later ones are blended: 15 frames in 0.25 s give r = 60, and
  // with fps at 50 the result is 27 + 27.5 = 54.5.
  s.fps = s.fps <= 0.0f ? r : 0.45f * r + 0.55f * s.fps;
  s.frame_ms = s.window_time / static_cast<float>(s.window_frames) * 1000.0f;
  // Rates from the first second stay out of the extremes; a minimum of 0 means none is recorded
  // yet.
  if (s.elapsed > 1.0f) {
    if (s.min_fps <= 0.0f || r < s.min_fps) s.min_fps = r;
    if (r > s.max_fps) s.max_fps = r;
  }
  s.window_frames = 0;
  s.window_time = 0;
}

void update_frame_stats(ecs::EventReader<render::FramePresented> presented, ecs::ResMut<FrameStats> stats) {
  for (const render::FramePresented& f : presented.read()) add_frame(*stats, f.interval);
}

}  // namespace korvan::app
