/*
 * Moves each shot's path through four lists in BotState: pending while its delay runs, requested
 * and verifying once it is handed over, failed when it is given up. The two per-frame functions
 * feed each other, since verify_shots sends a bad shot back to the pending list and
 * hand_over_due_shots hands it over again. The query functions read only those lists and the
 * files' sizes. Lookups by name compare the end of a path, while the duplicate checks compare
 * whole paths.
 */
#include "bot/shots.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "bot/bot_log.h"

namespace korvan::app {

namespace {

namespace fs = std::filesystem;

// While the window is minimised, a due shot is looked at again after this delay: with frames of
// 0.05 s, on the second frame.
constexpr float kIconicWait = 0.08f;
constexpr float kVerifiedAfter = 0.9f;
constexpr float kRetakeAfter = 1.1f;
constexpr float kRetakeDelay = 0.4f;

bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

template <class List, class Path>
bool any_ends_with(const List& list, std::string_view name, Path path_of) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return ends_with(path_of(e), name); });
}

// Clears the target so that only a file written after this moment can pass. False when an old file is
// still there afterwards.
bool clear_target(const std::string& path) {
  // The result of remove is ignored because the test below decides. symlink_status looks at the
  // link itself, so a dangling link still counts as something in the way.
  std::error_code ec;
  fs::remove(path, ec);
  return !fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::uintmax_t shot_file_size(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t n = fs::file_size(path, ec);
  // On error file_size returns the largest uintmax_t, which would pass as a good file; 0 makes a
  // missing file fail instead.
  return ec ? 0 : n;
}

bool shot_file_good(const std::string& path) { return shot_file_size(path) > kGoodShotBytes; }

void request_shot(BotState& bot, const fs::path& dir, std::string_view name, float delay) {
  if (shot_requested(bot, name)) return;
  bot.pending_shots.push_back(PendingShot{(dir / fs::path(std::string(name))).string(), delay});
}

bool shot_requested(const BotState& bot, std::string_view name) {
  return any_ends_with(bot.pending_shots, name, [](const PendingShot& p) -> const std::string& { return p.path; }) ||
         any_ends_with(bot.requested_shots, name, [](const std::string& p) -> const std::string& { return p; });
}

bool all_shots_good(const BotState& bot) {
  // The empty test is needed because all_of is true for an empty list, which would report success
  // before a shot was handed over.
  if (bot.requested_shots.empty() || !bot.verifying_shots.empty() || !bot.failed_shots.empty()) return false;
  return std::all_of(bot.requested_shots.begin(), bot.requested_shots.end(), shot_file_good);
}

std::optional<bool> shot_file_check(const std::vector<std::string>& requested, std::string_view name) {
  for (const std::string& p : requested)
    if (ends_with(p, name)) return shot_file_good(p);
  return std::nullopt;
}

std::size_t count_good_shot_files(const std::vector<std::string>& paths) {
  return static_cast<std::size_t>(std::count_if(paths.begin(), paths.end(), shot_file_good));
}

// Looks at the files by directory and name, without asking whether they were requested. An empty
// list of names gives true as long as no shot has failed.
bool named_shots_good(const BotState& bot, const fs::path& dir, const std::vector<std::string_view>& names) {
  return bot.failed_shots.empty() && std::all_of(names.begin(), names.end(), [&](std::string_view name) {
           return shot_file_good((dir / std::string(name)).string());
         });
}

std::vector<ShotCheck> check_expected_shots(const std::vector<std::string_view>& expected,
                                            const std::vector<std::string>& requested) {
  std::vector<ShotCheck> out;
  for (std::string_view name : expected) {
    const std::optional<bool> good = shot_file_check(requested, name);
    // The second field tells whether a requested path matched, the third whether its file is good,
    // so a shot never requested shows false in both.
    out.push_back(ShotCheck{std::string(name), good.has_value(), good.value_or(false)});
  }
  return out;
}

void hand_over_due_shots(BotState& bot, ScreenshotQueue& queue, float dt, bool window_iconic) {
  std::vector<PendingShot> waiting;
  // The list is emptied first and replaced by the waiting shots at the end, so anything appended
  // to pending_shots inside the loop would be lost.
  std::vector<PendingShot> pending = std::exchange(bot.pending_shots, {});
  for (PendingShot& shot : pending) {
    shot.delay -= dt;
    if (shot.delay > 0) {
      waiting.push_back(std::move(shot));
      continue;
    }
    if (window_iconic) {
      shot.delay = kIconicWait;
      waiting.push_back(std::move(shot));
      continue;
    }
    if (!clear_target(shot.path)) {
      // An old file that cannot be removed would pass every check without this run having written it.
      bot_log(bot, fmt::format("НЕ УДАЛОСЬ получить корректный снимок {}", shot.path));
      if (std::find(bot.failed_shots.begin(), bot.failed_shots.end(), shot.path) == bot.failed_shots.end())
        bot.failed_shots.push_back(shot.path);
      continue;
    }
    queue.pending.push_back(shot.path);
    if (std::find(bot.requested_shots.begin(), bot.requested_shots.end(), shot.path) == bot.requested_shots.end())
      bot.requested_shots.push_back(shot.path);
    // A retaken shot is still in the verifying list. Its entry is kept because a new one would
    // start again at zero retries and the limit would never be reached.
    const bool verifying = std::any_of(bot.verifying_shots.begin(), bot.verifying_shots.end(),
                                       [&](const ShotVerify& v) { return v.path == shot.path; });
    if (!verifying) bot.verifying_shots.push_back(ShotVerify{shot.path, 0.0f, 0});
  }
  bot.pending_shots = std::move(waiting);
}

void verify_shots(BotState& bot, float dt) {
  std::vector<ShotVerify> still;
  std::vector<ShotVerify> checking = std::exchange(bot.verifying_shots, {});
  for (ShotVerify& v : checking) {
    const float age = v.age + dt;
    const std::uintmax_t size = shot_file_size(v.path);
    // A good file still has to reach an age above 0.9 s before it leaves the list. Between 0.9 and
    // 1.1 s a file of 5000 bytes or less simply gets more time.
    if (age > kVerifiedAfter && size > kGoodShotBytes) continue;
    if (age > kRetakeAfter) {
      if (v.retries < kShotRetries) {
        v.retries += 1;
        bot_log(bot, fmt::format("снимок {} пустой ({} байт) — переснимаю, попытка {}", v.path, size, v.retries));
        // The age restarts now, not at the new hand-over. The retake waits 0.4 s in the pending
        // list, which leaves its file about 0.7 s to appear before the next timeout.
        v.age = 0;
        // The path is copied here before the entry is moved on the next line; the other order
        // would queue an empty path.
        bot.pending_shots.push_back(PendingShot{v.path, kRetakeDelay});
        still.push_back(std::move(v));
      } else {
        // Reached at the fourth timeout, after retries has gone from 0 to 3.
        bot_log(bot, fmt::format("НЕ УДАЛОСЬ получить корректный снимок {}", v.path));
        bot.failed_shots.push_back(v.path);
      }
      continue;
    }
    v.age = age;
    still.push_back(std::move(v));
  }
  bot.verifying_shots = std::move(still);
}

}  // namespace korvan::app
