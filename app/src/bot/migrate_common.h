// Pieces both migration checks share: the defaults of the research and launch fields, the far
// deposits, the migrated copy on disk, and the load error their reports close with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bot/migrate_check.h"
#include "engine/model/state.h"

namespace korvan::app {

// The research and launch fields as a save from before research holds them.
struct M4Defaults {
  std::size_t completed = 0;
  std::string current;  // None or Some(Telemetry)
  std::size_t progress_entries = 0;
  bool all_progress_zero = true;
  u32 satellites = 0, labs = 0, cosmodromes = 0;
  bool no_launch = true;  // no building has its launch started
  bool ok() const;
};
M4Defaults m4_defaults(const GameState& s);

std::string current_tech_text(const ResearchState& r);
// "true" or "false".
const char* flag(bool value);

// Exactly four far deposits, each where and as the seed generates it, untouched.
bool wild_nodes_canonical(const GameState& s);

// The new crafted items (plates, wire, gears, circuits) are 0 in the backpack and both statistics.
bool crafted_items_zero(const GameState& s);
bool no_assembly_recipes(const GameState& s);

// Saves the state to the copy path and reads it back; the reloaded state, or none after logging why.
struct CopyRoundTrip {
  std::optional<GameState> reloaded;
  std::vector<std::string> log_lines;
};
CopyRoundTrip round_trip_copy(const std::filesystem::path& copy, const GameState& s, const char* write_error,
                              const char* read_error);

// "Ошибка загрузки: {message}" when the start-up load failed with one.
void append_load_error_section(std::string& report, const StartupLoad& startup);

}  // namespace korvan::app
