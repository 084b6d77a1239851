// A migration check as the self-play run makes it, without a window: an old save copied to a fresh
// save path, loaded as start-up loads it, and the game run on for a second before the checks.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bot/migrate_check.h"
#include "engine/new_game.h"
#include "engine/step.h"
#include "save/save.h"
#include "support/temp_dir.h"

namespace korvan::app::testing {

inline std::filesystem::path old_save_fixture(const std::string& name) {
  return std::filesystem::path(KORVAN_OLD_SAVES) / name;
}

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct MigrateRunStand {
  TempDir dir;
  std::filesystem::path save_path = dir.path / "savegame.json";
  StartupLoad startup;
  GameState loaded = new_game(20261221);  // as start-up loaded it; a new game when the load failed
  GameState current;                      // after the game ran on
  float clock = 0;

  // Writes the save text, loads it and runs the game for `seconds` in frames of 50 ms.
  explicit MigrateRunStand(const std::optional<std::string>& save_text, float seconds = 1.0f) {
    if (save_text) std::ofstream(save_path, std::ios::binary) << *save_text;
    startup.attempted = true;
    SaveResult<GameState> r = load_game(save_path);
    startup.loaded = r.ok();
    if (r.ok()) loaded = r.value();
    else startup.error = r.error();
    current = loaded;
    for (; clock + 0.025f < seconds; clock += 0.05f) step(current, 0.05f, FrameInput{});
  }

  MigrateInputs inputs() const { return MigrateInputs{save_path, current, loaded, startup, clock}; }
};

}  // namespace korvan::app::testing
