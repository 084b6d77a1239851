// The start-up load's real sources: the core's new world and demo states, the save module, the disk.
#include <system_error>

#include "engine/new_game.h"
#include "startup_load.h"

namespace korvan::app {
namespace {

// The save module is landing separately; until it does, a save file at the path cannot be read and the
// load reports that, which the start-up load treats like any other failed load.
LoadResult load_save_file(const std::filesystem::path& path) {
  return std::string("Не удалось прочитать сохранение «" + path.native() + "»: загрузка ещё недоступна");
}

// The core's demo states are landing separately; until they do, no scenario starts from one.
std::optional<GameState> demo_state(BotScenario, u32) { return std::nullopt; }

std::optional<std::string> create_dirs(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return ec.message();
  return std::nullopt;
}

}  // namespace

StartSources real_sources() {
  StartSources s;
  s.new_game = [](u32 seed) { return new_game(seed); };
  s.demo = demo_state;
  s.probe = probe_path;
  s.load = load_save_file;
  s.move_aside = move_damaged_save;
  s.create_dirs = create_dirs;
  return s;
}

}  // namespace korvan::app
