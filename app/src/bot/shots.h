// The bot's screenshot pipeline: a shot is asked for with a delay, handed to the ScreenshotQueue when the
// delay runs out, and checked on disk until its file is good (more than 5000 bytes) or it has been retaken
// three times. A file counts only when this run wrote it after asking: the target is removed when the
// request is handed over, and the writer puts the file in place whole, by renaming.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_state.h"
#include "gameplay/gameplay_resources.h"
#include "shared/state_lists.h"

namespace korvan::app {

inline constexpr std::uintmax_t kGoodShotBytes = 5000;  // a good file is larger than this
inline constexpr std::uint32_t kShotRetries = 3;

// The file's length, 0 when its metadata cannot be read.
std::uintmax_t shot_file_size(const std::string& path);
bool shot_file_good(const std::string& path);

// Queues <dir>/<name> unless a pending or requested path already ends with the name.
void request_shot(BotState& bot, const std::filesystem::path& dir, std::string_view name, float delay);
bool shot_requested(const BotState& bot, std::string_view name);
// Something was requested, nothing is still being checked or has failed, and every requested file is good.
bool all_shots_good(const BotState& bot);
// None when no requested path ends with the name, else whether the first such file is good.
std::optional<bool> shot_file_check(const std::vector<std::string>& requested, std::string_view name);
std::size_t count_good_shot_files(const std::vector<std::string>& paths);
// No shot was given up on, and every named file in the directory is good.
bool named_shots_good(const BotState& bot, const std::filesystem::path& dir,
                      const std::vector<std::string_view>& names);
std::vector<ShotCheck> check_expected_shots(const std::vector<std::string_view>& expected,
                                            const std::vector<std::string>& requested);

// One frame of the pipeline: counts the pending delays down and hands the due shots over (unless the
// window is minimised, when they wait 0.08 s more), then checks the handed-over files, retaking empty
// ones up to three times.
void hand_over_due_shots(BotState& bot, ScreenshotQueue& queue, float dt, bool window_iconic);
void verify_shots(BotState& bot, float dt);

}  // namespace korvan::app
