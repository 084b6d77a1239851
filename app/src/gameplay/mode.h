// How this run was started: the player's save file, the self-play switch and its scenario.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace korvan::app {

enum class BotScenario : std::uint8_t { Full, Migrate, MigrateV2, Automation, Research, Transport };

// The variant's own name, as printed in the banner and the self-play reports.
std::string_view scenario_name(BotScenario s);

// Read once at start-up, never changed afterwards.
struct Mode {
  std::filesystem::path save_path;      // F5, F9, autosave and the start-up load
  std::filesystem::path bot_save_path;  // always <working directory>/savegame.bot.json
  std::filesystem::path shot_dir;       // screenshots and self-play reports
  bool bot = false;
  BotScenario scenario = BotScenario::Full;  // read even when self-play is off
};

}  // namespace korvan::app
