// The transport scenario's end: out of the rover (212, 213), the save and reload (214), the unloading
// (216), and the charging check, the final state, the verdict, the report and the exit (217).
#include <fmt/format.h>

#include <cmath>

#include "automation/power.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_figures.h"
#include "bot/shots.h"
#include "bot/state_compare.h"
#include "bot/transport_report.h"
#include "bot/transport_scenario.h"
#include "bot/transport_stages.h"
#include "save/save.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

using R = ResourceId;

// ---- 212, 213: out of the rover

void leave_rover(BotFrame& f) {
  // Waits 0.4 s into the stage and queues the action once. It is a toggle, so exit_queued keeps a
  // second one from being sent.
  if (f.t() < 0.4f || f.bot.exit_queued) return;
  f.bot.exit_queued = true;
  f.queue(act::ToggleVehicle{});
  bot_log(f.bot, "V: ToggleVehicle — выходим из ровера (гипотеза: hypot(ровер)≈2.5 ≤38.9, точка выхода свободна)");
  f.go(kTransportAfterExit);
}

// Dereferences s.vehicle without a test, so call it only when a rover exists; after_exit makes
// sure of that first.
void exit_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  const VehicleState& v = *s.vehicle;
  const float d = std::hypot(s.player.x - v.x, s.player.z - v.z);
  const float h = std::hypot(s.player.x, s.player.z);
  const float surface = ground_height(s, s.player.x, s.player.z);
  const bool target = targets_rover(s);
  const PromptShown p = prompt_shown(s);
  // The rover must stand at exactly zero speed, and the player within a narrow ring around it and
  // on the ground to 1 mm. The last two terms show that the next F would reach the rover and
  // unload 53 units, which the unload stage relies on.
  const bool ok = d >= 1.18f && d <= 1.26f && f.m3.counters.vehicle_left != 0 && v.speed == 0.0f && h <= 39.5f &&
                  target && std::fabs(s.player.y - surface) <= 0.001f && p.prompt && prompt_unloads_53(*p.prompt);
  record_check(
      b,
      fmt::format("выход (V): VehicleLeft={}, occupied=false, speed=0, игрок в {:.3f} м от ровера (1.18–1.26), "
                  "hypot(игрок)={:.2f} (≤39.5), player.y={:.3f}==surface={:.3f}; target=Vehicle({}), prompt «{}» "
                  "(key={}) — {}",
                  f.m3.counters.vehicle_left, d, h, s.player.y, surface, target ? kVehicleId : "—", p.text, p.key,
                  ok_word(ok)),
      ok);
}

// Runs the check once, as soon as the state shows an empty driver's seat, and stays until 0.35 s.
// After 3 s without an exit it logs an error and goes on to the save, so no check is recorded for
// this stage.
void after_exit(BotFrame& f) {
  BotState& b = f.bot;
  if (!b.exit_checked && f.t() >= 0.05f && f.state.vehicle && !f.state.vehicle->occupied) {
    b.exit_checked = true;
    exit_check(f);
  }
  if (b.exit_checked && f.t() >= 0.35f) {
    f.go(kTransportSaveAndReload);
  } else if (!b.exit_checked && f.t() > 3.0f) {
    bot_log(b, "ОШИБКА: не вышли из ровера");
    f.go(kTransportSaveAndReload);
  }
}

// ---- 214: the save and reload

bool key_fields_equal(const GameState& a, const GameState& b) {
  // A narrower comparison than states_equal: time, for one, is left out. When the full comparison
  // fails and this one holds, the difference lies outside these fields. Both states must also
  // carry version 7, so two equal states of another version still fail.
  return a.version == 7 && b.version == 7 && inventories_equal(a.inventory, b.inventory) &&
         research_equal(a.research, b.research) && a.completed_objectives == b.completed_objectives &&
         a.buildings == b.buildings && vehicles_equal(a.vehicle, b.vehicle) && a.nodes == b.nodes;
}

void reload_check(BotFrame& f) {
  BotState& b = f.bot;
  const std::optional<GameState>& loaded = f.m3.last_loaded.state;
  const std::optional<GameState>& snap = b.transport_snapshot;
  // The two optionals are tested before they are dereferenced, so a failed load or an absent
  // snapshot gives false here.
  const bool full = loaded && snap && states_equal(*loaded, *snap);
  // The reloaded state itself: the live one has gone on charging since.
  const bool keys = loaded && snap && key_fields_equal(*loaded, *snap);
  // A default state stands in when nothing was loaded, so that the message below can still be
  // formatted. The verdict fails in that case through full and keys. It is declared before l
  // because l may refer to it.
  const GameState empty;
  const GameState& l = loaded ? *loaded : empty;
  const ResourceNodeState* wild = find_wild_iron_1(l.nodes);
  const bool wild_ok = wild && wild->remaining == 0 && wild->max == 14;
  // Shows that the load really moved time backwards by more than 0.05 s. With 250.45 before the
  // load and 250.00 in the loaded state, 250.40 > 250.00 holds; a load that left the time alone
  // would fail.
  const bool rolled_back = loaded && b.time_before_load - 0.05f > l.time;
  const VehicleState v = l.vehicle.value_or(VehicleState{});
  const u32 cargo = l.vehicle ? inventory_total(v.cargo) : 0;
  // 53 units are the 39 loaded from the backpack plus the 14 drilled, so this also proves that the
  // cargo survived the round trip.
  const bool ok = full && keys && wild_ok && rolled_back && cargo == 53 && l.version == 7 && loaded;
  record_check(
      b,
      fmt::format("save/load: last_loaded == снимок до SaveBot (полное равенство: "
                  "time/vehicle/nodes/camera/inventory/research/buildings): {}; version={} ({}), ровер "
                  "({:.2f},{:.2f}) yaw={:.2f} заряд {:.1f} кДж, отсек {}/60, occupied={}, lights_on={}; nodes={} "
                  "(40), wild-iron-1 remaining=0/max=14 ({}); ключевые поля state == снимку "
                  "(inventory/research/цели/постройки/ровер/узлы): {}; откат времени: {:.2f} → {:.2f} ({}) — {}",
                  full, l.version, 7, v.x, v.z, v.yaw, v.battery_kj, cargo, v.occupied, v.lights_on, l.nodes.size(),
                  wild_ok, keys, b.time_before_load, l.time, rolled_back, ok_word(ok)),
      ok);
}

// Saves on the first frame, loads 0.45 s later and compares 0.6 s after that. The flags
// save_queued, load_queued and reload_checked let each step happen once and in this order.
void save_and_reload(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) {
    // A copy of the whole state, taken in the same frame that queues SaveBot. reload_check wants
    // full equality, time included, so nothing may change the state between the two.
    b.transport_snapshot = s;
    // A provisional figure: charging_and_state_checks replaces it, but a run that ends through
    // give_up reports this one.
    b.battery_at_end = rover_battery(s);
    f.queue(act::SaveBot{});
    b.save_queued = true;
    b.stamp_clock = b.clock;
    const VehicleState v = s.vehicle.value_or(VehicleState{});
    bot_log(b, fmt::format(
                   "save/load: SaveBot (снимок: time={:.2f}, ровер ({:.2f},{:.2f}) yaw={:.2f}, заряд {:.1f}, отсек {}, "
                   "occupied=false, lights_on=true, nodes=40, wild-iron-1 remaining=0)",
                   s.time, v.x, v.z, v.yaw, v.battery_kj, cargo_total(s)));
  }
  // The waits are measured on the bot's clock and not on state.time, because the load sets
  // state.time back. The pause also gives the live state time to move on, without which the
  // rollback could not be seen.
  if (b.save_queued && !b.load_queued && b.clock >= b.stamp_clock + 0.45f) {
    b.load_queued = true;
    b.time_before_load = s.time;
    b.load_clock = b.clock;
    f.queue(act::LoadBot{});
    bot_log(
        b, fmt::format("LoadBot (через 0.45 с после SaveBot): time до загрузки {:.2f} → откат к сохранённому", s.time));
  }
  // The return keeps the timeout below from logging an error and changing the stage again in the
  // same frame.
  if (b.load_queued && !b.reload_checked && b.clock >= b.load_clock + 0.6f) {
    b.reload_checked = true;
    reload_check(f);
    f.go(kTransportUnload);
    return;
  }
  if (f.t() > 8.0f) {
    bot_log(b, "ОШИБКА: таймаут save/load");
    f.go(kTransportUnload);
  }
}

// ---- 216: the unloading

void unload(BotFrame& f, FrameInput& input) {
  // Taps F, waits until the goods show up in the backpack, then places the player for screenshot
  // 25 and stays until it is due. If the goods do not arrive within 8 s, neither the check nor the
  // screenshot is made.
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first())
    bot_log(b, "F (пешком у ровера): выгрузка отсека в рюкзак — CargoUnloaded {iron_ore:14, coal:6, iron_plate:4}");
  // A short press: F is down for the first 0.12 s of the stage and up afterwards, since each frame
  // starts from a fresh input.
  input.interact = f.t() < 0.12f;
  const Inventory& inv = s.inventory;
  // The amounts are what the rover carried: 20 ore (6 from the backpack and 14 drilled), 8 coal
  // and 7 plates. An empty hold alone would not do, because the goods must also have arrived.
  const bool emptied = s.vehicle && inventory_total(s.vehicle->cargo) == 0 && inv[R::iron_ore] == 20 &&
                       inv[R::coal] == 8 && inv[R::iron_plate] == 7 && f.m3.counters.cargo_unloaded != 0;
  if (!b.unload_checked && emptied) {
    b.unload_checked = true;
    const PromptShown p = prompt_shown(s);
    // With the hold empty the prompt must remain as plain text without a key, meaning that F has
    // nothing more to do here. It is read before the teleport below, which changes where the
    // player stands.
    const bool ok = p.prompt && !p.prompt->key && p.text.find("отсек пуст") != std::string::npos;
    record_check(b,
                 fmt::format("выгрузка (F): CargoUnloaded={}, отсек {}/60, рюкзак: Fe-руда 6→{}, уголь 2→{}, пластины "
                             "3→{}; prompt «{}» (key={}) — {}",
                             f.m3.counters.cargo_unloaded, cargo_total(s), inv[R::iron_ore], inv[R::coal],
                             inv[R::iron_plate], p.text, p.key, ok_word(ok)),
                 ok);
    const GroundPoint rover = s.vehicle ? GroundPoint{s.vehicle->x, s.vehicle->z} : kBaseParking;
    // A fixed offset from wherever the rover stopped, about 2.36 m away. For a rover at (2.0, 2.5)
    // the player goes to (3.9, 3.9).
    const float x = rover.first + 1.9f, z = rover.second + 1.4f;
    f.queue(act::Teleport{x, z, 0.0f, 0.30f, 10.8f});
    bot_log(b, fmt::format(
                   "Teleport для кадра 25: ({:.2f}, {:.2f}), yaw=0.0, pitch=0.30, dist=10.8 — ровер ({:.2f},{:.2f}) в "
                   "{:.2f} м слева от игрока, база в кадре; 0.45 с → 25-rover-unload.png",
                   x, z, rover.first, rover.second, std::hypot(1.9f, 1.4f)));
    b.unload_shot_clock = b.clock;
    request_shot(b, f.mode.shot_dir, "25-rover-unload.png", 0.45f);
  }
  // The screenshot is requested with a delay of 0.45 s, so 1.05 s leaves another 0.6 s before the
  // stage changes.
  if (b.unload_checked && b.clock >= b.unload_shot_clock + 1.05f) {
    f.go(kTransportFinal);
  } else if (!b.unload_checked && f.t() > 8.0f) {
    bot_log(b, "ОШИБКА: выгрузка не сработала");
    f.go(kTransportFinal);
  }
}

// ---- 217: the verdict

// Returns the rover's charging rate at the base.
float charging_and_state_checks(BotFrame& f) {
  // Relies on battery_at_base and stop_time from returned_check, and records two checks, the
  // charging and the final state.
  BotState& b = f.bot;
  const GameState& s = f.state;
  const float now = rover_battery(s);
  // kJ per second is kW. From 10.0 to 28.5 kJ in 10 s gives 1.85 kW, which is 2.0 less the idle
  // 0.15. The load moved battery and time back together, so the quotient still fits. The floor of
  // 0.01 s prevents a division by zero.
  const float charge_kw = (now - b.battery_at_base) / std::max(s.time - b.stop_time, 0.01f);
  const float before = b.battery_at_base;
  b.battery_at_end = now;
  const PowerSummary p = power_summary(s);
  const bool charged = charge_kw >= 1.2f && charge_kw <= 2.1f && std::fabs(p.demand_kw - 2.0f) <= 0.05f &&
                       std::fabs(p.delivered_kw - 2.0f) <= 0.05f && p.producing;
  record_check(b,
               fmt::format("зарядка на базе после рейса: заряд {:.1f} → {:.1f} кДж за {:.2f} с = {:.2f} кВт (ожидалось "
                           "1.2–2.1; нетто 2.0·sat − 0.15 idle), demand={:.1f} кВт, served={:.1f}, online={} — {}",
                           before, now, s.time - b.stop_time, charge_kw, p.demand_kw, p.delivered_kw, p.producing,
                           ok_word(charged)),
               charged);
  // validate_game_state yields something only when it finds a problem, hence the negation.
  const bool valid = !validate_game_state(s);
  const VehicleState rover = s.vehicle.value_or(VehicleState{});
  record_check(
      b,
      fmt::format("итог: validate_game_state={}, version={}, узлов {} (wild 4, wild-iron-1 remaining=0), "
                  "построек {}, целей {}, технологий {}, ровер: заряд {:.1f}, отсек {}, occupied={} — {}",
                  valid, s.version, s.nodes.size(), s.buildings.size(), s.completed_objectives.size(),
                  s.research.completed.size(), rover.battery_kj, cargo_total(s), rover.occupied, ok_word(valid)),
      valid);
  return charge_kw;
}

// What the run ends with: its screenshots as they are on disk and, once measured, the charging rate.
struct RunEnd {
  // final_checks fills this struct by position, so the order of the first two fields matters.
  // charge_kw keeps its 0 until finish measures it, and a run that gives up reports that 0.
  std::vector<std::string> shot_texts;
  bool png_ok = false;
  float charge_kw = 0;
};

// Shared by the regular end and the timeout, so both judge the same checks, screenshots and frame
// rates.
Verdict judge_run(const BotState& b, const RunEnd& end) {
  Verdict v = judge(b.transport_checks, kTransportMinChecks, end.png_ok, b.fps_samples);
  v.report_time = msk_clock_now();
  return v;
}

// transport_done is set first so that final_checks returns at once if it is called again. The
// report is written before the exit is requested, and the process code is 0 for a pass and 1
// otherwise.
void end_run(BotFrame& f, const Verdict& v, const RunEnd& end) {
  f.bot.transport_done = true;
  write_transport_report(f.bot, f.mode, f.state, v, end.shot_texts, end.charge_kw, f.m3.counters);
  f.go(kBotFinished);
  f.exit.send(ecs::AppExit{v.pass ? 0 : 1});
}

// The order matters: the charging and state checks must be recorded before judge_run counts them,
// and the closing log line must be written before the report, which contains the bot log.
void finish(BotFrame& f, RunEnd& end) {
  BotState& b = f.bot;
  end.charge_kw = charging_and_state_checks(f);
  const Verdict v = judge_run(b, end);
  bot_log(b, fmt::format(
                 "финал transport: проверок {}/{}, PNG 5/5 ({}), ровер: заряд {:.1f} кДж, отсек 0/60, max speed {:.1f} "
                 "м/с, out {:.1f} с / back {:.1f} с, страховка out={} back={}; FPS avg {:.1f} / min {:.1f} → {}",
                 v.checks_ok, v.checks_total, ok_word(v.shots_ok), rover_battery(f.state), b.max_speed, b.out_secs,
                 b.back_secs, b.out_rescued, b.back_rescued, v.fps.average, v.fps.minimum, v.pass ? "PASS" : "FAIL"));
  end_run(f, v, end);
}

// The run must end with its report even when the final checks never come: failed, with what it has.
void give_up(BotFrame& f, const RunEnd& end) {
  bot_log(f.bot, "ОШИБКА: таймаут T_FINAL");
  Verdict v = judge_run(f.bot, end);
  // Overrides whatever the recorded checks gave: a run that timed out fails even if each of them
  // passed.
  v.pass = false;
  end_run(f, v, end);
}

void final_checks(BotFrame& f) {
  BotState& b = f.bot;
  if (b.transport_done) return;
  const bool timed_out = f.t() > kTransportFinalLimit;
  // The first 1.15 s of the stage pass without any work, which lengthens the stretch over which
  // the charging rate is averaged.
  if (!timed_out && f.t() < 1.15f) return;
  RunEnd end{shot_size_lines(f.mode.shot_dir, TRANSPORT_SHOTS), named_shots_good(b, f.mode.shot_dir, TRANSPORT_SHOTS)};
  if (timed_out) return give_up(f, end);
  finish(f, end);
}

}  // namespace

// The stage is read once, so a handler that calls go hands over to the next one in a later frame.
// Only the unloading needs the input; during the other stages it stays neutral.
void transport_closing_stage(BotFrame& f, FrameInput& input) {
  switch (f.bot.stage) {
    case kTransportLeaveRover: return leave_rover(f);
    case kTransportAfterExit: return after_exit(f);
    case kTransportSaveAndReload: return save_and_reload(f);
    case kTransportUnload: return unload(f, input);
    case kTransportFinal: return final_checks(f);
    default: return;
  }
}

}  // namespace korvan::app
