// A run mode whose save, self-play save and screenshots all go under one folder.
#pragma once

#include <filesystem>

#include "gameplay/mode.h"

namespace korvan::app::testing {

inline Mode mode_in(const std::filesystem::path& dir, bool bot = false) {
  Mode mode;
  mode.save_path = dir / "savegame.json";
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  mode.bot = bot;
  return mode;
}

}  // namespace korvan::app::testing
