// The Full scenario's end: the save and reload check through the bot save file, then the verdict, the
// report and the exit.
#include <fmt/format.h>

#include <cmath>

#include "bot/bot_log.h"
#include "bot/full_report.h"
#include "bot/full_scenario.h"
#include "bot/full_stages.h"
#include "bot/shots.h"
#include "bot/state_compare.h"
#include "save/save.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

// Edge of one voxel in metres. Digging one block lowers its column by this much, which is what the
// pit check measures.
constexpr float kSixth = 1.0f / 6.0f;

BlockKind block_at(const GameState& s, const VoxelCell& c) { return voxel_at(s, c.x, c.y, c.z); }

// The voxel test's cells as they should be in the reloaded world: the pit dug, the dirt there, the
// stone gone again.
bool world_survived(const BotState& b, const GameState& loaded, const GameState& now) {
  // Compares only the number of edits as an early way out; full_save_check compares the edits
  // themselves.
  if (loaded.voxel_edits.size() != now.voxel_edits.size()) return false;
  // The pit cell must be air and its column one sixth below the surface noted for the dig, within
  // 1e-4. A dig_surface of 0.5 therefore needs a loaded height of about 0.3333.
  if (b.dig_cell && (block_at(loaded, *b.dig_cell) != BlockKind::air ||
                     std::fabs(column_height(loaded, *b.dig_cell) - (b.dig_surface - kSixth)) > 1e-4f))
    return false;
  // A cell that was not set is skipped, so a run without a placed block can still pass here. The
  // separate dirt_ok and stone_ok flags in full_finish cover that case.
  if (b.dirt_cell && block_at(loaded, *b.dirt_cell) != BlockKind::dirt) return false;
  if (b.stone_cell && block_at(loaded, *b.stone_cell) != BlockKind::air) return false;
  if (b.stone_dig_cell && block_at(loaded, *b.stone_dig_cell) != BlockKind::air) return false;
  return true;
}

// Sets both results to false instead of leaving them unset, so the report prints FAIL and not that
// the check was skipped. The run still goes on to the report.
void save_failed(BotFrame& f, std::string_view what, const std::string& message) {
  f.bot.save_load_ok = false;
  f.bot.edits_persisted = false;
  bot_log(f.bot, fmt::format("ОШИБКА {}: {}", what, message));
  f.go(kFullReport);
}

}  // namespace

void full_save_check(BotFrame& f) {
  // Saving and loading happen once. Each path below this line moves to kFullReport.
  if (!f.first()) return;
  BotState& b = f.bot;
  const GameState& s = f.state;
  const std::filesystem::path& path = f.mode.bot_save_path;
  if (const MaybeMessage error = save_game(path, s)) return save_failed(f, "save_game", *error);
  SaveResult<GameState> loaded = load_game(path);
  if (!loaded.ok()) return save_failed(f, "load_game", loaded.error());
  // Refers into `loaded`, which has to stay alive until the last use of `l`.
  const GameState& l = loaded.value();
  // Buildings and objectives are compared by count, voxel edits by content. The clock may differ
  // by up to 0.5 s.
  const bool same = inventories_equal(l.inventory, s.inventory) && l.buildings.size() == s.buildings.size() &&
                    l.completed_objectives.size() == s.completed_objectives.size() &&
                    std::fabs(l.time - s.time) <= 0.5f && l.voxel_edits == s.voxel_edits;
  b.save_load_ok = same;
  const bool world = world_survived(b, l, s);
  b.loaded_edit_count = l.voxel_edits.size();
  b.save_load_checked = true;
  // Stricter than save_load_ok: it also needs the cell checks and version 7 in the loaded state.
  // Only this flag counts toward the verdict, through voxel_ok, while save_load_ok is just
  // reported.
  b.edits_persisted = same && l.inventory[ResourceId::soil] == s.inventory[ResourceId::soil] &&
                      l.inventory[ResourceId::stone] == s.inventory[ResourceId::stone] && world && l.version == 7;
  bot_log(b, fmt::format("save/load в {}: {} (построек {}/{}, целей {}/{}, edits {}/{}, мир после load {}, грунт {})",
                         path.string(), same ? "OK" : "РАСХОЖДЕНИЕ", l.buildings.size(), s.buildings.size(),
                         l.completed_objectives.size(), s.completed_objectives.size(), l.voxel_edits.size(),
                         s.voxel_edits.size(), world ? "совпал" : "НЕ совпал", l.inventory[ResourceId::soil]));
  f.go(kFullReport);
}

void full_finish(BotFrame& f) {
  BotState& b = f.bot;
  // Called each frame in the report stage. It waits at least 1.2 s, then until the shots are good
  // and none is pending. After 16 s it goes on regardless, and a bad shot then costs the verdict.
  if (f.t() < 1.2f) return;
  if (!(f.t() > 16.0f || (all_shots_good(b) && b.pending_shots.empty()))) return;
  if (b.report_written) return;
  b.report_written = true;
  const GameState& s = f.state;
  const std::uint32_t ingots = s.stats.produced[ResourceId::iron_ingot];
  FullProgress progress;
  // Needs both: five objectives with no iron ingot produced still count as unfinished.
  progress.stage_complete = s.completed_objectives.size() >= 5 && ingots != 0;
  progress.voxel_ok = b.voxel_done && b.dig_ok && b.dirt_ok && b.stone_ok && b.stone_dig_ok && b.edits_persisted;
  const std::vector<std::string> missing = failed_shot_names(check_expected_shots(EXPECTED_SHOTS, b.requested_shots));
  Verdict v;
  v.fps = fps_figures(b.fps_samples);
  v.shots_ok = missing.empty() && all_shots_good(b);
  v.pass = progress.stage_complete && v.shots_ok && progress.voxel_ok;
  const std::string expected = missing.empty() ? "все 10" : "не хватает: " + join_texts(missing, ", ");
  // Logged before write_bot_report, because the report prints the bot's log at its end.
  bot_log(b,
          fmt::format("финал: цели {}/5, выплавлено {}, воксель {} (копание {}, грунт {}, камень {}, копание камня {}, "
                      "edits {}), снимков {}/{} из ожидаемых {}, FPS avg {:.1f} / min {:.1f} → {}",
                      s.completed_objectives.size(), ingots, ok_word(progress.voxel_ok), ok_word(b.dig_ok),
                      ok_word(b.dirt_ok), ok_word(b.stone_ok), ok_word(b.stone_dig_ok), ok_word(b.edits_persisted),
                      count_good_shot_files(b.requested_shots), b.requested_shots.size(), expected, v.fps.average,
                      v.fps.minimum, v.pass ? "PASS" : "INCOMPLETE"));
  // With the stage at kBotFinished, full_scenario_step runs no further step and
  // full_scenario_frame stops writing input.
  f.go(kBotFinished);
  b.finished = true;
  write_bot_report(b, f.mode, s, v, progress);
  // The exit code follows the verdict alone: 0 for a pass, 1 otherwise. It is sent after the
  // report has been written.
  f.exit.send(ecs::AppExit{v.pass ? 0 : 1});
}

}  // namespace korvan::app
