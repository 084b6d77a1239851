// The automation scenario's hand-worked part: the assembler placed, loaded with F and run (101, 102), its
// plates collected and its recipes cycled (103), the conveyor ghost turned East (104), the line laid and
// checked (105), one more ingot loaded while the line runs (106).
#include <fmt/format.h>

#include <cmath>

#include "automation/veins.h"
#include "bot/automation_scenario.h"
#include "bot/automation_stages.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_figures.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "engine/status_texts.h"

namespace korvan::app {

namespace {

using R = ResourceId;

// The cell conveyor_ghost expects under its hologram. It is also the first tile of the real line,
// which is laid only after the ghost has been cancelled.
constexpr i32 kGhostX = -4, kGhostZ = -2;
// lay_line places these tiles and line_check looks for each of them, so both follow a change made
// here. The step from -3 to -1 leaves column -2 without a belt: the line is two pairs, not one run
// of four.
constexpr std::pair<i32, i32> kLineTiles[] = {{-4, -2}, {-3, -2}, {-1, -2}, {0, -2}};

// The start is included and the end is not: a window of 0.55 to 0.78 holds at 0.55 and has ended
// at 0.78.
bool in_window(const BotFrame& f, float from, float to) { return f.t() >= from && f.t() < to; }

// Null when no assembler stands, so callers test the result before reading its fields.
const BuildingState* assembler_of(const GameState& s) { return first_building(s, BuildingType::assembler); }

// PlaceAt serves buildings and belts alike. This form fills the kind and the x, z position, and
// leaves the tile at zero and the direction field at kAllowed.
act::PlaceAt building_at(BuildingType kind, float x, float z) {
  return act::PlaceAt{static_cast<u8>(kind), x, z, 0, 0, kAllowed};
}
// The mirror of building_at: the building kind holds kAllowed and the position is zero, while the
// tile and direction carry the request.
act::PlaceAt tile_at(i32 tx, i32 tz, Dir dir) {
  return act::PlaceAt{kAllowed, 0.0f, 0.0f, tx, tz, static_cast<u8>(dir)};
}

std::string_view dir_name_ru(Dir d) {
  switch (d) {
    case Dir::north: return "Север";
    case Dir::east: return "Восток";
    case Dir::south: return "Юг";
    case Dir::west: return "Запад";
  }
  // Reached only by a value outside the four directions; the log then shows an empty name.
  return "";
}

// Compares positions with a tolerance, as floats may not match exactly: -4.5 and -4.4995 count as
// equal, -4.5 and -4.502 don't.
bool near(float a, float b) { return std::fabs(a - b) <= 0.001f; }

// ---- 100–103: the assembler

void start(BotFrame& f) {
  if (f.first()) bot_log(f.bot, "automation: демо-состояние create_automation_demo(default_seed()); старт");
  if (f.t() >= 0.9f) f.go(kAutomationPlaceAssembler);
}

// Runs once, after the F hold of place_and_load_assembler has ended. With no assembler it logs the
// failure and leaves assembler_loaded_ok as it was.
void assembler_check(BotFrame& f) {
  BotState& b = f.bot;
  const BuildingState* a = assembler_of(f.state);
  if (!a) {
    bot_log(b, "ОШИБКА: станок не поставлен (PlaceAt не сработал)");
    return;
  }
  // Wants exactly 4 ingots, so the check has to come soon after loading, before the assembler has
  // used one up.
  b.assembler_loaded_ok = a->input[R::iron_ingot] == 4 && a->assembly_recipe == AssemblyRecipeId::iron_plate;
  bot_log(b,
          fmt::format("станок {} (x={:.1f}, z={:.1f}): рецепт {}, вход железо {}, в рюкзаке слитков {} — F-загрузка 4 "
                      "слитков: {}",
                      a->id, a->x, a->z, debug_form(a->assembly_recipe), a->input[R::iron_ingot],
                      f.state.inventory[R::iron_ingot], ok_word(b.assembler_loaded_ok)));
}

// Returns whether F is held down on this frame. The order is placing and teleport on the first
// frame, F from 0.55 s to 0.78 s, then the check at 1.05 s; F pressed earlier could find no
// assembler within reach.
bool place_and_load_assembler(BotFrame& f) {
  if (f.first()) {
    f.queue(building_at(BuildingType::assembler, 5.5f, 1.5f));
    f.queue(act::Teleport{4.0f, 3.0f, 0.0f, 0.37f, 10.4f});
    bot_log(f.bot,
            "стенд: PlaceAt станок «Молот» (5.5, 1.5); телепорт игрока (4.0, 3.0), камера yaw=0, dist=10.4 — "
            "станок виден рядом с игроком");
  }
  if (f.t() >= 1.05f) {
    assembler_check(f);
    f.go(kAutomationRunAssembler);
  }
  return in_window(f, 0.55f, 0.78f);
}

void run_assembler(BotFrame& f) {
  BotState& b = f.bot;
  const BuildingState* a = assembler_of(f.state);
  if (!a) {
    // Without an assembler there is nothing to watch, so the stage just runs out its 16 s.
    // assembler_check has already logged the cause.
    if (f.t() > 16.0f) f.go(kAutomationCollectAndCycle);
    return;
  }
  // The shot needs a press visibly at work: the plate recipe, at least 30% progress and more than
  // half power. Missing it doesn't hold up the stage, which ends on the plates alone.
  if (!b.press_shot_taken && a->assembly_recipe == AssemblyRecipeId::iron_plate && a->progress >= 0.3f &&
      a->power_fraction > 0.5f) {
    b.press_shot_taken = true;
    request_shot(b, f.mode.shot_dir, "12-automation-press.png", 0.0f);
    bot_log(b,
            fmt::format("станок в работе: рецепт «Прокат пластины», прогресс {:.0f}%, вход: {}, выход: {}, энергия 2.0 "
                        "кВт · {:.0f}% — снимаю 12-automation-press.png",
                        a->progress * 100.0f, inventory_text(a->input), inventory_text(a->output),
                        a->power_fraction * 100.0f));
  }
  // Four ingots give 8 plates, 2 from each batch, so more than 7 with an empty input means that
  // the whole load has been pressed.
  if (a->output[R::iron_plate] > 7 && inventory_total(a->input) == 0) {
    b.press_ok = true;
    bot_log(b, "станок выдал 8 пластин (4 партии × 2.0 с = 8 с, 2 кВт): выход 8, вход пуст");
    f.go(kAutomationCollectAndCycle);
  } else if (f.t() > 16.0f) {
    bot_log(b, fmt::format("ОШИБКА: таймаут работы станка (output={}, input={}, progress={:.2f})",
                           a->output[R::iron_plate], inventory_total(a->input), a->progress));
    f.go(kAutomationCollectAndCycle);
  }
}

void collect_check(BotFrame& f) {
  BotState& b = f.bot;
  const u32 plates = f.state.inventory[R::iron_plate];
  const BuildingState* a = assembler_of(f.state);
  const u32 out = a ? inventory_total(a->output) : 0;
  // The 16 plates are 8 from the start plus 8 collected. An empty output alone isn't enough: with
  // no assembler out is 0 too, but the backpack stays at 8 and the check fails.
  b.collect_ok = plates >= 16 && out == 0;
  bot_log(b, fmt::format("F-сбор: пластин в рюкзаке {} (8 стартовых + 8 собранных), выход станка {} — {}", plates, out,
                         ok_word(b.collect_ok)));
}

// Clearing the timer with each step makes the next wait count from this moment, not from the start
// of the stage.
void next_recipe_step(BotState& b) {
  b.recipe_step += 1;
  b.step_timer = 0;
}

// G four times: plate → wire → gear → circuit → plate again.
void cycle_recipes(BotFrame& f) {
  BotState& b = f.bot;
  const BuildingState* a = assembler_of(f.state);
  b.step_timer += f.dt;
  switch (b.recipe_step) {
    case 0:
      // The first G waits until after the collection check at 0.78 s, so the plates are counted
      // before the recipe changes.
      if (f.t() < 0.95f) return;
      f.queue(act::CycleRecipe{});
      next_recipe_step(b);
      bot_log(b, "G ×1: Прокат пластины → Волочение провода (CopperWire)");
      return;
    case 1: {
      // A queued action doesn't show in the state at once, so the new recipe is read 0.3 s later.
      // A wrong recipe is only logged here; the sequence goes on.
      if (b.step_timer < 0.3f) return;
      const bool wire = a && a->assembly_recipe == AssemblyRecipeId::copper_wire;
      bot_log(
          b, fmt::format("рецепт после G ×1: {} (ожидалось CopperWire) — {}", assembler_recipe_text(a), ok_word(wire)));
      next_recipe_step(b);
      return;
    }
    case 2:
    case 3:
    case 4:
      // Three more presses, one for each step. Leaving frame rounding aside, G falls at 0.95,
      // 1.45, 1.63 and 1.81 s, and the final recipe is read at 2.21 s.
      if (b.step_timer < (b.recipe_step == 2 ? 0.2f : 0.18f)) return;
      f.queue(act::CycleRecipe{});
      next_recipe_step(b);
      return;
    case 5:
      if (b.step_timer < 0.4f) return;
      // Also depends on collect_ok: a failed collection makes the recipe check fail even when the
      // cycle came back to the plate.
      b.recipe_cycle_ok = a && a->assembly_recipe == AssemblyRecipeId::iron_plate && b.collect_ok;
      bot_log(b, fmt::format("G ×3: … → IronPlate; итог цикла: рецепт {} — {}", assembler_recipe_text(a),
                             ok_word(b.recipe_cycle_ok)));
      f.go(kAutomationConveyorGhost);
      return;
    default: return;
  }
}

bool collect_and_cycle(BotFrame& f) {
  const bool hold_f = in_window(f, 0.2f, 0.42f);
  // Taken after the F hold has ended at 0.42 s; the flag keeps it to one run.
  if (f.t() >= 0.78f && !f.bot.collect_checked) {
    f.bot.collect_checked = true;
    collect_check(f);
  }
  cycle_recipes(f);
  // cycle_recipes may have moved to the next stage in this same call. Testing the stage keeps a
  // late finish from also being logged as a timeout.
  if (f.bot.stage == kAutomationCollectAndCycle && f.t() > 9.0f) {
    bot_log(f.bot, "ОШИБКА: таймаут сбора/цикла рецептов станка");
    f.go(kAutomationConveyorGhost);
  }
  return hold_f;
}

// ---- 104: the conveyor ghost

void conveyor_ghost(BotFrame& f) {
  BotState& b = f.bot;
  const ConveyorGhost& g = f.m3.conveyor_ghost;
  if (f.first()) {
    f.queue(act::Teleport{-3.5f, 2.5f, 0.0f, 0.37f, 10.4f});
    bot_log(b, "стенд: телепорт игрока (-3.5, 2.5), yaw=0, dist=10.4 — голограмма конвейера в клетке (-4,-2)");
  }
  // A flag with a lower time bound makes each step happen once, on the first frame past its time,
  // since frames seldom fall on an exact moment. Selecting must come before rotating, which turns
  // the North direction to East.
  if (f.t() >= 1.0f && !b.conveyor_selected) {
    b.conveyor_selected = true;
    f.queue(act::Select{static_cast<u8>(ToolKind::Conveyor), 0});
    bot_log(b, "выбираю конвейер (7): направление берётся из камеры (yaw=0 → Север)");
  }
  if (f.t() >= 1.2f && !b.conveyor_rotated) {
    b.conveyor_rotated = true;
    f.queue(act::RotateConveyor{});
    bot_log(b, "R: поворот конвейера Север → Восток");
  }
  // Polled on each frame, because the ghost needs time to follow the queued actions. Asking for
  // East and the exact cell keeps a still unturned or misplaced hologram out of the shot.
  if (f.t() >= 1.45f && !b.ghost_shot_taken && g.active && g.valid && g.dir == Dir::east && g.x == kGhostX &&
      g.z == kGhostZ) {
    b.ghost_ok = true;
    b.ghost_shot_taken = true;
    request_shot(b, f.mode.shot_dir, "10-automation-ghost.png", 0.0f);
    bot_log(b, fmt::format(
                   "голограмма конвейера зелёная: клетка ({}, {}), направление {} (стрелка), подсказка «направление: "
                   "{} · R — повернуть» — снимаю 10-automation-ghost.png",
                   g.x, g.z, "Восток", "Восток"));
  }
  if (b.ghost_shot_taken && f.t() >= 2.6f) {
    f.queue(act::Cancel{});
    bot_log(b, "Esc — снимаю выбор конвейера");
    f.go(kAutomationLayLine);
  } else if (f.t() > 6.5f) {
    bot_log(b, fmt::format("ОШИБКА: голограмма конвейера не стала зелёной (active={}, valid={}, dir={}, cell=({},{}), "
                           "err={})",
                           g.active, g.valid, dir_name_ru(g.dir), g.x, g.z, debug_form(conveyor_error_text(g.reason))));
    // The failure path cancels as well, so the conveyor tool isn't left selected when lay_line
    // starts.
    f.queue(act::Cancel{});
    f.go(kAutomationLayLine);
  }
}

// ---- 105, 106: the line

void line_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  std::vector<std::pair<i32, i32>> tiles;
  bool all_east = true;
  for (const ConveyorState& c : s.conveyors) {
    tiles.emplace_back(c.tx, c.tz);
    all_east = all_east && c.dir == Dir::east;
  }
  // all_east stays true for an empty list, so the count of 4 is what makes a missing line fail.
  const bool four_east = s.conveyors.size() == 4 && all_east;
  const BuildingState* miner = first_building(s, BuildingType::auto_miner);
  const BuildingState* store = first_building(s, BuildingType::storage);
  const ResourceNodeState* vein = miner ? assigned_vein(s, miner->id) : nullptr;
  const std::optional<std::string> vein_id = vein ? std::optional<std::string>(vein->id) : std::nullopt;
  const bool placed_right =
      miner && near(miner->x, -4.5f) && near(miner->z, -1.5f) && store && near(store->x, 1.5f) && near(store->z, -1.5f);
  bool tiles_right = true;
  // Looks up each wanted tile among those found, so the order of the conveyors in the state
  // doesn't matter.
  for (const auto& t : kLineTiles) tiles_right = tiles_right && std::find(tiles.begin(), tiles.end(), t) != tiles.end();
  const BuildingPlacedCounts& placed = s.stats.buildings_placed;
  // An absent vein compares unequal to the name, so a drill without a target fails here without a
  // separate test. The 5 buildings are 2 prebuilt and 3 placed by the bot.
  b.line_ok = four_east && placed_right && tiles_right && s.buildings.size() == 5 && vein_id == "iron-a" &&
              s.stats.conveyors_placed == 4 && placed.assembler == 1 && placed.auto_miner == 1 && placed.storage == 1;
  bot_log(b, fmt::format("линия: конвейеров {} {}; построек {} (b1 генератор + b2 печь + b3 станок + бур + склад = 2 "
                         "предсобранные + 3 новых); бур ({:.1f},{:.1f}) цель {}, статус «{}»; склад ({:.1f},{:.1f}); "
                         "stats: конвейеров {}, построек станок/бур/склад {}/{}/{} — {}",
                         s.conveyors.size(), debug_form(tiles), s.buildings.size(), miner ? miner->x : 0.0f,
                         miner ? miner->z : 0.0f, debug_form(vein_id), miner ? miner_status_text(*miner, vein) : "",
                         store ? store->x : 0.0f, store ? store->z : 0.0f, s.stats.conveyors_placed, placed.assembler,
                         placed.auto_miner, placed.storage, ok_word(b.line_ok)));
}

// Queues the whole line on the first frame and reads the result 0.6 s later. The next stage
// follows even if line_check fails, so the rest of the run still yields its figures.
void lay_line(BotFrame& f) {
  if (f.first()) {
    for (const auto& [tx, tz] : kLineTiles) f.queue(tile_at(tx, tz, Dir::east));
    f.queue(building_at(BuildingType::auto_miner, -4.5f, -1.5f));
    f.queue(building_at(BuildingType::storage, 1.5f, -1.5f));
    bot_log(f.bot,
            "PlaceAt: конвейеры (-4,-2), (-3,-2), (-1,-2), (0,-2) — все East; автобур «Крот» (-4.5, -1.5); склад "
            "«Ковчег» (1.5, -1.5)");
  }
  if (f.t() >= 0.6f) {
    line_check(f);
    f.go(kAutomationExtraLoad);
  }
}

// Loads one more ingot by hand so that the assembler runs at the same time as the drill and the
// smelter; their 2 + 4 + 2 kW make the peak of 8 that the final check looks for.
bool extra_load(BotFrame& f) {
  BotState& b = f.bot;
  if (f.first()) {
    f.queue(act::Teleport{4.0f, 3.0f, 0.0f, 0.37f, 10.4f});
    bot_log(b, "стенд: телепорт к станку (4.0, 3.0) — доп. ручная загрузка 1 слитка во время работы линии (пик 8 кВт)");
  }
  const bool hold_f = in_window(f, 1.7f, 1.94f);
  // Up to 2.25 s there is only the F hold to report; everything below runs once, as it ends the
  // stage.
  if (f.t() < 2.25f) return hold_f;
  const BuildingState* a = assembler_of(f.state);
  const u32 input = a ? inventory_total(a->input) : 0;
  const float progress = a ? a->progress : 0.0f;
  // Either sign will do: the ingot may still lie in the input, or the batch may already be under
  // way.
  b.extra_load_ok = a && a->assembly_recipe == AssemblyRecipeId::iron_plate && (input > 0 || progress > 0.0f);
  bot_log(b, fmt::format("станок: доп. загрузка 1 слитка (F) — вход {}, прогресс {:.2f}, слитков в рюкзаке {}: {}",
                         input, progress, f.state.inventory[R::iron_ingot], ok_word(b.extra_load_ok)));
  // The overview position is set here, before the stage changes, because line_running does no
  // teleport of its own.
  f.queue(act::Teleport{-2.8f, 4.5f, 0.0f, 0.56f, 11.2f});
  bot_log(b, "стенд: обзор линии — игрок (-2.8, 4.5), yaw=0, pitch=0.56, dist=11.2");
  f.go(kAutomationLineRunning);
  return hold_f;
}

}  // namespace

// The result tells the caller whether F is held on this frame. Only the three stages that load or
// collect by hand can return true.
bool automation_machine_stage(BotFrame& f) {
  switch (f.bot.stage) {
    case kAutomationFirstStage: start(f); return false;
    case kAutomationPlaceAssembler: return place_and_load_assembler(f);
    case kAutomationRunAssembler: run_assembler(f); return false;
    case kAutomationCollectAndCycle: return collect_and_cycle(f);
    case kAutomationConveyorGhost: conveyor_ghost(f); return false;
    case kAutomationLayLine: lay_line(f); return false;
    case kAutomationExtraLoad: return extra_load(f);
    default: return false;
  }
}

}  // namespace korvan::app
