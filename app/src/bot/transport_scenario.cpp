/*
 * Drives the transport scenario one frame at a time and supplies the small queries that its stage
 * handlers share. Each call of run_transport_scenario samples frame rate and speed, lets the group
 * of handlers that owns the current stage act, and passes on the input they filled in. Handlers
 * communicate through BotState, where they change the stage and leave measurements for later
 * stages and the report. The prompt and target helpers ask the game's own interaction code, so
 * checks see what a player would be offered.
 */
#include "bot/transport_scenario.h"

#include <fmt/format.h>

#include <cmath>

#include "automation/interaction.h"
#include "automation/rover.h"
#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/report_skeleton.h"
#include "bot/transport_stages.h"

namespace korvan::app {

namespace {

bool prompt_offers(const InteractionPrompt& p, std::string_view words) {
  return p.key == "F" && p.text.find(words) != std::string::npos;
}

void log_fps_dip(BotFrame& f) {
  BotState& b = f.bot;
  const float rate = f.stats.last_fps;
  // Written as a negation so that a NaN is dropped as well, along with zero and rates of 80 or
  // more.
  if (!(rate > 0.0f && rate < 80.0f)) return;
  // Comparing whole tenths keeps one sample from being logged on each frame it stays current:
  // 59.97 becomes 599 and is logged once until the value changes.
  const auto tenths = static_cast<std::int32_t>(rate * 10.0f);
  if (tenths == b.last_fps_tenths) return;
  b.last_fps_tenths = tenths;
  const bool lights = f.state.vehicle && f.state.vehicle->lights_on;
  bot_log(
      b, fmt::format("  [fps-dip] sample {:.1f} FPS при t={:.1f} (state.time={:.2f}, стадия {}, charged={}, lights={})",
                     rate, b.clock, f.state.time, b.stage, vehicle_can_charge(f.state), lights));
}

void count_speed(BotState& b, const GameState& s) {
  if (!s.vehicle) return;
  // Reversing counts as motion too, hence the absolute value.
  const float speed = std::fabs(s.vehicle->speed);
  if (!(speed > 0.2f)) return;
  b.max_speed = std::max(b.max_speed, speed);
  b.speed_sum += speed;
  b.speed_frames += 1;
}

}  // namespace

DayPhase day_phase(float time) {
  // Wraps later days onto the first: 511 s becomes 211 s, which is Night. Each limit belongs to
  // the phase that it starts, so 195.0 is already Dusk.
  const float t = std::fmod(time, 300.0f);
  if (t < 195.0f) return DayPhase::Day;
  if (t < 210.0f) return DayPhase::Dusk;
  if (t < 255.0f) return DayPhase::Night;
  return DayPhase::Dawn;
}

std::string_view diag_name(DayPhase phase) {
  switch (phase) {
    case DayPhase::Day: return "Day";
    case DayPhase::Dusk: return "Dusk";
    case DayPhase::Night: return "Night";
    case DayPhase::Dawn: return "Dawn";
  }
  return "";
}

void run_transport_scenario(BotFrame& f) {
  BotState& b = f.bot;
  if (b.stage == 0) f.go(kTransportFirstStage);
  // Taken after the start stage is set and before a handler runs, so the timer step gets the old
  // stage along with the new one in b.
  const std::uint32_t entry = b.stage;
  log_fps_dip(f);
  count_speed(b, f.state);
  // Starts neutral on each frame, so a key stays down only as long as a handler sets it again.
  FrameInput input;
  if (b.stage >= kTransportFirstStage && b.stage <= kTransportBoard) transport_base_stage(f, input);
  else if (b.stage > kTransportBoard && b.stage <= kTransportDriveBack) transport_trip_stage(f, input);
  else if (b.stage > kTransportDriveBack && b.stage <= kTransportFinal) transport_closing_stage(f, input);
  if (b.stage != kBotFinished) f.intent.frame = input;
  advance_stage_timer(b, entry, f.dt);
}

bool record_check(BotState& bot, std::string text, bool ok) {
  return record_check_in(bot, bot.transport_checks, std::move(text), ok);
}

// Returns a pointer into the caller's vector, valid until that vector changes, or null when the
// deposit is absent.
const ResourceNodeState* find_wild_iron_1(const std::vector<ResourceNodeState>& nodes) {
  for (const ResourceNodeState& n : nodes)
    if (n.id == kFarDeposit) return &n;
  return nullptr;
}

// The amount is part of the words, so this also confirms that the hold contains 39 units; its
// counterpart below does so for 53.
bool prompt_unloads_39(const InteractionPrompt& p) { return prompt_offers(p, "Разгрузить ровер «Странник» (+39)"); }
bool prompt_drills_iron(const InteractionPrompt& p) { return prompt_offers(p, "Бортовой бур: Железная руда"); }
bool prompt_unloads_53(const InteractionPrompt& p) { return prompt_offers(p, "Разгрузить ровер «Странник» (+53)"); }

PromptShown prompt_shown(const GameState& s) {
  PromptShown out;
  out.prompt = interaction_prompt(s);
  out.text = out.prompt ? out.prompt->text : "";
  out.key = debug_form(out.prompt ? out.prompt->key : std::nullopt);
  return out;
}

bool targets_rover(const GameState& s) {
  const std::optional<InteractTarget> t = find_interact_target(s);
  return t && t->kind == InteractTargetKind::Vehicle && t->id == kVehicleId;
}

bool targets_node(const GameState& s, std::string_view id) {
  const std::optional<InteractTarget> t = find_interact_target(s);
  return t && t->kind == InteractTargetKind::Node && t->id == id;
}

float rover_battery(const GameState& s) { return s.vehicle ? s.vehicle->battery_kj : 0.0f; }
std::uint32_t cargo_total(const GameState& s) { return s.vehicle ? inventory_total(s.vehicle->cargo) : 0; }

}  // namespace korvan::app
