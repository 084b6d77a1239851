/*
 * Runs one tick of the machines: works out which buildings want power, asks the generators for the
 * total, then moves each machine forward by the share it got. tick_machines drives the rest in a
 * fixed order: connections and smelter recipes, vein assignment, demand, generation, rover
 * charging and finally progress. The finishing helpers turn a completed cycle into items,
 * statistics and events. Progress is stored on the building as a fraction of a cycle, so a power
 * cut pauses it and a changed cycle time affects only what is left.
 */
#include "automation/machines.h"

#include <algorithm>
#include <cmath>

#include "automation/power.h"
#include "automation/rover.h"
#include "content/content.h"
#include "research/research.h"

namespace korvan {
namespace {

constexpr double kNone = 1e-9;

bool holds_ingredients(const Inventory& input, const AssemblyRecipe& r) {
  for (const RecipeInput& in : r.inputs)
    if (input[in.resource] < in.count) return false;
  return true;
}

bool output_has_room(const GameState& s, const BuildingState& b, AssemblyRecipeId recipe) {
  // The first test below keeps the subtraction from wrapping under zero. With a yield of 2, an
  // output total of 6 still fits and 7 does not.
  const u32 total = inventory_total(b.output);
  const u32 yield = assembly_output_amount(s, recipe);
  return yield <= kMachineOutputCapacity && total <= kMachineOutputCapacity - yield;
}

// Progress after one tick; anything at or past the end (including an overlong frame's
// infinity) reads as a finished cycle.
bool advance(float& progress, float dt, float cycle, float fraction) {
  // A 0.1 s tick at half power adds 0.025 to a 2 s cycle. The negated comparison that follows also
  // counts NaN as finished.
  progress += dt / cycle * fraction;
  return !(progress < kCycleDone);
}

void finish_smelting(GameState& s, BuildingState& b, Events& events) {
  if (b.active_recipe) {
    const SmelterRecipe& r = smelter_recipe(*b.active_recipe);
    if (b.input[r.input] > 0) {
      b.input[r.input] = sat_sub(b.input[r.input], 1);
      inventory_add(b.output, r.output, 1);
      inventory_add(s.stats.produced, r.output, 1);
      events.push_back(ev::Smelted{r.output, r.id, 1, b.id});
    }
  }
  // Dropping the recipe before choosing again lets iron take over after a finished unit, even
  // while copper ore is still loaded.
  b.progress = 0.0f;
  b.active_recipe.reset();
  choose_smelter_recipe(b);
}

void finish_assembly(GameState& s, BuildingState& b, Events& events) {
  const AssemblyRecipe& r = assembly_recipe(*b.assembly_recipe);
  if (!holds_ingredients(b.input, r) || !output_has_room(s, b, r.id)) {
    b.progress = kCycleDone;  // completes as soon as it can
    return;
  }
  // Ingredients stay in the input until the cycle ends, so an unfinished cycle has consumed
  // nothing.
  for (const RecipeInput& in : r.inputs) b.input[in.resource] = sat_sub(b.input[in.resource], in.count);
  const u32 yield = assembly_output_amount(s, r.id);
  inventory_add(b.output, r.output, yield);
  inventory_add(s.stats.produced, r.output, yield);
  events.push_back(ev::Assembled{r.output, r.id, yield, b.id});
  b.progress = 0.0f;
}

void finish_mining(GameState& s, BuildingState& b, VeinIndex vein, Events& events) {
  // The deposit is tested again here because the subtraction below must not go past zero. A
  // refused cycle stays complete and is tried again on a later powered tick.
  if (!vein || s.nodes[*vein].remaining == 0 || inventory_total(b.output) >= kMachineOutputCapacity) {
    b.progress = kCycleDone;
    return;
  }
  ResourceNodeState& node = s.nodes[*vein];
  node.remaining -= 1;
  const ResourceId ore = ore_item(node.kind);
  inventory_add(b.output, ore, 1);
  inventory_add(s.stats.gathered, ore, 1);
  // Both node counts are read after the subtraction, so the unit that empties a deposit reports
  // true and 0 remaining.
  events.push_back(ev::AutoMined{ore, node.remaining == 0, 1, node.remaining, b.id, node.id});
  b.progress = 0.0f;
}

}  // namespace

float assembler_cycle_seconds(const GameState& s, AssemblyRecipeId recipe) {
  float cycle = assembly_recipe(recipe).time;
  if (is_completed(s.research, TechId::assembly_robotics)) cycle *= tech_effect::kAssemblyCycleFactor;
  return cycle;
}

// tick_machines and power_summary both ask here, so they count consumers by the same rules. A
// smelter is judged by its recipe alone, because choose_smelter_recipe clears it once ore or room
// runs out.
std::optional<float> power_demand_kw(const GameState& s, const BuildingState& b, bool has_vein) {
  if (!b.connected) return std::nullopt;
  switch (b.kind) {
    case BuildingType::smelter:
      if (b.active_recipe) return smelter_def::kDemandKw;
      break;
    case BuildingType::assembler:
      if (b.assembly_recipe) {
        const AssemblyRecipe& r = assembly_recipe(*b.assembly_recipe);
        if (holds_ingredients(b.input, r) && output_has_room(s, b, r.id)) return r.power;
      }
      break;
    case BuildingType::auto_miner:
      if (has_vein && inventory_total(b.output) < kMachineOutputCapacity) return auto_miner_def::kDemandKw;
      break;
    case BuildingType::lab:
      if (s.research.current) return lab_def::kDemandKw;
      break;
    case BuildingType::cosmodrome:
      if (b.launch_started && b.progress < 1.0f) return cosmodrome_def::kDemandKw;
      break;
    case BuildingType::generator:
    case BuildingType::storage: break;
  }
  return std::nullopt;
}

void choose_smelter_recipe(BuildingState& b) {
  const bool room = inventory_total(b.output) < kMachineOutputCapacity;
  // Only this early return keeps the progress; a full output or a used-up ore sends the smelter
  // back to zero.
  if (b.active_recipe && room && b.input[smelter_recipe(*b.active_recipe).input] > 0) return;
  b.active_recipe.reset();
  b.progress = 0.0f;
  if (!room) return;
  for (RecipeId r : {RecipeId::iron, RecipeId::copper}) {
    if (b.input[smelter_recipe(r).input] > 0) {
      b.active_recipe = r;
      return;
    }
  }
}

Events tick_machines(GameState& s, float dt) {
  // A positive, finite dt is a precondition of run_generators, which divides by it.
  if (!std::isfinite(dt) || !(dt > 0.0f)) return {};

  for (BuildingState& b : s.buildings) {
    if (b.kind == BuildingType::generator) {
      b.connected = true;
      b.power_fraction = 1.0f;
      continue;
    }
    // The flag must be fresh before power_demand_kw reads it. The fraction starts at 0 so that a
    // building left out of the sharing does not keep last tick's value.
    b.connected = near_generator(s, b.x, b.z);
    b.power_fraction = 0.0f;
    if (b.kind == BuildingType::smelter) choose_smelter_recipe(b);
  }

  // Indexed like s.buildings, so that list must not change before the tick ends.
  const std::vector<VeinIndex> veins = assign_miner_veins(s);
  std::vector<bool> wants(s.buildings.size(), false);
  double demand = 0.0;
  for (std::size_t i = 0; i < s.buildings.size(); ++i) {
    if (const std::optional<float> kw = power_demand_kw(s, s.buildings[i], veins[i].has_value())) {
      wants[i] = true;
      demand += static_cast<double>(*kw);
    }
  }
  const bool charging = vehicle_can_charge(s);
  if (charging) demand += static_cast<double>(kRoverChargeKw);

  const double step = dt;
  const double need = demand * step;
  // Called even when need is 0, since burning coal can still fill the generators' buffers.
  const double missing = run_generators(s, need, dt);
  // Every consumer gets the same share of what the grid could deliver.
  const double fraction =
      demand > kNone ? std::clamp(std::min(need, std::max(need - std::max(missing, 0.0), 0.0)) / need, 0.0, 1.0) : 0.0;
  // For example, 10 kW over 0.5 s needs 5 kJ; if 2 kJ are missing, each consumer runs at 0.6.
  const float f = static_cast<float>(fraction);
  for (std::size_t i = 0; i < s.buildings.size(); ++i)
    if (wants[i]) s.buildings[i].power_fraction = f;

  if (charging) {
    VehicleState& v = *s.vehicle;
    const double full = rover_def().battery_kj;
    const double battery = v.battery_kj;
    const double gain =
        std::max(std::min(static_cast<double>(kRoverChargeKw) * fraction * step, std::max(full - battery, 0.0)), 0.0);
    v.battery_kj = static_cast<float>(std::min(battery + gain, full));
  }

  Events events;
  if (!(fraction > 0.0)) return events;
  const float smelt_cycle = smelt_time(s), mine_cycle = auto_miner_def::kCycle * miner_cycle_factor(s);
  for (std::size_t i = 0; i < s.buildings.size(); ++i) {
    if (!wants[i]) continue;
    BuildingState& b = s.buildings[i];
    switch (b.kind) {
      case BuildingType::smelter:
        if (advance(b.progress, dt, smelt_cycle, f)) finish_smelting(s, b, events);
        break;
      case BuildingType::assembler:
        // The recipe can be dereferenced because wants[i] is set for an assembler only when it has
        // one.
        if (advance(b.progress, dt, assembler_cycle_seconds(s, *b.assembly_recipe), f)) finish_assembly(s, b, events);
        break;
      case BuildingType::auto_miner:
        if (advance(b.progress, dt, mine_cycle, f)) finish_mining(s, b, veins[i], events);
        break;
      default: break;  // labs and cosmodromes advance with the research step
    }
  }
  return events;
}

bool can_afford_building(const GameState& s, BuildingType kind) {
  return inventory_covers(s.inventory, building_def(kind).cost);
}

// The pointers refer into s.buildings and dangle once that list grows or is reordered.
std::vector<const BuildingState*> smelters(const GameState& s) {
  std::vector<const BuildingState*> out;
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::smelter) out.push_back(&b);
  return out;
}

}  // namespace korvan
