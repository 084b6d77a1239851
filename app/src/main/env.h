// Reading the environment into the run's Mode. The readers are pure functions over the raw bytes of a
// variable (absent when it is unset), so every accepted and refused spelling is testable without touching
// the process environment.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/mode.h"

namespace korvan::app {

// A variable's raw bytes, or nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup process_env();

bool valid_utf8(std::string_view s);
// Drops Unicode white space at both ends; the text must be valid UTF-8.
std::string_view trim_unicode(std::string_view s);

// Self-play is on for "1", "true" or "yes" after trimming, ASCII letters in any case.
bool read_bot_flag(const std::optional<std::string>& raw);
BotScenario read_scenario(const std::optional<std::string>& raw);
// The window watchdog is off only for "0" after trimming.
bool read_watch_flag(const std::optional<std::string>& raw);

// The process's current directory, or "." when it cannot be determined.
std::filesystem::path working_directory();

// KORVAN_BOT, KORVAN_BOT_SCENARIO, KORVAN_SHOT_DIR and KORVAN_SAVE_PATH, in that order. The two path
// variables are taken byte for byte (Linux paths need not be UTF-8), untrimmed.
Mode read_mode(const EnvLookup& env, const std::filesystem::path& cwd);

// The three start-up lines, each ending in a line feed.
std::string banner(const Mode& mode, const std::filesystem::path& cwd);

// Standard output sent on at every line feed, also into a pipe or a file. The renderer writes its
// start-up lines there with plain stdio and flushes nothing; without this they would wait for the
// next log line or the end of the run. Called first thing, before anything is written.
void line_buffer_stdout();

}  // namespace korvan::app
