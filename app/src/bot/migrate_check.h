// The save-migration checks: an old save loaded at start-up is checked against what it held and what
// its migration to the current version must have made of it, passed through the save text and a
// migrated copy on disk, and reported. Everything here is computed without a window; the self-play
// frame (migrate_scenario.h) only logs, writes and ends the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/report_skeleton.h"
#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "save/json_value.h"

namespace korvan::app {

// The old save as the file holds it, read again beside the loader. Every value is absent when the
// file cannot be read or is no JSON.
struct OldSave {
  std::uint64_t envelope_version = 0;  // the envelope's "version" when it is an unsigned integer
  std::uint64_t state_version = 0;     // the state's own "version", likewise
  std::optional<JsonValue> state;
};
OldSave read_old_save(const std::filesystem::path& path);

// "v" and the old state's version: names the report, its header and several check texts.
std::string version_label(const OldSave& old);

// The save path with its extension replaced by "v7.json" (savegame.json gives savegame.v7.json).
std::filesystem::path migrated_copy_path(const std::filesystem::path& save_path);

// What the checks read of the run.
struct MigrateInputs {
  std::filesystem::path save_path;
  const GameState& current;  // the game state of the frame the checks run in
  const GameState& loaded;   // the state as loaded at start-up (the current one when none was kept)
  const StartupLoad& startup;
  float clock = 0;  // bot seconds since the first bot frame
};

// The outcome of one run of the checks, in the order they are recorded.
struct MigrateRun {
  std::string label;
  std::filesystem::path copy_path;
  std::vector<ReportCheck> checks;
  std::vector<std::string> differences;  // old fields that did not survive, in walk order
  std::vector<std::string> log_lines;    // for the bot log, in order, before the report is written
  std::size_t input_edits = 0;           // voxel edits of the old save
  bool pass() const { return all_passed(checks); }
};

// Versions 2 to 6: every old field against the re-written state, the predicted voxel edits, the
// defaults of the fields later versions added, and the round trips through the save text and a copy.
MigrateRun run_migrate_v2_checks(const MigrateInputs& in, const OldSave& old);
// The report for `migrate_v2_checks`, ending with the bot log as it stands.
std::string migrate_v2_report(const MigrateInputs& in, const MigrateRun& run, const std::vector<std::string>& log);
// "migrate-v4-report.txt".
std::string migrate_v2_report_name(const std::string& label);

// Version 1: one known save (the first stage played through) against its known values.
MigrateRun run_migrate_v1_checks(const MigrateInputs& in);
std::string migrate_v1_report(const MigrateInputs& in, const MigrateRun& run, const std::vector<std::string>& log);
inline constexpr std::string_view kMigrateV1ReportName = "migrate-report.txt";

}  // namespace korvan::app
