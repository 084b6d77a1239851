// The window tests' frame loop. The game's own loop (render::set_window_runner) feeds every frame the
// wall time since the last one, and keeps updating while the renderer is still drawing the frame before:
// on a busy machine a test's "one second in" may be a dozen drawn frames or none, a single slow frame
// may age a toast by seconds, and a picture asked for in one update shows whichever later update was
// drawn. Here every update is `step` seconds of play, whatever the machine, so `ecs::Time::elapsed` is
// the play time and the game reaches the same state at the same frame on every run; and a frame with a
// capture pending is drawn before the next update, so the picture shows exactly the update that asked
// for it. The first few frames are all drawn too (shaders compile in them, and the UI spends its first
// frame warming up); later ones are not drawn while the frame before is still in flight, which costs no
// play time.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "ecs/ecs.h"
#include "main/game_window.h"
#include "render/renderer.h"
#include "window/window.h"

namespace korvan::app::testing {

inline constexpr float kPlayStep = 1.0f / 30.0f;       // seconds of play per frame
inline constexpr std::uint64_t kDrawnFirstFrames = 4;  // drawn one for one with their updates
// A frame that must be drawn and is still not after this long ends the run with kNothingDrawn.
inline constexpr std::chrono::seconds kDrawDeadline{120};
inline constexpr int kNothingDrawn = 3;

// Draws the frame just updated; false when the renderer has drawn nothing for kDrawDeadline.
inline bool draw_this_frame(render::Renderer& renderer) {
  const auto deadline = std::chrono::steady_clock::now() + kDrawDeadline;
  while (!renderer.render_frame()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Hands the app's frame loop to the play clock (in place of the one open_game_window installed). The
// run ends when the window closes (0), when a frame sends AppExit (its code, once a capture asked for
// in that frame is drawn) or when a frame cannot be drawn (kNothingDrawn).
inline void run_on_play_clock(ecs::App& app, GameWindow& game, float step = kPlayStep) {
  window::Window& window = *game.window;
  render::Renderer& renderer = *game.renderer;
  app.set_runner([&window, &renderer, step](ecs::App& a) {
    if (!a.world().has_resource<window::Input>()) a.insert_resource(window::Input{});
    while (true) {
      window::Input& input = *a.world().resource<window::Input>();
      if (!window.pump(input)) return 0;
      renderer.resize(static_cast<uint32_t>(window.width()), static_cast<uint32_t>(window.height()));
      a.update(step);
      const std::uint64_t frame = a.world().resource<ecs::Time>()->frame;
      if (renderer.capture_pending() || frame <= kDrawnFirstFrames) {
        if (!draw_this_frame(renderer)) return kNothingDrawn;
      } else if (!a.exit_code()) {
        renderer.render_frame();  // drawn if the renderer is ready; not drawn costs no play time
      }
      if (auto code = a.exit_code()) return *code;
    }
  });
}

}  // namespace korvan::app::testing
