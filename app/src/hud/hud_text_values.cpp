/*
 * Gives each HudText marker its text and colour. hud_text_value switches on the marker's kind and
 * passes related kinds to one helper, which reads the shared snapshot, the game state or both. No
 * value means that there is nothing to write to the node, while an empty text clears it. Several
 * helpers handle the last kind of their group in a default branch, so a kind added to a group in
 * hud_text_value also needs its own case in the helper, or it shows that last kind's text.
 */
#include "hud/hud_text_values.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/content.h"
#include "hud/clock_texts.h"
#include "hud/object_panel_texts.h"
#include "hud/rover_texts.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using K = HudTextKind;

// Power at or below this counts as none: 0.04 kW prints as 0.0 and is dimmed to match.
constexpr float kNoticeableKw = 0.05f;
constexpr std::size_t kStorageEntriesShown = 3;

// ---- objectives

std::optional<ShownText> objective_text(const HudText& m, const HudSnapshot& snap) {
  const std::size_t i = m.index;
  const GoalStatus* goal = i < snap.goals.size() ? &snap.goals[i] : nullptr;
  // True only with a goal, which is what lets the hint case below read goal->hint without a check
  // of its own.
  const bool working_on = goal && !goal->completed && snap.is_current(i);
  switch (m.kind) {
    case K::ObjectiveTitle:
      if (!goal) return std::nullopt;
      return ShownText{goal->title, working_on ? TEXT : TEXT_SOFT};
    case K::ObjectiveHint: return ShownText{working_on ? goal->hint : "", TEXT_SOFT};
    case K::ObjectiveRequirementLine: {
      // A node may be marked for a requirement that its goal does not have; its line is then
      // emptied and its colour left alone.
      if (!goal || m.requirement >= goal->requirements.size()) return ShownText{"", std::nullopt};
      const GoalRequirement& r = goal->requirements[m.requirement];
      return ShownText{fmt::format("{} {}/{}", item_def(r.resource).short_name, r.have, r.need),
                       r.met ? SUCCESS : TEXT};
    }
    case K::ObjectiveNote: return ShownText{goal && goal->note ? *goal->note : "", WARN};
    default: {
      // The lower bound of 1 matters for an empty goal list: it reads 0 / 1 in WARN, where 0 / 0
      // would pass the comparison as finished and turn SUCCESS.
      const std::size_t n = std::max<std::size_t>(snap.goals.size(), 1);
      return ShownText{fmt::format("{} / {}", snap.done, n), snap.done < n ? WARN : SUCCESS};
    }
  }
}

// ---- power grid

ShownText grid_state(const PowerSummary& p) {
  // The order of the tests matters. No generators outranks everything, then a grid that is not
  // producing is told apart by whether it has fuel. Among producing grids, burning with noticeable
  // supply comes before load, so a burning grid under load reads as burning.
  if (p.generators == 0) return {"НЕ ПОДКЛЮЧЕНА", TEXT_DIM};
  if (!p.producing) return {p.fuel != 0 ? "РОЗЖИГ…" : "ОЖИДАЕТ ТОПЛИВО", WARN};
  if (p.burning && p.supply_kw > kNoticeableKw) return {"ОНЛАЙН · ГОРЕНИЕ", SUCCESS};
  if (p.demand_kw > kNoticeableKw) return {"ОНЛАЙН · ПОД НАГРУЗКОЙ", SUCCESS};
  return {"ОНЛАЙН · СЕТЬ ГОТОВА", SUCCESS};
}

ShownText kilowatts(float kw) { return {fmt::format("{:.1f} кВт", kw), kw > kNoticeableKw ? TEXT : TEXT_DIM}; }

ShownText grid_consumers(const PowerSummary& p) {
  std::string text = fmt::format("Печи {}/{} · Станки {}/{} · Буры {}/{}", p.smelters_connected, p.smelters_working,
                                 p.assemblers_connected, p.assemblers_working, p.miners_connected, p.miners_working);
  const bool any_working = p.smelters_working != 0 || p.assemblers_working != 0 || p.miners_working != 0;
  // A shortage wins over activity: with 4 kW of demand and a satisfaction of 0.8 the line is WARN
  // even while machines are working. Satisfaction is ignored when there is no noticeable demand.
  const ui::Color color = p.demand_kw > kNoticeableKw && p.satisfaction < 0.999f ? WARN
                          : any_working                                          ? TEXT
                                                                                 : TEXT_SOFT;
  return {std::move(text), color};
}

ShownText grid_labs(const GameState& s) {
  const auto connected =
      static_cast<u32>(std::count_if(s.buildings.begin(), s.buildings.end(), [](const BuildingState& b) {
        return b.kind == BuildingType::lab && b.connected;
      }));
  // Research is one for the whole game, so either all connected labs count as active or none do.
  // Three connected labs read 3/3 in TEXT during research and 3/0 in WARN without it.
  const u32 active = s.research.current ? connected : 0;
  return {fmt::format("{}/{}", connected, active), active != 0 ? TEXT : connected != 0 ? WARN : TEXT_SOFT};
}

ShownText grid_text(K kind, const GameState& s, const PowerSummary& p) {
  switch (kind) {
    case K::GridState: return grid_state(p);
    case K::GridOutput: return kilowatts(p.supply_kw);
    case K::GridLoad: return kilowatts(p.demand_kw);
    case K::GridBuffer: return {fmt::format("{:.1f} / {:.0f} кДж", p.stored_kj, p.capacity_kj), TEXT};
    case K::GridFuel:
      return {fmt::format("{} / {} ед.{}", p.fuel, p.fuel_capacity, p.burning ? " · горит" : ""),
              p.burning || p.fuel != 0 ? TEXT : TEXT_DIM};
    case K::GridConsumers: return grid_consumers(p);
    default: return grid_labs(s);
  }
}

// ---- automation

ShownText machines(u32 connected, u32 working) {
  return {fmt::format("{} подкл. · {} активны", connected, working), working != 0 ? TEXT : TEXT_SOFT};
}

ShownText storage_summary(const GameState& s) {
  u32 storages = 0, total = 0, kinds = 0;
  for (const BuildingState& b : s.buildings) {
    if (b.kind != BuildingType::storage) continue;
    ++storages;
    total = sat_add(total, inventory_total(b.output));
    kinds +=
        static_cast<u32>(std::count_if(b.output.counts.begin(), b.output.counts.end(), [](u32 n) { return n != 0; }));
  }
  // No container at all is told apart from containers that are empty: the first says so in words,
  // the second shows a total of 0 over the combined capacity.
  if (storages == 0) return {"не построен", TEXT_DIM};
  return {fmt::format("{}/{} ед. · {} вид.", total, storage_def::kCapacity * storages, kinds),
          total != 0 ? GOLD : TEXT_MUTED};
}

ShownText storage_contents(const GameState& s) {
  // Entries go container by container in the order of s.buildings, and within one in the order of
  // kAllResources.
  std::string text;
  std::size_t entries = 0;
  for (const BuildingState& b : s.buildings) {
    if (b.kind != BuildingType::storage) continue;
    for (ResourceId r : kAllResources) {
      if (b.output[r] == 0) continue;
      // Counting goes on past the limit although nothing more is added, because the count decides
      // on the ellipsis below. Five filled entries give three names followed by the ellipsis;
      // exactly three give no ellipsis.
      if (++entries > kStorageEntriesShown) continue;
      if (!text.empty()) text += " · ";
      text += fmt::format("{} ×{}", item_def(r).short_name, b.output[r]);
    }
  }
  // Emptying the text matters once the last item is taken out, as the old list would otherwise
  // stay on screen.
  if (entries == 0) return {"", std::nullopt};
  if (entries > kStorageEntriesShown) text += " · …";
  return {std::move(text), GOLD};
}

ShownText automation_text(K kind, const GameState& s, const PowerSummary& p) {
  switch (kind) {
    case K::AutoDrills: return machines(p.miners_connected, p.miners_working);
    case K::AutoMachines: return machines(p.assemblers_connected, p.assemblers_working);
    case K::AutoConveyors: {
      std::size_t items = 0;
      // Counts the items lying on the belts, while the first number in the line is the belts
      // themselves.
      for (const ConveyorState& c : s.conveyors) items += c.items.size();
      return {fmt::format("{} · предметов: {}", s.conveyors.size(), items), s.conveyors.empty() ? TEXT_SOFT : TEXT};
    }
    case K::AutoStorage: return storage_summary(s);
    default: return storage_contents(s);
  }
}

// ---- backpack and prompt

std::optional<ShownText> prompt_text(K kind, const std::optional<InteractionPrompt>& prompt) {
  // With no prompt the old words may stay in the node, since prompt_layout hides the prompt's root
  // in that case.
  if (!prompt) return std::nullopt;
  if (kind == K::PromptAction) return ShownText{prompt->text, TEXT};
  // A detail that only repeats the action is dropped, so the same words do not appear twice.
  return ShownText{prompt->detail != prompt->text ? prompt->detail : "", TEXT_SOFT};
}

}  // namespace

std::optional<ShownText> hud_text_value(const HudText& m, const HudTextInputs& in) {
  const GameState& s = in.state();
  switch (m.kind) {
    case K::ObjectiveTitle:
    case K::ObjectiveHint:
    case K::ObjectiveRequirementLine:
    case K::ObjectiveNote:
    // ObjectiveCount ignores the marker's index and is the kind that the default branch of
    // objective_text answers.
    case K::ObjectiveCount: return objective_text(m, in.snap);
    case K::GridState:
    case K::GridOutput:
    case K::GridLoad:
    case K::GridBuffer:
    case K::GridFuel:
    case K::GridConsumers:
    case K::GridLabs: return grid_text(m.kind, s, in.snap.power);
    case K::AutoDrills:
    case K::AutoMachines:
    case K::AutoConveyors:
    case K::AutoStorage:
    case K::StorageContents: return automation_text(m.kind, s, in.snap.power);
    case K::ObjectName: return object_name_text(in.snap.focus);
    case K::ObjectState: return object_state_text(s, in.snap.focus);
    case K::ObjectProgress: return object_progress_text(s, in.snap.focus);
    case K::ObjectInfo: return std::nullopt;  // sections of its own
    case K::ObjectHint: return object_hint_text(in.snap.focus);
    case K::BackpackCount: {
      // Zero is still shown, only dimmed, so the backpack's slots keep their place and their
      // number.
      const u32 n = s.inventory[m.resource];
      return ShownText{std::to_string(n), n != 0 ? TEXT : TEXT_DIM};
    }
    case K::BackpackTotal: return ShownText{fmt::format("{} ед.", inventory_total(s.inventory)), TEXT_SOFT};
    case K::PromptKey: return std::nullopt;  // the badge keeps its letter
    case K::PromptAction:
    case K::PromptDetail: return prompt_text(m.kind, in.prompt);
    case K::BuildHint: return build_hint_text(in.tool);
    case K::AimHint: return aim_hint_text(in.tool, in.aim);
    case K::OverlayStats: return overlay_stats_text(s);
    case K::SaveState: return save_state_text(in.save);
    case K::DayClock: return day_clock_text(s.time);
    case K::DayForecast: return day_forecast_text(s.time);
    case K::RoverCraftHint:
    case K::RoverSpeed:
    case K::RoverCharge:
    case K::RoverCargo:
    case K::RoverHelp: return rover_text(m.kind, s);
    case K::FpsClock: return fps_clock_text(in.frame, s.time);
  }
  // Reached only by a kind that has no case above; its node is left as it is.
  return std::nullopt;
}

}  // namespace korvan::app
