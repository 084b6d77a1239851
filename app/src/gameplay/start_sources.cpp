// The start-up load's real sources: the core's new world and demo states, the save module, the disk.
#include <system_error>

#include "engine/demo.h"
#include "engine/new_game.h"
#include "gameplay/startup_load.h"
#include "save/atomic_write.h"
#include "save/save.h"

namespace korvan::app {
namespace {

// Only the newer_version fault sets the flag; in normal play plan_initial_state has a file with
// any other fault set aside as damaged.
LoadResult load_save_file(const std::filesystem::path& path) {
  SaveResult<GameState> r = load_game(path);
  if (r.ok()) return std::move(r.value());
  return LoadFailure{r.error(), r.fault() == Fault::newer_version};
}

// On nullopt plan_initial_state keeps the new world it has already made.
std::optional<GameState> demo_state(BotScenario scenario, u32 seed) {
  switch (scenario) {
    case BotScenario::Automation: return create_automation_demo(seed);
    case BotScenario::Research: return create_research_demo(seed);
    case BotScenario::Transport: return create_transport_demo(seed);
    default: return std::nullopt;
  }
}

std::optional<std::string> create_dirs(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The return value is false for a directory that already exists too, so the error code alone
  // decides.
  if (ec) return ec.message();
  return std::nullopt;
}

}  // namespace

// Each member has to be filled, because plan_initial_state calls all but remove_leftovers without
// testing them first.
StartSources real_sources() {
  StartSources s;
  s.new_game = [](u32 seed) { return new_game(seed); };
  s.demo = demo_state;
  s.probe = probe_path;
  s.load = load_save_file;
  s.move_aside = move_save_aside;
  s.create_dirs = create_dirs;
  s.remove_leftovers = remove_leftover_temporaries;
  return s;
}

}  // namespace korvan::app
