// The transport scenario at the base: the demo check (200), the rover built (201), looked at on foot
// (202), loaded with the whole backpack (203, 204) and boarded, with the chase camera behind it (205).
#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "automation/interaction.h"
#include "automation/rover.h"
#include "bot/bot_log.h"
#include "bot/report_figures.h"
#include "bot/shots.h"
#include "bot/transport_scenario.h"
#include "bot/transport_stages.h"
#include "content/content.h"
#include "save/save.h"
#include "shared/state_lists.h"

namespace korvan::app {

namespace {

using R = ResourceId;

// Used for the rover's expected heading of π/2 and for the chase camera, which looks from the
// opposite side.
constexpr float kPi = std::numbers::pi_v<float>;

// The whole demo backpack, as Shift+F puts it into the hold.
const Inventory kDemoCargo = inventory_of({{R::iron_ore, 6},
                                           {R::copper_ore, 2},
                                           {R::coal, 8},
                                           {R::stone, 4},
                                           {R::iron_ingot, 3},
                                           {R::copper_ingot, 2},
                                           {R::iron_plate, 7},
                                           {R::copper_wire, 4},
                                           {R::gear, 2},
                                           {R::circuit, 1}});

// The limit itself still passes. A NaN on either side fails, because its comparison is false.
bool near(float a, float b, float within) { return std::fabs(a - b) <= within; }

// Logs on the stage's first frame, then waits until 0.6 s and records one combined check of the
// starting state. The stage moves on whatever the result, so a failed check is recorded without
// stopping the scenario.
void demo_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first())
    bot_log(b, "transport: демо create_transport_demo(default_seed()); старт (time=187.0, день до заката 8 с)");
  if (f.t() < 0.6f) return;
  const Refs<ResourceNodeState> wild = collect_wild_nodes(s.nodes);
  // Exactly four wild deposits are expected. The count is tested first because the loop alone
  // would accept an empty list, and the nonzero test rejects a deposit whose maximum is also 0.
  bool wild_full = wild.size() == 4;
  for (const ResourceNodeState& n : wild) wild_full = wild_full && n.remaining == n.max && n.remaining != 0;
  const bool covers = inventory_covers(s.inventory, rover_def().cost);
  const bool valid = !validate_game_state(s);
  const bool ok = s.version == 7 && !s.vehicle && s.nodes.size() == 40 && wild_full && covers &&
                  s.buildings.size() == 4 && s.completed_objectives.size() == 5 && s.research.completed.size() == 7 &&
                  valid;
  record_check(
      b,
      fmt::format("демо: version={} ({}), узлов {} (wild: {} полные), vehicle={}, covers(ROVER.cost)={}, "
                  "построек {} (gen/smelt/assembler/storage), целей {}, технологий {}, validate_game_state={} — {}",
                  s.version, 7, s.nodes.size(), wild.size(), s.vehicle.has_value(), covers, s.buildings.size(),
                  s.completed_objectives.size(), s.research.completed.size(), valid, ok_word(ok)),
      ok);
  f.go(kTransportBuildRover);
}

// Dereferences the vehicle without a test, so it may be called only once the state holds one;
// build_rover makes sure of that.
void build_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  const VehicleState& v = *s.vehicle;
  const Inventory& inv = s.inventory;
  const bool valid = !validate_game_state(s);
  // The expected stocks are the demo's amounts less the rover's cost: plates 12 - 5 = 7, wire 8 -
  // 4 = 4, gears 4 - 2 = 2, circuits 3 - 2 = 1, stone 6 - 2 = 4. Position, yaw and charge are
  // floats and get tolerances, while the counts must match exactly.
  const bool ok = v.id == "v1" && std::hypot(v.x - 2.8f, v.z - 1.5f) <= 0.02f && near(v.yaw, kPi / 2.0f, 0.02f) &&
                  near(v.battery_kj, 36.0f, 0.01f) && inventory_total(v.cargo) == 0 && !v.occupied && !v.lights_on &&
                  f.m3.counters.vehicle_built != 0 && inv[R::iron_plate] == 7 && inv[R::copper_wire] == 4 &&
                  inv[R::gear] == 2 && inv[R::circuit] == 1 && inv[R::stone] == 4 && valid;
  record_check(b,
               fmt::format("сборка (B): VehicleBuilt={} id={}, позиция ({:.2f}, {:.2f}) yaw={:.3f} (≈π/2), заряд "
                           "{:.1f}/36, отсек {}, occupied={}, lights_on={}; списание: пластины 12→{}, провод 8→{}, "
                           "шестерни 4→{}, схемы 3→{}, камень 6→{} (ожидалось 7/4/2/1/4); validate={} — {}",
                           f.m3.counters.vehicle_built, v.id, v.x, v.z, v.yaw, v.battery_kj, inventory_total(v.cargo),
                           v.occupied, v.lights_on, inv[R::iron_plate], inv[R::copper_wire], inv[R::gear],
                           inv[R::circuit], inv[R::stone], valid, ok_word(ok)),
               ok);
  // Keeps the charge measured right after building in the bot's state, where it outlives this
  // stage.
  b.battery_built = v.battery_kj;
}

// Queues the build on the first frame and looks for the result from the next one on, since the
// action is only queued here. The check runs before the teleport is queued, so it sees the state
// as the build left it.
void build_rover(BotFrame& f) {
  BotState& b = f.bot;
  if (f.first()) {
    f.queue(act::BuildVehicle{});
    bot_log(b, "B: BuildVehicle — ровер «Странник» (5 пластин, 2 шестерни, 4 провода, 2 схемы, 2 камня)");
    return;
  }
  if (f.state.vehicle && !b.built_checked) {
    b.built_checked = true;
    build_check(f);
    f.queue(act::Teleport{4.6f, 3.6f, 0.0f, 0.30f, 10.8f});
    bot_log(b,
            "Teleport к роверу: (4.60, 3.60), yaw=0.0, pitch=0.30, dist=10.8 — ровер (2.8,1.5) в 2.77 м (≤3.0), "
            "слева от игрока в кадре");
    // Both outcomes lead to the same next stage. After 4 s without a rover the scenario goes on,
    // and the later stages have to cope with an empty vehicle.
    f.go(kTransportLookAtRover);
  } else if (f.t() > 4.0f) {
    bot_log(b, "ОШИБКА: ровер не появился после BuildVehicle");
    f.go(kTransportLookAtRover);
  }
}

// Asks for the picture on the first frame, checks the target and prompt once, and leaves after
// 1.05 s.
void look_at_rover(BotFrame& f) {
  BotState& b = f.bot;
  if (f.first()) {
    request_shot(b, f.mode.shot_dir, "21-rover-base.png", 0.45f);
    bot_log(b,
            "кадр 21: ровер «Странник» собран у базы (6 колёс, кабина, антенна, фары); prompt «Ровер «Странник» · "
            "отсек пуст»; камера (−1.20, 0.30, 10.8)");
  }
  // The check falls due at 0.45 s, the same delay the shot was given, so the log describes about
  // the moment of the picture. The flag keeps it to a single record, as this condition stays true
  // on the following frames.
  if (f.t() >= 0.45f && !b.base_checked) {
    b.base_checked = true;
    const bool target = targets_rover(f.state);
    const PromptShown p = prompt_shown(f.state);
    // A prompt must be present but carry no key. Its presence is tested first because the key is
    // read through it.
    const bool ok = target && p.prompt && !p.prompt->key;
    record_check(
        b,
        fmt::format("у ровера пешком: find_interact_target=Vehicle(v1)={}, prompt «{}» (key={}), key=None — {}", target,
                    p.text, p.key, ok_word(ok)),
        ok);
  }
  // Tested after the check, so even one long frame that jumps past both times records the check
  // before leaving.
  if (f.t() >= 1.05f) f.go(kTransportLoadCargo);
}

// Lasts a single frame: it queues the transfer and moves on at once. The result is therefore
// examined in the next stage.
void load_cargo(BotFrame& f) {
  f.queue(act::WithdrawHalf{});
  bot_log(f.bot,
          "Shift+F у ровера — загрузка рюкзака в отсек (Half = до 60, порядок ResourceId::ALL): ядро грузит "
          "весь рюкзак (39 ед.) → отсек 39/60");
  f.go(kTransportShowCargo);
}

// Compares the hold with the whole expected load and samples three items to see that the backpack
// was emptied.
void cargo_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  const Inventory& inv = s.inventory;
  // A missing rover is replaced by an empty hold. It cannot equal the demo cargo, so the check
  // fails instead of dereferencing nothing.
  const Inventory cargo = s.vehicle ? s.vehicle->cargo : Inventory{};
  const PromptShown p = prompt_shown(s);
  // The expected cargo is the backpack as building left it, with 7 plates, 4 wires, 2 gears, 1
  // circuit and 4 stone. With the ores, coal and ingots it adds up to 39, the number the prompt
  // has to offer.
  const bool ok = inv[R::coal] == 0 && inv[R::iron_plate] == 0 && inv[R::iron_ore] == 0 && cargo == kDemoCargo &&
                  f.m3.counters.cargo_loaded != 0 && p.prompt && prompt_unloads_39(*p.prompt);
  record_check(
      b,
      fmt::format("погрузка (Shift+F, Half = до 60): CargoLoaded={}, отсек {}/60 = весь рюкзак (Fe-руда "
                  "6, Cu-руда 2, уголь 8, камень 4, слитки Fe 3/Cu 2, пластины 7, провод 4, шестерни 2, схемы "
                  "1); рюкзак опустел: уголь 8→{}, пластины 7→{}, Fe-руда 6→{} (total {}); prompt «{}» (key={}) "
                  "— {}",
                  f.m3.counters.cargo_loaded, inventory_total(cargo), inv[R::coal], inv[R::iron_plate],
                  inv[R::iron_ore], inventory_total(inv), p.text, p.key, ok_word(ok)),
      ok);
}

// Requests the picture with a delay of 0.35 s and runs the cargo check from 0.25 s on. That gives
// the transfer queued in the previous stage time to take effect before it is judged.
void show_cargo(BotFrame& f) {
  BotState& b = f.bot;
  if (f.first()) {
    request_shot(b, f.mode.shot_dir, "22-rover-cargo.png", 0.35f);
    // 39, not 10: Shift+F has put the whole backpack into the hold (stage 203), and the cargo check
    // below expects those 39 items and the «+39» prompt, so the line says what the frame shows.
    bot_log(b,
            "кадр 22: ровер с грузом 39/60 (2 ящика на решётке — 1 ящик при >0), prompt «Разгрузить ровер «Странник» "
            "(+39)» (F)");
  }
  if (f.t() >= 0.25f && !b.cargo_checked) {
    b.cargo_checked = true;
    cargo_check(f);
  }
  if (f.t() >= 1.0f) f.go(kTransportBoard);
}

// Requires a vehicle in the state, which board tests before calling. It expects the player to
// share the rover's position and heading, the camera to have its driving pitch and distance, and
// both the interaction target and the prompt to be gone.
void boarding_check(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  const VehicleState& v = *s.vehicle;
  const bool on_rover = near(s.player.x, v.x, 0.0001f) && near(s.player.z, v.z, 0.0001f);
  const bool facing = near(s.player.facing, v.yaw, 0.001f);
  const bool no_target = !find_interact_target(s);
  const bool no_prompt = !interaction_prompt(s);
  // Speed is compared with exactly 0, since nothing has driven the rover yet at this point of the
  // scenario.
  const bool ok = on_rover && facing && near(s.camera.pitch, 0.34f, 0.01f) && near(s.camera.distance, 11.8f, 0.01f) &&
                  no_target && no_prompt && f.m3.counters.vehicle_boarded != 0 && v.speed == 0.0f;
  record_check(
      b,
      fmt::format("посадка (V): VehicleBoarded={}, occupied=true, player==ровер ({}), facing==yaw ({}), camera "
                  "pitch={:.2f}/distance={:.1f} (0.34/11.8), speed=0, find_interact_target=None ({}), "
                  "prompt=None ({}) — {}",
                  f.m3.counters.vehicle_boarded, on_rover, facing, s.camera.pitch, s.camera.distance, no_target,
                  no_prompt, ok_word(ok)),
      ok);
}

// Works in steps: queue the boarding, check it once when occupied turns true, then wait for the
// camera to swing behind the rover. Each step has its own way out, so the stage cannot hang.
void board(BotFrame& f) {
  BotState& b = f.bot;
  const GameState& s = f.state;
  if (f.first()) {
    f.queue(act::ToggleVehicle{});
    bot_log(b, "V: ToggleVehicle — садимся в ровер (игрок в 2.25 м ≤ 3.0)");
    return;
  }
  // The flag is set before the check and also opens the camera test below, which can therefore run
  // in the same frame.
  if (!b.boarded_checked && s.vehicle && s.vehicle->occupied) {
    b.boarded_checked = true;
    boarding_check(f);
  }
  // The camera gets until 0.45 s to turn before it is first compared; after that the test repeats
  // on each frame until it matches or time runs out.
  if (b.boarded_checked && f.t() >= 0.45f && s.vehicle) {
    const float expected = wrap_pi(s.vehicle->yaw + kPi);
    // The difference is wrapped too, because angles such as 3.13 and -3.13 lie only about 0.02
    // apart although they differ by 6.26 as numbers.
    const float delta = std::fabs(wrap_pi(s.camera.yaw - expected));
    if (delta < 0.05f) {
      bot_log(b, fmt::format("камера погони: yaw={:.3f} ≈ wrap_pi(yaw+π)={:.3f} (Δ={:.3f}) — OK", s.camera.yaw,
                             expected, delta));
      f.go(kTransportDriveOut);
      return;
    }
    // Only the failure is recorded as a check; a match is just logged. A rover boarded later than
    // 2.5 s gets one comparison, in the frame its boarding is noticed, and fails here if the
    // camera is not yet in place.
    if (f.t() > 2.5f) {
      record_check(
          b,
          fmt::format("камера погони: yaw={:.3f} vs ожидалось {:.3f} (Δ={:.3f}) — FAIL", s.camera.yaw, expected, delta),
          false);
      f.go(kTransportDriveOut);
      return;
    }
  }
  // While the rover is there and boarded, the camera test ends the stage first, so this timeout
  // serves the case where boarding never showed up.
  if (f.t() > 5.0f) {
    bot_log(b, "ОШИБКА: не сели в ровер (occupied не появился)");
    f.go(kTransportDriveOut);
  }
}

}  // namespace

// Runs the handler of the current stage once per call. A handler changes stage through f.go, and
// the six follow one another in the order of the cases.
void transport_base_stage(BotFrame& f, FrameInput& input) {
  (void)input;  // nothing is driven or held at the base
  switch (f.bot.stage) {
    case kTransportFirstStage: return demo_check(f);
    case kTransportBuildRover: return build_rover(f);
    case kTransportLookAtRover: return look_at_rover(f);
    case kTransportLoadCargo: return load_cargo(f);
    case kTransportShowCargo: return show_cargo(f);
    case kTransportBoard: return board(f);
    // Stages outside the base part are left alone, without touching the frame or the input.
    default: return;
  }
}

}  // namespace korvan::app
