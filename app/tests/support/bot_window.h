// The game in a real window under a private Xvfb, started as self-play so that nothing is saved into
// the player's folder, with its files in a temporary folder of its own. Check `error` before use.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/game_window.h"
#include "shell/schedules.h"
#include "window/testing/xvfb.h"

namespace korvan::app::testing {

struct BotWindow {
  korvan::testing::Xvfb x;
  std::filesystem::path dir;
  ecs::App app;
  GameWindow game;
  std::string error;

  // `name` names the temporary folder; `before_window` may add start-up steps and systems first.
  template <class F>
  BotWindow(std::string_view name, F&& before_window) {
    if (!x.ok()) {
      error = x.error();
      return;
    }
    dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Mode mode;
    mode.bot = true;
    mode.bot_save_path = dir / "savegame.bot.json";
    mode.shot_dir = dir / "shots";
    build_app(app, mode, real_sources());
    before_window(app);
    game = open_game_window(app, &error);
  }
  explicit BotWindow(std::string_view name) : BotWindow(name, [](ecs::App&) {}) {}
  bool ok() const { return game.window != nullptr; }
};

}  // namespace korvan::app::testing
