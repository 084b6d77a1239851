// The game in its real window under a private Xvfb, on the play clock (support/play_clock.h): captured
// in the frame at which a given stretch of play has passed (or a moment the test names has come); the PNG
// goes into a temporary folder named after the test and the process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "bot/bot_state.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "render/screenshot.h"
#include "support/play_clock.h"
#include "window/testing/xvfb.h"

namespace korvan::app::testing {

struct WindowCapture {
  std::filesystem::path png;
  render::Image image;
  std::string error = "not captured";  // empty once the PNG is written
  double frame_ms = 0;                 // the renderer's frame time when it ended
};

// Runs the game in `mode` on the play clock and captures the first frame for which `ready(seconds of
// play)` holds: the systems a test adds see that frame's state, and the picture shows it. `error` says
// why when there is none (no display, the PNG not written, nothing drawn, or `give_up_after` seconds of
// play passed first). The mode's save, bot save and screenshot paths are put in the test's temporary
// folder. `prepare` may add systems or resources to the app before its window opens; its systems run
// before the one that asks for the capture. Each update is `step` seconds of play.
inline WindowCapture capture_game_when(const std::string& name, const std::function<bool(double)>& ready,
                                       double give_up_after, Mode mode,
                                       const std::function<void(ecs::App&)>& prepare = {}, float step = kPlayStep) {
  WindowCapture out;
  korvan::testing::Xvfb x;
  if (!x.ok()) {
    out.error = x.error();
    return out;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvan-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  mode.save_path = dir / "savegame.json";
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  out.png = dir / (name + ".png");

  ecs::App app;
  build_app(app, mode, real_sources());
  if (prepare) prepare(app);
  GameWindow game = open_game_window(app, &out.error);
  if (!game.window) return out;
  out.error = "not captured";
  run_on_play_clock(app, game, step);
  render::Renderer* renderer = game.renderer.get();
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::EventWriter<ecs::AppExit> exit) {
                    if (t->elapsed > give_up_after) {
                      exit.send(ecs::AppExit{2});
                      return;
                    }
                    if (!ready(t->elapsed)) return;
                    // The play clock draws this frame, with the capture, before the run ends.
                    const bool requested = renderer->request_capture([&](const render::Image& img) {
                      out.image = img;
                      out.error = render::write_png(out.png.native(), img);
                    });
                    exit.send(ecs::AppExit{requested ? 0 : 2});
                  }));
  const int code = app.run();
  if (code == kNothingDrawn) out.error = "the renderer drew nothing for two minutes";
  else if (code != 0 && out.error.empty()) out.error = "the run did not end cleanly";
  out.frame_ms = renderer->stats().frame_ms();
  return out;
}

// The frame that ends `after_seconds` of play.
inline WindowCapture capture_game(const std::string& name, double after_seconds, Mode mode,
                                  const std::function<void(ecs::App&)>& prepare = {}) {
  return capture_game_when(
      name, [after_seconds](double elapsed) { return elapsed >= after_seconds; }, after_seconds + 60.0, std::move(mode),
      prepare);
}

// Keeps the mode's self-play scenario from playing: the scene stays as its demo (or the test) made it, and
// only the bot's shared bookkeeping runs. For pictures of a demo scene, not of a self-play run.
inline void park_bot(ecs::App& app) { app.world().resource<BotState>()->stage = kBotFinished; }

// A new game in self-play mode, so that nothing is autosaved into the player's folder.
inline Mode self_play_mode() {
  Mode mode;
  mode.bot = true;
  return mode;
}
inline WindowCapture capture_new_game_when(const std::string& name, const std::function<bool(double)>& ready,
                                           double give_up_after, const std::function<void(ecs::App&)>& prepare = {}) {
  return capture_game_when(name, ready, give_up_after, self_play_mode(), prepare);
}
inline WindowCapture capture_new_game(const std::string& name, double after_seconds,
                                      const std::function<void(ecs::App&)>& prepare = {}) {
  return capture_game(name, after_seconds, self_play_mode(), prepare);
}

}  // namespace korvan::app::testing
