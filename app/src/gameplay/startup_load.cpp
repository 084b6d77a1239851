/*
 * Decides which state a run begins with and applies the decision. plan_initial_state starts from a
 * new world, may replace it with a demo or a save, and collects state, log lines, toast and flags
 * in one StartupOutcome; it reaches the disk and the state makers through StartSources.
 * load_initial_state wraps the plan as a system and hands out the parts of the outcome. When a
 * save fails to load in normal play, move_save_aside renames it; if that fails too, autosave is
 * held until a manual save succeeds.
 */
#include "gameplay/startup_load.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/new_game.h"
#include "shared/resources.h"

namespace korvan::app {
namespace {

std::size_t count_labs(const GameState& s) {
  return static_cast<std::size_t>(std::count_if(s.buildings.begin(), s.buildings.end(),
                                                [](const BuildingState& b) { return b.kind == BuildingType::lab; }));
}

std::size_t count_wild(const GameState& s) {
  return static_cast<std::size_t>(
      std::count_if(s.nodes.begin(), s.nodes.end(), [](const ResourceNodeState& n) { return is_wild(n); }));
}

std::string demo_log(BotScenario scenario, const GameState& s) {
  switch (scenario) {
    case BotScenario::Automation:
      return fmt::format(
          "[demo] automation: create_automation_demo (построек: {}, целей: {}, конвейеров: {}, время: {:.2f})",
          s.buildings.size(), s.completed_objectives.size(), s.conveyors.size(), s.time);
    case BotScenario::Research:
      return fmt::format(
          "[demo] research: create_research_demo (построек: {}, лабораторий: {}, технологий: {}, время: {:.2f})",
          s.buildings.size(), count_labs(s), s.research.completed.size(), s.time);
    case BotScenario::Transport:
      return fmt::format("[demo] transport: create_transport_demo (построек: {}, узлов: {}, wild: {}, время: {:.1f})",
                         s.buildings.size(), s.nodes.size(), count_wild(s), s.time);
    default: return {};
  }
}

std::string os_error(int err) { return std::generic_category().message(err); }

// A new demo scenario needs an entry here, in demo_state and in demo_log: without the first the
// demo is not asked for, without the second the new world stays, without the third its log line is
// empty.
bool starts_from_demo(BotScenario s) {
  return s == BotScenario::Automation || s == BotScenario::Research || s == BotScenario::Transport;
}

// Normal play tries the save unless nothing is there, so an unreadable path is tried as well.
// Self-play ignores the probe: the two migration scenarios load even when it says Absent, and the
// others do not read the player's save at all.
bool should_load(const Mode& mode, PathProbe probe) {
  if (!mode.bot) return probe != PathProbe::Absent;
  return mode.scenario == BotScenario::Migrate || mode.scenario == BotScenario::MigrateV2;
}

}  // namespace

// The steps run in a fixed order: new world, demo, cleanup of leftovers, save, screenshot
// directory. The demo and the load cannot both happen, because their scenarios do not overlap, so
// a demo is never overwritten by a save. A failed load or directory leaves the state made so far
// in place and adds a warning.
StartupOutcome plan_initial_state(const Mode& mode, const StartSources& src) {
  StartupOutcome out;
  out.state = src.new_game(kDefaultSeed);

  if (mode.bot && starts_from_demo(mode.scenario)) {
    if (std::optional<GameState> demo = src.demo(mode.scenario, kDefaultSeed)) {
      out.state = std::move(*demo);
      // A demo counts as a loaded start, although no save was read and last_loaded is not filled.
      out.load.attempted = true;
      out.load.loaded = true;
      out.log.push_back({false, demo_log(mode.scenario, out.state)});
    }
  }

  // Before this run's first save: what killed runs left half-written beside the file it saves to.
  if (src.remove_leftovers) {
    for (const std::filesystem::path& p : src.remove_leftovers(mode.bot ? mode.bot_save_path : mode.save_path))
      out.log.push_back({false, fmt::format("[save] удалён временный файл прерванного сохранения: {}", p.native())});
  }

  const PathProbe probe = src.probe(mode.save_path);
  if (should_load(mode, probe)) {
    out.load.attempted = true;
    LoadResult result = src.load(mode.save_path);
    if (GameState* loaded = std::get_if<GameState>(&result)) {
      out.load.loaded = true;
      out.load.error.reset();
      out.log.push_back(
          {false, fmt::format("[save] загружено сохранение {} (версия state={}, t={:.1f}s, построек: {}, "
                              "правок вокселя: {}, грунт: {})",
                              mode.save_path.native(), loaded->version, loaded->time, loaded->buildings.size(),
                              loaded->voxel_edits.size(), loaded->inventory[ResourceId::soil])});
      // Copied first, then moved: the next line empties *loaded, and the log line above also needs
      // it whole.
      out.last_loaded.state = *loaded;
      out.state = std::move(*loaded);
      out.toast = ToastEvent{"Сохранение загружено — продолжаем экспедицию", ToastKind::Info};
    } else {
      const LoadFailure& failure = std::get<LoadFailure>(result);
      const std::string& e = failure.message;
      out.load.loaded = false;
      out.load.error = e;
      out.log.push_back({true, fmt::format("[save] не удалось загрузить сохранение: {}", e)});
      std::string toast = fmt::format("Не удалось загрузить сохранение: {} — начата новая игра", e);
      // In normal play autosave writes to this path five seconds from now; the unreadable file may
      // still be the player's only copy of their game, so it goes aside first. Self-play never writes
      // the player's save (and the migration checks read the file again), so there it stays put. A path
      // where nothing was found has nothing to keep. A save of a newer version of the game is no
      // damaged save: it is kept aside under a name of its own and called what it is.
      if (!mode.bot && src.probe(mode.save_path) != PathProbe::Absent) {
        const bool newer = failure.newer_version;
        const MovedAside moved = src.move_aside(mode.save_path, newer ? SetAside::newer_version : SetAside::damaged);
        const char* const what = newer ? "сохранение более новой версии игры" : "повреждённое сохранение";
        if (moved.moved_to) {
          out.log.push_back({true, newer ? fmt::format("[save] {} не поддерживается этой версией и перенесено: {} → {}",
                                                       what, mode.save_path.native(), moved.moved_to->native())
                                         : fmt::format("[save] {} перенесено: {} → {}", what, mode.save_path.native(),
                                                       moved.moved_to->native())});
          toast += newer ? fmt::format(
                               ". Сохранение сделано более новой версией игры, эта версия его не "
                               "поддерживает; файл сохранён как «{}»",
                               moved.moved_to->filename().native())
                         : fmt::format(". Файл сохранён как «{}»", moved.moved_to->filename().native());
        } else {
          // The file is still in place, so autosave must keep off that path until save_to succeeds
          // with a player save and clears the hold.
          out.hold_autosave = true;
          out.log.push_back({true, fmt::format("[save] не удалось перенести {} {}: {}; "
                                               "автосохранение не будет писать в этот файл до сохранения вручную",
                                               what, mode.save_path.native(), moved.error)});
          toast += ". Файл не удалось переименовать: автосохранение отключено до сохранения вручную (F5)";
        }
      }
      out.toast = ToastEvent{std::move(toast), ToastKind::Error};
    }
  }

  // An empty directory is the working directory: the files go there (an empty path joined with a
  // file name is the bare name), and it stands already.
  const std::filesystem::path shots = mode.shot_dir.empty() ? std::filesystem::path(".") : mode.shot_dir;
  // A directory that cannot be made only costs a warning; the state chosen above stands.
  if (std::optional<std::string> err = src.create_dirs(shots))
    out.log.push_back({true, fmt::format("[shots] не удалось создать каталог {}: {}", shots.native(), *err)});
  return out;
}

// The sources are moved into the closure, so the system owns them for as long as it exists.
ecs::SystemConfig load_initial_state(StartSources sources) {
  return ecs::system("load_initial_state",
                     [sources = std::move(sources)](ecs::Res<Mode> mode, ecs::ResMut<StartupLoad> startup,
                                                    ecs::ResMut<LastLoaded> last, ecs::ResMut<SaveStatus> saves,
                                                    ecs::EventWriter<ToastEvent> toasts, ecs::Commands commands) {
                       StartupOutcome out = plan_initial_state(*mode, sources);
                       for (const LogLine& line : out.log) {
                         if (line.warning) spdlog::warn("{}", line.text);
                         else spdlog::info("{}", line.text);
                       }
                       *startup = std::move(out.load);
                       *last = std::move(out.last_loaded);
                       // Assigned on every start: true only when the move aside failed, false
                       // otherwise.
                       saves->autosave_held = out.hold_autosave;
                       if (out.toast) toasts.send(std::move(*out.toast));
                       commands.insert_resource(Game{std::move(out.state)});
                     });
}

// stat follows links, so a link to a missing file counts as Absent. Any error but ENOENT, such as
// a denied directory (EACCES), gives Unreadable.
PathProbe probe_path(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return PathProbe::Present;
  return errno == ENOENT ? PathProbe::Absent : PathProbe::Unreadable;
}

MovedAside move_damaged_save(const std::filesystem::path& path) { return move_save_aside(path, SetAside::damaged); }

// The suffix is appended to the whole file name, so the target lies in the same directory and no
// data is copied: with savegame.json and the first number already taken, the result is
// savegame.json.damaged-2.
MovedAside move_save_aside(const std::filesystem::path& path, SetAside why) {
  const char* const suffix = why == SetAside::newer_version ? ".newer-" : ".damaged-";
  struct stat st;
  // lstat looks at a link itself, which is also what the rename moves.
  if (::lstat(path.c_str(), &st) != 0) return {std::nullopt, os_error(errno)};
  if (S_ISDIR(st.st_mode)) return {std::nullopt, "по этому пути находится каталог"};
  std::string last_error;
  for (unsigned n = 1; n <= 10000; ++n) {
    std::filesystem::path target = path;
    target += suffix + std::to_string(n);
    // Never over an existing file: an earlier save set aside may already hold this name.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return {std::move(target), {}};
    // The name is taken, so the next number is tried, up to 10000.
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the no-replace rename: a hard link fails on an existing name just as well.
      if (::link(path.c_str(), target.c_str()) == 0) {
        // Between the two calls the file has both names. If the old one cannot be removed, the new
        // one is taken back, so that a reported failure leaves the save where it was.
        if (::unlink(path.c_str()) == 0) return {std::move(target), {}};
        // Read before the second unlink, which may change errno.
        last_error = os_error(errno);
        ::unlink(target.c_str());
        return {std::nullopt, last_error};
      }
      if (errno == EEXIST) continue;
    }
    // Other errors, such as a missing write permission, do not depend on the number, so the loop
    // ends here. When link was tried, errno is the one link left.
    return {std::nullopt, os_error(errno)};
  }
  return {std::nullopt, "все имена для переноса заняты"};
}

}  // namespace korvan::app
