// Save files: one GameState in a small JSON envelope. Loading checks, upgrades and reads
// it; saving writes a temporary file beside the target, forces it to disk and renames it
// over the target. Every failure is one Russian sentence for the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/model/state.h"
#include "save/result.h"

namespace korvan {

inline constexpr std::string_view kSaveFormat = "project-korvan-save";
inline constexpr unsigned kSaveVersion = 7;
// A save larger than this is refused unread.
inline constexpr std::uintmax_t kMaxSaveBytes = 64u << 20;

SaveResult<GameState> load_game(const std::filesystem::path& path);
SaveResult<GameState> parse_save(std::string_view text);
// The complete save text, "savedAt" taken from the clock now. Cannot fail.
std::string serialize_state(const GameState& s);
MaybeMessage save_game(const std::filesystem::path& path, const GameState& s);
// Checks a state exactly as loading it back would.
MaybeMessage validate_game_state(const GameState& s);

}  // namespace korvan
