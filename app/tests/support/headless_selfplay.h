// A self-play run of the real shell without a window: the scenario of the mode from its own start state,
// a stand-in camera writing every queued screenshot as a file of 6000 bytes, at 20 frames per second of
// play until the bot asks to exit.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ecs/ecs.h"
#include "gameplay/startup_load.h"
#include "main/schedules.h"
#include "support/bot_bench.h"

namespace korvan::app::testing {

struct HeadlessSelfPlay {
  TempDir dir;
  Mode mode;
  ecs::App app;
  std::uint64_t frames = 0;

  explicit HeadlessSelfPlay(BotScenario scenario, StartSources sources = real_sources()) {
    mode.save_path = dir.path / "savegame.json";
    mode.bot_save_path = dir.path / "savegame.bot.json";
    mode.shot_dir = dir.path / "shots";
    mode.bot = true;
    mode.scenario = scenario;
    build_app(app, mode, std::move(sources));
    app.add_systems(ecs::Stage::Update, UpdateSet::Hud,
                    ecs::system("stand_in_camera", [](ecs::ResMut<ScreenshotQueue> q) {
                      for (const std::string& p : q->pending) write_bytes(p, 6000);
                      q->requested.insert(q->requested.end(), q->pending.begin(), q->pending.end());
                      q->pending.clear();
                    }));
  }

  // Runs until the bot exits or the frame budget is spent; the exit code, none when it never exited.
  std::optional<int> run(std::uint64_t max_frames) {
    frames = app.run_frames(max_frames, 0.05f);
    return app.exit_code();
  }

  const GameState& state() { return app.world().resource<Game>()->state; }
  const BotState& bot() { return *app.world().resource<BotState>(); }
  std::string report(const std::string& name) const {
    std::ifstream in(mode.shot_dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

}  // namespace korvan::app::testing
