// The transport scenario's trip: the drive out to "wild-iron-1" (206), the day drill (207), the wait for
// the night (208), the headlights (209), the night drill (210) and the drive back to the base (211).
#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "automation/interaction.h"
#include "automation/power.h"
#include "automation/rover.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_figures.h"
#include "bot/shots.h"
#include "bot/steering.h"
#include "bot/transport_scenario.h"
#include "bot/transport_stages.h"
#include "engine/walk.h"

namespace korvan::app {

namespace {

using R = ResourceId;

// Shorter than the stage limits of 26 and 34 s, so the rescue comes first and the drive still has
// time to finish and be checked.
constexpr float kOutRescueAfter = 15.0f, kBackRescueAfter = 25.0f;  // game seconds

std::string rescued(bool r) { return r ? " [страховка Teleport!]" : ""; }

// Without a rover the distance is 0, the same as standing on the target, so a small value alone
// does not prove an arrival.
float rover_distance_to(const GameState& s, GroundPoint p) {
  return s.vehicle ? std::hypot(p.first - s.vehicle->x, p.second - s.vehicle->z) : 0.0f;
}
float rover_speed(const GameState& s) { return s.vehicle ? s.vehicle->speed : 0.0f; }

// Coal and plates are fixed because drilling adds nothing but ore. Total and ore therefore rise
// together: 39 and 6 after loading, 47 and 14 after the day drill, 53 and 20 after the night
// drill.
bool cargo_holds(const GameState& s, u32 total, u32 ore) {
  if (!s.vehicle) return false;
  const Inventory& c = s.vehicle->cargo;
  return inventory_total(c) == total && c[R::iron_ore] == ore && c[R::coal] == 8 && c[R::iron_plate] == 7;
}

// A missing deposit reads as 0, just like an exhausted one, so night_drill looks the node up again
// before it passes its check.
u32 deposit_left(const GameState& s) {
  const ResourceNodeState* n = find_wild_iron_1(s.nodes);
  return n ? n->remaining : 0;
}

// Must run before the first drive call of a leg. The fresh RoverDrive keeps controller state, such
// as the back-off timer, from carrying over from the way out to the way back.
void start_drive(BotFrame& f, GroundPoint target, float radius) {
  f.bot.drive_target = target;
  f.bot.arrive_radius = radius;
  f.bot.rover = RoverDrive{};
}

// Throttle, steering and brake toward the drive target; true once there and standing.
bool drive(BotFrame& f, FrameInput& input) {
  // The controller keeps its memory between frames in f.bot.rover, so this is meant to be called
  // once per frame with that frame's dt.
  const auto [tx, tz] = f.bot.drive_target;
  return drive_toward(f.state, tx, tz, f.bot.arrive_radius, input, f.bot.rover, f.dt);
}

// ---- 206, 207: out to the far deposit and the day drill

void rescue_out(BotFrame& f) {
  // Places the rover on the line from the origin to the deposit, 3.2 m short of it. For a deposit
  // at (30, 40) the distance is 50 and the point is (28.08, 37.44). The lower bound of 0.001
  // avoids a division by zero if the target is the origin itself.
  BotState& b = f.bot;
  const auto [dx, dz] = b.drive_target;
  const float from_origin = std::max(std::hypot(dx, dz), 0.001f);
  const float x = dx - dx / from_origin * kDepositRadius, z = dz - dz / from_origin * kDepositRadius;
  b.out_rescued = true;
  f.queue(act::Teleport{x, z, 4.452996f, 0.34f, 11.8f});
  bot_log(b, fmt::format("СТРАХОВКА (out > 15 с): Teleport ровера в запасную точку ({:.2f}, {:.2f})", x, z));
}

void arrival_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // Game time since the start of the leg, any rescue included. The report prints it with the
  // rescue note beside it.
  b.out_secs = s.time - b.out_started;
  b.battery_at_deposit = rover_battery(s);
  const float dist = rover_distance_to(s, b.drive_target);
  const bool target = targets_node(s, kFarDeposit);
  const PromptShown p = prompt_shown(s);
  // 3.4 m allows 0.2 m beyond the arrival radius. Being near is not enough: F must act on this
  // very deposit and the prompt must offer the drill, or the next stage would hold the key for
  // nothing.
  const bool ok =
      dist <= 3.4f && f.m3.counters.vehicle_boarded != 0 && target && p.prompt && prompt_drills_iron(*p.prompt);
  record_check(
      b,
      fmt::format("прибытие к wild-iron-1: dist={:.2f} (≤3.4), speed={:.2f} (≤0.1), заряд {:.1f} кДж (был 36), "
                  "путь {:.1f} с{}; find_interact_target=Node(wild-iron-1) ({}), prompt «{}» (key={}); залежь "
                  "remaining={} — {}",
                  dist, rover_speed(s), b.battery_at_deposit, b.out_secs, rescued(b.out_rescued), target, p.text, p.key,
                  deposit_left(s), ok_word(ok)),
      ok);
}

void drive_out(BotFrame& f, FrameInput& input) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) {
    const ResourceNodeState* n = find_wild_iron_1(s.nodes);
    // If the deposit is missing the rover heads for the origin, and the arrival check then fails
    // for want of the right target.
    start_drive(f, n ? GroundPoint{n->x, n->z} : GroundPoint{0.0f, 0.0f}, kDepositRadius);
    b.out_started = s.time;
    bot_log(b, fmt::format("выезд: цель wild-iron-1 ({:.2f}, {:.2f}), arrive=3.2; контроллер: газ/тормоз/руль; при "
                           "|speed|≥9.0 — кадр 23",
                           b.drive_target.first, b.drive_target.second));
  }
  // Called on the first frame too, after start_drive has set the target.
  const bool arrived = drive(f, input);
  const float speed = std::fabs(rover_speed(s));
  // The picture is taken 0.55 s after the request. At 9 m/s the rover covers 4.95 m by then, so
  // more than 5 m to go keeps it on the road when the shot falls due.
  if (!b.drive_shot_taken && speed >= 9.0f && rover_distance_to(s, b.drive_target) > 5.0f) {
    b.drive_shot_taken = true;
    request_shot(b, f.mode.shot_dir, "23-rover-drive.png", 0.55f);
    bot_log(b,
            fmt::format("кадр 23 (через 0.55 с): езда со скоростью {:.1f} м/с — ровер в движении, пыль из-под колёс, "
                        "камера погони, панель «ЗА РУЛЁМ»",
                        speed));
  }
  // Asks for a nearly complete stop in addition to the controller's own word, because the drilling
  // starts from a standing rover.
  if (arrived && speed <= 0.02f) {
    arrival_check(f);
    f.go(kTransportDayDrill);
    return;
  }
  // The rescue does not end the stage. The controller goes on from the new place, so the arrival
  // is still checked in the usual way.
  if (s.time - b.out_started > kOutRescueAfter && !b.out_rescued) rescue_out(f);
  if (f.t() > 26.0f) {
    bot_log(b, "ОШИБКА: таймаут выезда к wild-iron-1");
    f.go(kTransportDayDrill);
  }
}

void day_drill(BotFrame& f, FrameInput& input) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first())
    bot_log(b, "бур днём: удерживаю F до remaining==6 (8 ед. → отсек 18/60); 8×VehicleMined; заряд падает");
  const u32 left = deposit_left(s);
  // Holds F while 7 or more units remain and lets go at 6, which takes 8 of the 14 and leaves the
  // rest for the night.
  if (left >= 7) {
    input.interact = true;
  } else if (!b.day_drill_checked) {
    b.day_drill_checked = true;
    const u32 mined = f.m3.counters.vehicle_mined;
    const DayPhase phase = day_phase(s.time);
    // An unchanged zero of ore in the backpack shows that the drill fills the rover's hold. The
    // gathered total is 14 + 8 = 22. Dusk is required, so the drilling must end between 195 and
    // 210 s of the day, and slower driving earlier in the run can fail this check.
    const bool ok = mined >= 8 && cargo_holds(s, 47, 14) && left == 6 && s.inventory[R::iron_ore] == 0 &&
                    s.stats.gathered[R::iron_ore] == 22 && phase == DayPhase::Dusk;
    record_check(
        b,
        fmt::format("бур днём: VehicleMined={} (8 ед.), отсек {}/60 (Fe-руда 14 = 6 из рюкзака + 8 бура, уголь 8, "
                    "пластины 7), рюкзак Fe-руды {} (не изменился: 0), stats.gathered[iron_ore]={} (14+8=22), "
                    "remaining={} (6), фаза {} — {}",
                    mined, cargo_total(s), s.inventory[R::iron_ore], s.stats.gathered[R::iron_ore], left,
                    diag_name(phase), ok_word(ok)),
        ok);
    // Setting the stage here and returning skips the timeout test, which would otherwise log an
    // error for a drill that has just succeeded.
    f.go(kTransportWaitForNight);
    return;
  }
  if (f.t() > 16.0f) {
    bot_log(b, "ОШИБКА: таймаут дневного бура до remaining==6");
    f.go(kTransportWaitForNight);
  }
}

// ---- 208–210: the night, the headlights, the night drill

void wait_for_night(BotFrame& f) {
  // Sends no input at all; the rover stands with its driver aboard until the time comes.
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) bot_log(b, "ожидание ночи: стоим в кресле (idle 0.15 кВт) до t≥211.0 (ночь 210..255)");
  // One second past the start of night at 210, which keeps the phase test clear of the boundary.
  // This compares the running game time directly, so it assumes the scenario is still in its first
  // day.
  if (s.time >= 211.0f) {
    const DayPhase phase = day_phase(s.time);
    const float light = daylight(s.time);
    // Only a reading for the report; the check itself depends on daylight and phase.
    b.battery_at_night = rover_battery(s);
    record_check(b,
                 fmt::format("ночь: t={:.1f} (≥211), day_phase={}, daylight={:.3f} (<0.05), заряд в кресле на стоянке "
                             "{:.1f} кДж",
                             s.time, diag_name(phase), light, b.battery_at_night),
                 light < 0.05f && phase == DayPhase::Night);
    f.go(kTransportHeadlights);
  } else if (f.t() > 30.0f) {
    bot_log(b, "ОШИБКА: не дождались ночи (t≥211)");
    f.go(kTransportHeadlights);
  }
}

void headlights(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) {
    f.queue(act::ToggleLights{});
    bot_log(b, "H: ToggleLights — фары ночью (lights_on=true; горят при battery>0)");
    // The action has only been queued, so the state is looked at from the next frame on. Queuing
    // it once matters because a second toggle would undo the first.
    return;
  }
  if (s.vehicle && s.vehicle->lights_on) {
    // The state shows that the lights are on, and the counter adds that the event was sent as
    // well. Without lights the stage gives up after 2 s and night_drill cannot take its
    // screenshot.
    const bool ok = f.m3.counters.vehicle_lights != 0;
    record_check(b,
                 fmt::format("фары (H): VehicleLights={} on=true, lights_on={}, заряд {:.1f} кДж (>0 → горят) — {}",
                             f.m3.counters.vehicle_lights, s.vehicle->lights_on, s.vehicle->battery_kj, ok_word(ok)),
                 ok);
    f.go(kTransportNightDrill);
  } else if (f.t() > 2.0f) {
    bot_log(b, "ОШИБКА: фары не включились");
    f.go(kTransportNightDrill);
  }
}

void night_drill(BotFrame& f, FrameInput& input) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first())
    bot_log(b, "бур ночью с фарами: удерживаю F до remaining==0 (6 ед. → отсек 24/60); при remaining≤2 — кадр 24");
  const u32 left = deposit_left(s);
  const bool lights = s.vehicle && s.vehicle->lights_on;
  // Stands before the drilling part on purpose: the final check needs night_shot_taken, so the
  // flag must be set before remaining 0 is handled. Waiting for 2 units or fewer puts the picture
  // near the end of the drill.
  if (!b.night_shot_taken && left <= 2 && lights) {
    b.night_shot_taken = true;
    request_shot(b, f.mode.shot_dir, "24-rover-night.png", 0.2f);
    bot_log(b, fmt::format("кадр 24 (ночь, фары): remaining={}, lights_on=true, daylight={:.3f} — ровер с фарами у "
                           "передовой залежи, ночное небо/туман, HUD «ЗА РУЛЁМ»",
                           left, daylight(s.time)));
  }
  if (left > 0) {
    input.interact = true;
  } else {
    const ResourceNodeState* n = find_wild_iron_1(s.nodes);
    // An exhausted deposit must offer nothing more, neither a target nor a prompt.
    const bool no_target = !find_interact_target(s), no_prompt = !interaction_prompt(s);
    const u32 mined = f.m3.counters.vehicle_mined;
    // The counter runs over both drills, 8 by day and 6 by night, hence 14. The hold has 39 + 14 =
    // 53 units, of which 6 + 14 = 20 are ore. The node itself must still exist with its maximum of
    // 14.
    const bool ok =
        mined >= 14 && cargo_holds(s, 53, 20) && n && n->max == 14 && no_target && no_prompt && b.night_shot_taken;
    record_check(
        b,
        fmt::format("бур ночью: всего VehicleMined={} (14), отсек {}/60 (Fe-руда 20 = 6 из рюкзака + 14 бура, "
                    "уголь 8, пластины 7, + прочий демо-груз), remaining=0/max=14, find_interact_target=None ({}), "
                    "prompt=None ({}), заряд {:.1f} кДж, кадр 24 снят={} — {}",
                    mined, cargo_total(s), no_target, no_prompt, rover_battery(s), b.night_shot_taken, ok_word(ok)),
        ok);
    f.go(kTransportDriveBack);
    return;
  }
  if (f.t() > 14.0f) {
    bot_log(b, "ОШИБКА: таймаут ночного бура до remaining==0");
    f.go(kTransportDriveBack);
  }
}

// ---- 211: back to the base

void log_drive_back(BotFrame& f) {
  const GameState& s = f.state;
  if (!s.vehicle) return;
  const VehicleState& v = *s.vehicle;
  const auto [tx, tz] = f.bot.drive_target;
  // Heading is measured from the z axis, which is why x comes first in atan2. Wrapping keeps the
  // error on the short way round: a bearing of -3.0 with a yaw of 3.0 gives -6.0, which becomes
  // about 0.28.
  const float err = wrap_pi(std::atan2(tx - v.x, tz - v.z) - v.yaw);
  bot_log(f.bot, fmt::format("  возврат: t={:.1f} ровер ({:.1f},{:.1f}) dist={:.1f} speed={:.2f} yaw={:.2f} err={:.2f} "
                             "rev_t={:.1f}",
                             s.time, v.x, v.z, rover_distance_to(s, f.bot.drive_target), v.speed, v.yaw, err,
                             f.bot.rover.backoff_timer));
}

void returned_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  // Battery and time are stored together as the starting point from which
  // charging_and_state_checks later computes the charging rate.
  b.battery_at_base = rover_battery(s);
  b.stop_time = s.time;
  b.back_secs = s.time - b.back_started;
  const PowerSummary p = power_summary(s);
  // The 2.0 kW are the rover's charging load, so demand shows that the grid has picked it up at
  // this spot, and delivered power and satisfaction show that it is fully served.
  const bool grid_ok = std::fabs(p.demand_kw - 2.0f) <= 0.05f && std::fabs(p.delivered_kw - 2.0f) <= 0.05f &&
                       std::fabs(p.satisfaction - 1.0f) <= 0.01f;
  const float from_origin = s.vehicle ? std::hypot(s.vehicle->x, s.vehicle->z) : 0.0f;
  const float speed = rover_speed(s);
  // The rover must come home with some charge left, stand still and be within 38.9 m of the
  // origin.
  const bool ok = b.battery_at_base > 0.0f && grid_ok && std::fabs(speed) <= 0.1f && from_origin <= 38.9f;
  record_check(
      b,
      fmt::format("возврат: dist до цели {:.2f}, speed={:.2f} (≤0.1), hypot(ровер)={:.2f} (≤38.9), заряд {:.1f} "
                  "кДж (>0), путь {:.1f} с{}; энергосеть: demand={:.1f} кВт (ожидалось 2.0), served={:.1f}, "
                  "satisfaction={:.3f} (зарядка 2.0 кВт), online={} — {}",
                  rover_distance_to(s, b.drive_target), speed, from_origin, b.battery_at_base, b.back_secs,
                  rescued(b.back_rescued), p.demand_kw, p.delivered_kw, p.satisfaction, p.producing, ok_word(ok)),
      ok);
  // Guards the division in the log line; a rover that did not move has no average to print.
  if (b.speed_frames > 0)
    bot_log(b, fmt::format("скорость: max {:.1f} м/с (лимит 12.0), средняя в движении {:.1f} м/с по {} кадрам",
                           b.max_speed, b.speed_sum / static_cast<float>(b.speed_frames), b.speed_frames));
}

void drive_back(BotFrame& f, FrameInput& input) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) {
    start_drive(f, kBaseParking, kBaseRadius);
    b.back_started = s.time;
    b.stamp_clock = b.clock;
    bot_log(b, "возврат на базу: цель (2.0, 2.5), arrive=2.2; при >25 с — страховка Teleport (2.0, 2.5, yaw=2.4)");
  } else if (std::floor(b.clock) > std::floor(b.clock - f.dt)) {
    // True once per whole second of the bot's clock. At 12.01 with a dt of 0.02 the floor goes
    // from 11 to 12, so the log gets one line a second and not one a frame.
    log_drive_back(f);
  }
  const bool arrived = drive(f, input);
  // returned_checked lets the readings be taken once, at the first frame of standing at the base.
  // Later readings would shift the baseline of the charging measurement.
  if (!b.returned_checked && arrived && std::fabs(rover_speed(s)) <= 0.02f) {
    b.returned_checked = true;
    returned_check(f);
    f.go(kTransportLeaveRover);
    return;
  }
  // The flag is set along with the teleport, so the rover is moved at most once. It lands on the
  // parking point itself, inside the arrival radius, and the normal arrival check follows.
  if (s.time - b.back_started > kBackRescueAfter && !b.back_rescued) {
    b.back_rescued = true;
    f.queue(act::Teleport{kBaseParking.first, kBaseParking.second, 2.4f, 0.34f, 11.8f});
    bot_log(b, "СТРАХОВКА (back > 25 с): Teleport ровера на базу (2.0, 2.5, yaw=2.4, pitch=0.34, dist=11.8)");
  }
  if (f.t() > 34.0f) {
    bot_log(b, "ОШИБКА: таймаут возврата на базу");
    f.go(kTransportLeaveRover);
  }
}

}  // namespace

// Handlers without the input parameter leave it neutral, so the rover gets no throttle while it
// waits for night or switches its lights.
void transport_trip_stage(BotFrame& f, FrameInput& input) {
  switch (f.bot.stage) {
    case kTransportDriveOut: return drive_out(f, input);
    case kTransportDayDrill: return day_drill(f, input);
    case kTransportWaitForNight: return wait_for_night(f);
    case kTransportHeadlights: return headlights(f);
    case kTransportNightDrill: return night_drill(f, input);
    case kTransportDriveBack: return drive_back(f, input);
    default: return;
  }
}

}  // namespace korvan::app
