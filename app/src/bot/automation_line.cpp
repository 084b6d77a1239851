// The automation scenario's line part: the line running into the storage (107), the storage card (108),
// the save and reload (109), the line refilling the storage after the load (110), and the twelve checks,
// the report and the exit (111).
#include <fmt/format.h>

#include "automation/power.h"
#include "automation/veins.h"
#include "bot/automation_report.h"
#include "bot/automation_scenario.h"
#include "bot/automation_stages.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_skeleton.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "bot/state_compare.h"
#include "shared/state_lists.h"

namespace korvan::app {

namespace {

// ---- 107, 108: the line and the storage

bool belt_at_ends(const GameState& s) {
  // One loaded end is enough for true. Only tx is compared, with -4 and 0, the first and last
  // columns of the four tiles that lay_line places.
  for (const ConveyorState& c : s.conveyors)
    if (!c.items.empty() && (c.tx == -4 || c.tx == 0)) return true;
  return false;
}

// Works in two phases split by line_shot_taken: first it polls each frame until the line looks
// busy and asks for the shot, then it waits 1.15 s and moves on. The wait matters because
// storage_card teleports the player on its first frame, which would change the view.
void line_running(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  const StorageTotals st = storage_totals(s);
  if (!b.line_shot_taken) {
    // All three conditions must hold in the same frame: the settling time has passed, at least 2
    // items are stored and an end belt is loaded. A full storage with empty end belts therefore
    // keeps waiting.
    if (f.t() >= 1.15f && st.total >= 2 && belt_at_ends(s)) {
      b.line_shot_taken = true;
      b.line_shot_at = f.t();
      request_shot(b, f.mode.shot_dir, "11-automation-line.png", 0.0f);
      bot_log(
          b, fmt::format("линия работает: склад {}/96 (Fe {}, Cu {}), предметов на лентах {} [{}] — снимаю "
                         "11-automation-line.png",
                         st.total, st.fe, st.cu, belt_item_count(s), join_texts(belt_content_lines(s.conveyors), " ")));
    }
  } else if (f.t() >= b.line_shot_at + 1.15f) {
    f.go(kAutomationStorageCard);
    return;
  }
  // A stalled line doesn't hold up the run. After 32 s the totals are logged and the next stage
  // starts, leaving it to final_checks to fail the counts that were not reached.
  if (f.t() > 32.0f) {
    bot_log(b, fmt::format("ОШИБКА: таймаут ожидания линии (склад {}/96, предметов на лентах {})", st.total,
                           belt_item_count(s)));
    f.go(kAutomationStorageCard);
  }
}

// Same two phases as line_running, but with a teleport first, so that the player stands by the
// storage and its context card can show. The shot waits at least 1.1 s after that teleport is
// queued.
void storage_card(BotFrame& f) {
  BotState& b = f.bot;
  const StorageTotals st = storage_totals(f.state);
  if (f.first()) {
    f.queue(act::Teleport{3.1f, 0.1f, 0.0f, 0.37f, 10.4f});
    bot_log(b,
            "стенд: игрок (3.1, 0.1), камера yaw=0, dist=10.4 — склад спереди-сбоку (окно со стопкой слитков), "
            "контекстная карточка склада");
  }
  if (!b.storage_shot_taken) {
    // Iron and copper are tested apart, so 5 iron ingots with no copper keep waiting, while 4 iron
    // and 1 copper are enough. These are the same minimums that final_checks asks of the storage.
    if (f.t() >= 1.1f && st.fe >= 4 && st.cu >= 1) {
      b.storage_shot_at = f.t();
      // Set only together with the shot request; the timeout below leaves it untouched.
      b.storage_ok = true;
      b.storage_shot_taken = true;
      request_shot(b, f.mode.shot_dir, "13-automation-storage.png", 0.0f);
      bot_log(b,
              fmt::format("склад: железных слитков {}, медных {}, всего {}/96 — контекст «Склад: {}/96», F — забрать "
                          "всё / Shift+F — половину — снимаю 13-automation-storage.png",
                          st.fe, st.cu, st.total, st.total));
    }
  } else if (f.t() >= b.storage_shot_at + 1.15f) {
    f.go(kAutomationSaveAndReload);
    return;
  }
  if (f.t() > 32.0f) {
    bot_log(b, fmt::format("ОШИБКА: таймаут накопления склада (Fe {}, Cu {}, всего {}/96)", st.fe, st.cu, st.total));
    f.go(kAutomationSaveAndReload);
  }
}

// ---- 109, 110: the save and reload, and the line after it

std::optional<std::size_t> conveyor_count(const std::optional<GameState>& s) {
  // An absent state stays distinct from a state with zero conveyors, so the log can tell a failed
  // load from an empty line.
  if (!s) return std::nullopt;
  return s->conveyors.size();
}

// Compares the snapshot with the copy kept in last_loaded, not with f.state: the line goes on
// running after the load, so the live state soon differs from the snapshot. save_and_reload may
// call this on several frames.
void compare_reload(BotFrame& f) {
  BotState& b = f.bot;
  const std::optional<GameState>& before = b.line_snapshot;
  const std::optional<GameState>& after = f.m3.last_loaded.state;
  // Guards the dereferences on the next line. If either state is absent, eq is false and both
  // results are false.
  const bool both = before && after;
  const bool eq = both && states_equal(*before, *after);
  // Stricter than the load result, as it also wants version 7. Equal states with another version
  // would give load true and save false. Reading after->version is valid here because eq is true
  // only when both states exist.
  b.reload_save_ok = eq && after->version == 7;
  b.reload_load_ok = eq;
  // An absent state counts as zero totals, so the log line below can be written in every case.
  const StorageTotals was = before ? storage_totals(*before) : StorageTotals{};
  const StorageTotals now = after ? storage_totals(*after) : StorageTotals{};
  const std::optional<u32> version = after ? std::optional<u32>(after->version) : std::nullopt;
  bot_log(
      b,
      fmt::format(
          "save/load: загруженное состояние == снимку до сохранения: {} (version={}, склад {}/96 → {}/96, Fe "
          "{}/{} Cu {}/{}, конвейеров {} → {}, предметов на лентах {}, рецепт станка {}); save_ok={}",
          eq, debug_form(version), was.total, now.total, was.fe, now.fe, was.cu, now.cu,
          debug_form(conveyor_count(before)), debug_form(conveyor_count(after)), after ? belt_item_count(*after) : 0,
          assembler_recipe_text(after ? first_building(*after, BuildingType::assembler) : nullptr), b.reload_save_ok));
  // Both states must exist, because the details dereference each of them. With one missing, the
  // line above already shows it by its empty values.
  if (both && !eq)
    bot_log(b, fmt::format(
                   "  отличия снимок/загрузка: time {:.3f} vs {:.3f}, построек {} vs {}, конвейеров {} vs {}, edits "
                   "{} vs {}, inventory_eq={}",
                   before->time, after->time, before->buildings.size(), after->buildings.size(),
                   before->conveyors.size(), after->conveyors.size(), before->voxel_edits.size(),
                   after->voxel_edits.size(), inventories_equal(before->inventory, after->inventory)));
}

// Runs on a timetable: snapshot and save on the first frame, load from 0.45 s, comparison from
// 1.15 s, next stage from 1.7 s. The gaps give the queued actions time to take effect before their
// result is read.
void save_and_reload(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) {
    // The snapshot is copied in the same frame that queues the save. Taken some frames later, it
    // would hold moved belt items and a later time, and the equality check would fail.
    b.line_snapshot = s;
    f.queue(act::SaveBot{});
    const StorageTotals st = storage_totals(s);
    bot_log(b,
            fmt::format("save_game(savegame.bot.json): снимок состояния — склад {}/96 (Fe {}, Cu {}), конвейеров {}, "
                        "предметов на лентах {}, узлов {}",
                        st.total, st.fe, st.cu, s.conveyors.size(), belt_item_count(s), s.nodes.size()));
  }
  // The flag makes the load a single request; without it each later frame would queue another one.
  if (f.t() >= 0.45f && !b.reload_queued) {
    b.reload_queued = true;
    f.queue(act::LoadBot{});
    bot_log(b, "load_game(savegame.bot.json) → применяю к Game и WorldReset (визуалы пересоздаются)");
  }
  // A failed comparison is repeated on each frame until the states match or the stage ends, so a
  // load that arrives late still counts. Once reload_load_ok is true the comparison stops.
  if (b.reload_queued && !b.reload_load_ok && f.t() >= 1.15f) compare_reload(f);
  // The stage ends whatever the comparison gave; a mismatch shows up in the save/load check at the
  // end.
  if (b.reload_queued && f.t() >= 1.7f) f.go(kAutomationRefill);
}

// Proves that the loaded line still works and isn't just a restored picture: the storage has to
// reach 6 for the shot and then 7 to finish without a warning.
void refill_after_reload(BotFrame& f) {
  BotState& b = f.bot;
  const StorageTotals st = storage_totals(f.state);
  if (f.first())
    bot_log(b, "после загрузки: линия продолжает работу (ленты/прогресс/склад восстановлены); жду пополнения склада");
  if (!b.reload_shot_taken) {
    if (f.t() >= 0.8f && st.total >= 6) {
      b.reload_shot_taken = true;
      b.reload_shot_at = f.t();
      // At once: the final checks come a second later and count only shots already verified.
      request_shot(b, f.mode.shot_dir, "14-automation-save-load.png", 0.0f);
      bot_log(b, fmt::format("после load: склад {}/96 (Fe {}, Cu {}) — пополняется; снимаю 14-automation-save-load.png",
                             st.total, st.fe, st.cu));
    } else if (f.t() > 32.0f) {
      bot_log(b, fmt::format("ОШИБКА: таймаут после загрузки (склад {}/96)", st.total));
      f.go(kAutomationFinal);
    }
    // Nothing below may run before the shot is requested, because those branches measure from
    // reload_shot_at.
    return;
  }
  // Seven is also the total that final_checks demands. With the shot at 3 s, the stage ends from 4
  // s on if the storage holds 7, or with a warning at 12 s if it stays at 6.
  if (f.t() >= b.reload_shot_at + 1.0f && st.total >= 7) {
    f.go(kAutomationFinal);
  } else if (f.t() >= b.reload_shot_at + 9.0f) {
    bot_log(b, fmt::format("ПРЕДУПРЕЖДЕНИЕ: склад остановился на {}/96 (ожидалось 7)", st.total));
    f.go(kAutomationFinal);
  } else if (f.t() > 32.0f) {
    // Reached only when the shot came late. Requested at 25 s, its 9 s of grace would last until
    // 34 s, so the limit of 32 s ends the stage first.
    bot_log(b, fmt::format("ОШИБКА: таймаут после загрузки (склад {}/96)", st.total));
    f.go(kAutomationFinal);
  }
}

// ---- 111: the twelve checks, the report, the exit

std::vector<ReportCheck> final_checks(BotFrame& f, bool png_ok) {
  const BotState& b = f.bot;
  const GameState& s = f.state;
  const EventCounters& n = f.m3.counters;
  const StorageTotals st = storage_totals(s);
  const BuildingState* miner = first_building(s, BuildingType::auto_miner);
  // The drill must exist and have no vein. A missing drill gives false, so it can't pass for one
  // that has finished its work.
  const bool drill_stopped = miner && !assigned_vein(s, miner->id);
  const BuildingPlacedCounts& placed = s.stats.buildings_placed;
  // Each row carries its measured values in the text, so a failed check can be understood from the
  // report alone. The mined minimums add up: 4 iron and 3 copper make 7. The peak row passes from
  // 7.9, just under the 8 kW (2 + 4 + 2) named in its text.
  return {
      {"5/5 PNG 1440×900 > 5 КБ (10..14)", png_ok},
      {fmt::format("конвейеров 4 (сейчас {})", s.conveyors.size()), s.conveyors.size() == 4},
      {fmt::format("построек 5 = 2 предсобранные (генератор, печь) + 3 новых (станок, бур, склад); сейчас {}",
                   s.buildings.size()),
       s.buildings.size() == 5},
      {fmt::format("stats: conveyors_placed {}, buildings_placed станок/бур/склад {}/{}/{}", s.stats.conveyors_placed,
                   placed.assembler, placed.auto_miner, placed.storage),
       s.stats.conveyors_placed == 4 && placed.assembler == 1 && placed.auto_miner == 1 && placed.storage == 1},
      {fmt::format("склад: Fe {} ≥ 4, Cu {} ≥ 1, всего {} = 7", st.fe, st.cu, st.total),
       st.fe >= 4 && st.cu >= 1 && st.total >= 7},
      {fmt::format("события: AutoMined {} ≥ 7 (Fe {}, Cu {}), Assembled {} ≥ 4, Smelted {} ≥ 7, BeltDelivered {} ≥ 14",
                   n.auto_mined, n.auto_mined_iron, n.auto_mined_copper, n.assembled, n.smelted, n.belt_delivered),
       n.auto_mined >= 7 && n.auto_mined_iron >= 4 && n.auto_mined_copper >= 3 && n.assembled >= 4 && n.smelted >= 7 &&
           n.belt_delivered >= 14},
      {fmt::format("пик спроса {:.1f} кВт ≥ 8 (бур 2 + печь 4 + станок 2)", b.line_peak_demand_kw),
       b.line_peak_demand_kw >= 7.9f},
      {fmt::format("min satisfaction {:.3f} ≥ 0.999 (энергии хватает)", b.line_min_satisfaction),
       b.line_min_satisfaction >= 0.999f},
      {fmt::format("рецепт станка вернулся к IronPlate: {}", b.recipe_cycle_ok), b.recipe_cycle_ok},
      {fmt::format("бур остановился: активных жил в радиусе 7 м нет (target None: {})", drill_stopped), drill_stopped},
      {fmt::format("save/load: загруженное состояние == снимку: save_ok={} load_ok={}", b.reload_save_ok,
                   b.reload_load_ok),
       b.reload_save_ok && b.reload_load_ok},
      {fmt::format("версия состояния {} (сейчас {})", 7, s.version), s.version == 7},
  };
}

void automation_final(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) bot_log(b, "automation: финальные проверки");
  // The verdict, the report and the exit request must happen once, even if this stage is entered
  // on another frame before the program closes.
  if (b.report_written) return;
  b.report_written = true;
  const std::vector<ShotCheck> shots = check_expected_shots(AUTOMATION_SHOTS, b.requested_shots);
  std::size_t good = 0;
  // Adds 1 for a shot that was both found and good, otherwise 0.
  for (const ShotCheck& c : shots) good += c.found && c.ok;
  // Needs every expected shot to be good and all_shots_good to agree. It is worked out before
  // final_checks, which takes it as its first row.
  const bool png_ok = good == shots.size() && all_shots_good(b);
  const std::vector<ReportCheck> checks = final_checks(f, png_ok);
  for (const ReportCheck& c : checks) bot_log(b, check_line(c.text, c.ok));
  const Verdict v = judge(checks, kAutomationChecks, png_ok, b.fps_samples);
  const StorageTotals st = storage_totals(s);
  const EventCounters& n = f.m3.counters;
  bot_log(b, fmt::format(
                 "финал automation: PNG {}/5, склад {}/96 (Fe {}, Cu {}), события AutoMined {}/Assembled "
                 "{}/Smelted {}/BeltDelivered {}, пик {:.1f} кВт, min sat {:.3f}, save/load {}/{}, FPS avg {:.1f} / "
                 "min {:.1f} → {}",
                 good, st.total, st.fe, st.cu, n.auto_mined, n.assembled, n.smelted, n.belt_delivered,
                 b.line_peak_demand_kw, b.line_min_satisfaction, b.reload_save_ok, b.reload_load_ok, v.fps.average,
                 v.fps.minimum, v.pass ? "PASS" : "INCOMPLETE"));
  write_automation_report(b, f.mode, s, v, checks, shots, n);
  f.go(kBotFinished);
  // The exit code is the verdict: 0 for a pass, 1 otherwise. It is sent last, after the report has
  // been written.
  f.exit.send(ecs::AppExit{v.pass ? 0 : 1});
}

}  // namespace

// Runs the one handler that belongs to the current stage. Stages outside this part fall to the
// default and do nothing, so it can be called at any stage.
void automation_line_stage(BotFrame& f) {
  switch (f.bot.stage) {
    case kAutomationLineRunning: return line_running(f);
    case kAutomationStorageCard: return storage_card(f);
    case kAutomationSaveAndReload: return save_and_reload(f);
    case kAutomationRefill: return refill_after_reload(f);
    case kAutomationFinal: return automation_final(f);
    default: return;
  }
}

}  // namespace korvan::app
