/*
 * Plays one frame of the automation run: folds the power summary into running extremes, lets the
 * stage number choose the machine or the line handler, then replaces the frame input and moves the
 * stage timer on. The storage and belt totals are recounted from the state on each call.
 */
#include "bot/automation_scenario.h"

#include <algorithm>

#include "automation/power.h"
#include "bot/automation_stages.h"
#include "bot/debug_form.h"
#include "shared/state_lists.h"

namespace korvan::app {

namespace {

void track_power(BotState& b, const PowerSummary& p) {
  b.line_peak_demand_kw = std::max(b.line_peak_demand_kw, p.demand_kw);
  // An idle grid is skipped, so the minimum describes only frames with a load.
  if (p.demand_kw > 0.05f) b.line_min_satisfaction = std::min(b.line_min_satisfaction, p.satisfaction);
  b.line_min_stored_kj = std::min(b.line_min_stored_kj, p.stored_kj);
  b.line_max_stored_kj = std::max(b.line_max_stored_kj, p.stored_kj);
}

}  // namespace

void run_automation_scenario(BotFrame& f) {
  BotState& b = f.bot;
  if (b.stage == 0) f.go(kAutomationFirstStage);
  // Read after the jump out of stage 0, so that frame counts as stage 100's first and the timer
  // advances.
  const std::uint32_t entry = b.stage;
  track_power(b, power_summary(f.state));
  bool hold_f = false;
  if (b.stage >= kAutomationFirstStage && b.stage <= kAutomationExtraLoad) hold_f = automation_machine_stage(f);
  else if (b.stage > kAutomationExtraLoad && b.stage <= kAutomationFinal) automation_line_stage(f);
  // At stage 99 the frame input stays as it is; before that it is cleared and only interact is
  // set.
  if (b.stage != kBotFinished) {
    f.intent.frame = FrameInput{};
    f.intent.frame.interact = hold_f;
  }
  advance_stage_timer(b, entry, f.dt);
}

StorageTotals storage_totals(const GameState& s) {
  StorageTotals t;
  for (const BuildingState& store : collect_storages(s.buildings)) {
    t.total += inventory_total(store.output);
    t.fe += store.output[ResourceId::iron_ingot];
    t.cu += store.output[ResourceId::copper_ingot];
  }
  return t;
}

std::uint32_t belt_item_count(const GameState& s) {
  std::uint32_t n = 0;
  for (const ConveyorState& c : s.conveyors) n += static_cast<std::uint32_t>(c.items.size());
  return n;
}

std::string assembler_recipe_text(const BuildingState* assembler) {
  return assembler ? debug_form(assembler->assembly_recipe) : "None";
}

}  // namespace korvan::app
