/*
 * Shared helpers for checking how an old save came through migration. One reads the old file as
 * plain JSON, apart from the game's loader, so the checks have an independent source to compare
 * with. Others examine a loaded GameState for the values an older save should have after
 * migration, and one writes a state to a copy and loads it back. They keep no state between calls
 * and report failure through empty values, false or log lines.
 */
#include "bot/migrate_common.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/model/names.h"
#include "engine/new_game.h"
#include "save/json_text.h"
#include "save/save.h"
#include "save/value_checks.h"
#include "shared/state_lists.h"

namespace korvan::app {

// Each failure returns early with what is filled in so far: versions 0 and no state. An envelope
// without a state still gives its version.
OldSave read_old_save(const std::filesystem::path& path) {
  OldSave old;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxSaveBytes) return old;  // the loader refuses a larger file unread
  std::ifstream in(path, std::ios::binary);
  if (!in) return old;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A read error can leave a shortened text behind, so the stream is checked before the text is
  // used.
  if (in.bad()) return old;
  if (!is_valid_utf8(text)) return old;
  // The loader skips a byte-order mark; the same file must read the same here.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::optional<JsonValue> envelope = parse_json_strict(text);
  if (!envelope) return old;
  const JsonValue* version = member(*envelope, "version");
  // A missing version and one that is not an unsigned integer both become 0.
  old.envelope_version = version ? unsigned_value(*version).value_or(0) : 0;
  if (const JsonValue* state = member(*envelope, "state")) {
    // Copied, because the pointer leads into the local envelope, which is gone after the return.
    old.state = *state;
    const JsonValue* state_version = member(*state, "version");
    old.state_version = state_version ? unsigned_value(*state_version).value_or(0) : 0;
  }
  return old;
}

// With no readable state the label is "v0".
std::string version_label(const OldSave& old) { return fmt::format("v{}", old.state_version); }

std::filesystem::path migrated_copy_path(const std::filesystem::path& save_path) {
  std::filesystem::path copy = save_path;
  // replace_extension adds the missing dot itself and works on a copy, leaving the caller's path
  // unchanged.
  return copy.replace_extension("v7.json");
}

// progress_entries is not tested: entries may exist as long as their points are zero.
bool M4Defaults::ok() const {
  return completed == 0 && current == "None" && all_progress_zero && satellites == 0 && labs == 0 && cosmodromes == 0 &&
         no_launch;
}

M4Defaults m4_defaults(const GameState& s) {
  M4Defaults d;
  d.completed = s.research.completed.size();
  d.current = current_tech_text(s.research);
  d.progress_entries = s.research.progress.size();
  // Once one entry has points the flag stays false; an empty map leaves the struct's initial
  // value.
  for (const auto& [tech, points] : s.research.progress) d.all_progress_zero = d.all_progress_zero && points == 0.0f;
  d.satellites = s.stats.satellites_launched;
  d.labs = s.stats.buildings_placed.lab;
  d.cosmodromes = s.stats.buildings_placed.cosmodrome;
  for (const BuildingState& b : s.buildings) d.no_launch = d.no_launch && !b.launch_started;
  return d;
}

// M4Defaults::ok compares this text with "None", so the wording must stay the same in both places.
std::string current_tech_text(const ResearchState& r) {
  return r.current ? fmt::format("Some({})", diag_name(*r.current)) : std::string("None");
}

const char* flag(bool value) { return value ? "true" : "false"; }

// Regenerates the wild nodes from the save's seed and looks for each among the loaded ones, in
// whatever order. Remaining must equal the generated maximum, so a node that has been mined from
// fails.
bool wild_nodes_canonical(const GameState& s) {
  const Refs<ResourceNodeState> loaded = collect_wild_nodes(s.nodes);
  if (loaded.size() != 4) return false;
  // Positions and phase may differ by 0.001, so 12.0 matches 12.0005; the other fields must be
  // equal.
  auto near = [](float a, float b) { return std::abs(static_cast<double>(a) - static_cast<double>(b)) <= 0.001; };
  for (const ResourceNodeState& g : wild_nodes(s.seed)) {
    bool found = false;
    for (const ResourceNodeState& n : loaded)
      found = found || (n.id == g.id && n.kind == g.kind && n.remaining == g.max && n.max == g.max && near(n.x, g.x) &&
                        near(n.z, g.z) && n.variant == g.variant && near(n.phase, g.phase));
    if (!found) return false;
  }
  return true;
}

// Checks four crafted resources in three inventories: carried, gathered and produced. One non-zero
// count is enough to fail.
bool crafted_items_zero(const GameState& s) {
  for (const Inventory* inv : {&s.inventory, &s.stats.gathered, &s.stats.produced})
    for (ResourceId r : {ResourceId::iron_plate, ResourceId::copper_wire, ResourceId::gear, ResourceId::circuit})
      if ((*inv)[r] != 0) return false;
  return true;
}

bool no_assembly_recipes(const GameState& s) {
  for (const BuildingState& b : s.buildings)
    if (b.assembly_recipe) return false;
  return true;
}

// Both error texts are format strings taking the path and then the message. They are parsed at run
// time, so a malformed one throws instead of failing to compile.
CopyRoundTrip round_trip_copy(const std::filesystem::path& copy, const GameState& s, const char* write_error,
                              const char* read_error) {
  CopyRoundTrip out;
  if (const MaybeMessage e = save_game(copy, s)) {
    out.log_lines.push_back(fmt::format(fmt::runtime(write_error), copy.string(), *e));
    // After a failed write nothing is loaded, so an older file at that path cannot pass for the
    // new copy.
    return out;
  }
  SaveResult<GameState> back = load_game(copy);
  if (!back.ok()) {
    out.log_lines.push_back(fmt::format(fmt::runtime(read_error), copy.string(), back.error()));
    return out;
  }
  out.reloaded = std::move(back.value());
  return out;
}

void append_load_error_section(std::string& report, const StartupLoad& startup) {
  // Adds nothing when the save was loaded or when no error text exists.
  if (!startup.loaded && startup.error) report += fmt::format("\nОшибка загрузки: {}\n", *startup.error);
}

}  // namespace korvan::app
