// The first start-up step: which state the run begins with (a new world, a self-play demo state or the
// player's save), what the player is told, keeping a save that failed to load out of autosave's way, and
// clearing what interrupted saves left beside the save file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"

namespace korvan::app {

// The seed of every new world and demo state the shell makes.
inline constexpr u32 kDefaultSeed = 20261221;

// Why a save did not load: the save module's one-sentence message, and whether the save was
// written by a newer version of the game (it is then set aside as such, not as damaged).
struct LoadFailure {
  LoadFailure(std::string m, bool newer = false) : message(std::move(m)), newer_version(newer) {}
  std::string message;
  bool newer_version = false;
};

// A loaded state, or why not.
using LoadResult = std::variant<GameState, LoadFailure>;

// Why a save is moved out of autosave's way; it also names the moved file.
enum class SetAside { damaged, newer_version };  // "<name>.damaged-N", "<name>.newer-N"

// What sits at the save path. Only "nothing there" lets a new game stand without a load attempt: a
// path that cannot be examined is tried, so that its failure is reported instead of being overwritten.
enum class PathProbe { Absent, Present, Unreadable };

struct MovedAside {
  std::optional<std::filesystem::path> moved_to;  // empty when the file could not be moved
  std::string error;                              // why not, when it could not
};

// Everything the start-up load touches outside the state, so that tests can stand in for it.
struct StartSources {
  std::function<GameState(u32 seed)> new_game;
  // The demo state of a self-play scenario that starts from one; nullopt for the others.
  std::function<std::optional<GameState>(BotScenario, u32 seed)> demo;
  std::function<PathProbe(const std::filesystem::path&)> probe;
  std::function<LoadResult(const std::filesystem::path&)> load;
  std::function<MovedAside(const std::filesystem::path&, SetAside)> move_aside;
  // Creates a directory with its parents; the system's error text on failure.
  std::function<std::optional<std::string>(const std::filesystem::path&)> create_dirs;
  // Removes the temporary files that interrupted saves to the path left behind; the files removed.
  std::function<std::vector<std::filesystem::path>(const std::filesystem::path&)> remove_leftovers;
};

// The sources of a real run: the core, the save module and the file system.
StartSources real_sources();

struct LogLine {
  bool warning = false;
  std::string text;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

struct StartupOutcome {
  GameState state;
  StartupLoad load;
  LastLoaded last_loaded;
  std::optional<ToastEvent> toast;
  std::vector<LogLine> log;
  bool hold_autosave = false;  // a failed save is still at the save path
};

// The whole decision, with no engine involved.
StartupOutcome plan_initial_state(const Mode& mode, const StartSources& sources);

// The first Startup step: runs the plan, logs it, sends its toast and inserts Game.
ecs::SystemConfig load_initial_state(StartSources sources);

// File-system pieces of the real sources.
PathProbe probe_path(const std::filesystem::path& path);
// Renames the file to "<name>.damaged-N" (or "<name>.newer-N") beside it, N = 1, 2, ... the first
// name not taken. Never replaces an existing file. A directory is left where it is.
MovedAside move_save_aside(const std::filesystem::path& path, SetAside why);
MovedAside move_damaged_save(const std::filesystem::path& path);

}  // namespace korvan::app
