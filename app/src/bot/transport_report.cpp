/*
 * Builds the text of the transport scenario's report from the finished bot state and hands it over
 * to be written. The fixed parts, meaning title, pass text and description of the staging, sit in
 * constants, while the figures are formatted from BotState, GameState and the event counters at
 * the moment of the call. transport_report_text puts the state line and the metrics together and
 * passes them with the checks to the common checked_report_text. Nothing here changes the run, so
 * the bot must have filled in its timings, battery readings and verdict beforehand.
 */
#include "bot/transport_report.h"

#include <fmt/format.h>

#include "bot/checked_report.h"
#include "shared/state_lists.h"

namespace korvan::app {

namespace {

// Neighbouring literals without a comma join into one entry, and the comma ends it; a lost comma
// would silently merge two lines. The numbers are typed in and not computed, so a change to the
// demo or the loading must be carried over by hand. The cargo adds up as 6+2+8+4+3+2+7+4+2+1 = 39,
// then 8 and 6 from drilling make 53.
constexpr const char* kStandLines[] = {
    "  * демо create_transport_demo(default_seed()): 4 постройки (генератор −4.0,1.6; печь −6.6,−0.9; станок −6.9,4.2; "
    "склад −3.3,5.2),",
    "    40 узлов (36 старых + 4 передовых wild-*), 5/5 целей, research 7/7, инвентарь 12 пластин / 8 проводов / 4 "
    "шестерни / 3 схемы /",
    "    6 камня / 6 Fe-руды / 2 Cu-руды / 8 угля / 3 Fe-слитка / 2 Cu-слитка; время 187.0 (день, до заката 8 с), ровера "
    "нет.",
    "  * ввод — те же GameAction, что у клавиатуры: B (BuildVehicle), V (ToggleVehicle), H (ToggleLights), Shift+F "
    "(WithdrawHalf — загрузка),",
    "    F (frame.interact — бур/выгрузка); кадры 21/25 — стендовый Teleport (bot-only); 23–24 — без телепорта, своим "
    "ходом;",
    "    всё остальное — настоящие update_vehicle/интеграция ядра.",
    "  * сохранения — только savegame.bot.json (SaveBot/LoadBot); пользовательский savegame.json не затрагивается.",
    "  * демо-погрузка через Shift+F (Half = загрузить до 60): в отсек ушёл весь рюкзак — 39 ед. (Fe-руда 6, "
    "Cu-руда 2, уголь 8, камень 4, слитки Fe 3/Cu 2, пластины 7, провод 4, шестерни 2, схемы 1); затем бур +14 = 53/60.",
    "  * ВНИМАНИЕ: Half грузит весь рюкзак до 60, поэтому отсек наполняется 39 → 47 → 53 (рюкзак 39, бур днём +8, "
    "ночью +6).",
};

// Designated initializers must follow the order in which CheckedReport declares its fields. The 5
// equals the number of names in TRANSPORT_SHOTS and has to change with that list.
constexpr CheckedReport kForm{
    .title = "отчёт M5 «Транспорт и исследование Авроры-7» (KORVAN_BOT_SCENARIO=transport)",
    .pass_text =
        "PASS — ровер «Странник» (B/V/H), загрузка/выезд/бур на wild-iron-1, ночь+фары, возврат, выход, "
        "save/load, разгрузка, зарядка — 5/5 PNG",
    .shots = 5,
    .clock_words = "реальное время",
    .stand = kStandLines,
};

// The leading space belongs to the suffix, so it can directly follow the unit and leave no gap
// when there was no rescue.
std::string rescued(bool r) { return r ? " [страховка Teleport!]" : ""; }

std::string metrics(const BotState& b, const GameState& s, float charge_kw, const EventCounters& n) {
  std::string r;
  // The average covers only the frames count_speed accepted, those above 0.2 m/s, so standing
  // still does not lower it. A run that did not move gives 0 instead of dividing by zero.
  const float mean = b.speed_frames > 0 ? b.speed_sum / static_cast<float>(b.speed_frames) : 0.0f;
  r += fmt::format(
      "  * скорость: max {:.1f} м/с (лимит 12.0), средняя в движении {:.1f} м/с; путь к wild-iron-1 {:.1f} "
      "с{}, обратно {:.1f} с{}\n",
      b.max_speed, mean, b.out_secs, rescued(b.out_rescued), b.back_secs, rescued(b.back_rescued));
  r += fmt::format(
      "  * заряд: сборка {:.1f} кДж → у wild-iron-1 {:.1f} → ночь {:.1f} → на стоянке у базы {:.1f} → конец "
      "{:.1f}; зарядка на базе {:.2f} кВт (1.2–2.1)\n",
      b.battery_built, b.battery_at_deposit, b.battery_at_night, b.battery_at_base, b.battery_at_end, charge_kw);
  // The cargo numbers in this line are fixed text; only the four times come from the run.
  r += fmt::format(
      "  * тайминги: выезд {:.2f} с, возврат {:.2f} с, t_stop={:.2f} (state.time), конец {:.2f}; груз: 39 "
      "(демо-рюкзак) + 14 (бур wild) = 53 → выгружено в рюкзак (Fe-руда 0→20, уголь 0→8, пластины 0→7)\n",
      b.out_secs, b.back_secs, b.stop_time, s.time);
  r += fmt::format(
      "  * события: VehicleBuilt {}, VehicleBoarded {}, VehicleLeft {}, VehicleLights {}, VehicleMined {}, "
      "CargoLoaded {}, CargoUnloaded {}\n",
      n.vehicle_built, n.vehicle_boarded, n.vehicle_left, n.vehicle_lights, n.vehicle_mined, n.cargo_loaded,
      n.cargo_unloaded);
  r += fmt::format("  * передовые залежи: {}\n", join_texts(wild_node_lines(s.nodes), "; "));
  return r;
}

}  // namespace

std::string transport_report_text(const BotState& b, const GameState& s, const Verdict& v,
                                  const std::vector<std::string>& shot_texts, float charge_kw,
                                  const EventCounters& counters) {
  // A default rover lets the line be formatted without one. The s.vehicle tests further down make
  // cargo, occupied and lights_on read 0 and false in that case, whatever the defaults are.
  const VehicleState rover = s.vehicle.value_or(VehicleState{});
  const std::string state_line = fmt::format(
      "Состояние: version={}, узлов {} (wild 4), построек {}, целей {}, research {}/7; ровер: x={:.2f} "
      "z={:.2f} yaw={:.2f} заряд {:.1f}/36 кДж, отсек {}/60, occupied={}, lights_on={}\n",
      s.version, s.nodes.size(), s.buildings.size(), s.completed_objectives.size(), s.research.completed.size(),
      rover.x, rover.z, rover.yaw, rover.battery_kj, s.vehicle ? inventory_total(rover.cargo) : 0,
      s.vehicle && rover.occupied, s.vehicle && rover.lights_on);
  return checked_report_text(kForm, v, b, s.time, state_line, metrics(b, s, charge_kw, counters), b.transport_checks,
                             shot_texts);
}

void write_transport_report(const BotState& bot, const Mode& mode, const GameState& s, const Verdict& v,
                            const std::vector<std::string>& shot_texts, float charge_kw,
                            const EventCounters& counters) {
  // The whole text is finished before the write begins, so formatting does not happen with the
  // file half written.
  write_report_file(mode, "bot-transport-report.txt", transport_report_text(bot, s, v, shot_texts, charge_kw, counters),
                    "transport-отчёт");
}

}  // namespace korvan::app
