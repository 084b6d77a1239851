/*
 * Carries out one press of the interact key. It first finds the nearest target within reach, then
 * looks that target up again by id and passes it to the branch for its kind. A branch either
 * returns an empty list before changing anything, or moves the items and ends in acted, which sets
 * the cooldown and puts the events together. Whether the player sits in the rover changes both
 * steps: what can be targeted, and whether ore goes to the cargo or the backpack.
 */
#include "automation/interaction.h"

#include <cmath>

#include "content/content.h"
#include "engine/model/geometry.h"
#include "research/objectives.h"

namespace korvan {
namespace {

// A running best: a candidate replaces it only when strictly nearer, so ties keep the
// earlier pass and the earlier list entry.
struct Best {
  std::optional<InteractTarget> target;
  double distance = 0;

  void offer(double d, InteractTargetKind kind, BuildingType building_kind, const std::string& id) {
    // Distances are compared as doubles; the float in the target is only a rounded copy, and
    // comparing that could turn a small difference into a tie.
    if (target && !(d < distance)) return;
    target = InteractTarget{kind, building_kind, static_cast<float>(d), id};
    distance = d;
  }
};

void add_all(Inventory& into, const Inventory& items) {
  for (ResourceId r : kAllResources) inventory_add(into, r, items[r]);
}

// Ends every branch that acted: the cooldown, its event, then the objectives it may complete.
Events acted(GameState& s, EngineEvent event, bool objectives = true) {
  s.interact_cooldown = interact::kCooldown;
  Events out{std::move(event)};
  if (objectives) append_events(out, check_objectives(s));
  return out;
}

// Needs s.vehicle to be set, which the caller has checked. Unlike gather, it accepts wild nodes.
Events drill(GameState& s, ResourceNodeState& node) {
  VehicleState& rover = *s.vehicle;
  if (inventory_total(rover.cargo) >= interact::kHoldCapacity || node.remaining == 0) return {};
  node.remaining -= 1;
  const ResourceId r = ore_item(node.kind);
  inventory_add(rover.cargo, r, 1);
  // Ore counts as gathered when it is mined, so unloading the cargo later does not add it again.
  inventory_add(s.stats.gathered, r, 1);
  return acted(s, ev::VehicleMined{r, node.remaining == 0, 1, node.remaining, kVehicleId, node.id});
}

Events gather(GameState& s, ResourceNodeState& node) {
  if (is_wild(node) || node.remaining == 0) return {};
  node.remaining -= 1;
  const ResourceId r = ore_item(node.kind);
  inventory_add(s.inventory, r, 1);
  inventory_add(s.stats.gathered, r, 1);
  return acted(s, ev::Gathered{r, node.remaining == 0, 1, node.id});
}

Events collect_output(GameState& s, BuildingState& b) {
  // A copy, because the event still needs the contents after the output is cleared.
  const Inventory items = b.output;
  add_all(s.inventory, items);
  b.output = Inventory{};
  return acted(s, ev::Collected{items, b.id});
}

Events fuel_generator(GameState& s, BuildingState& b) {
  // Saturating, so fuel above the capacity gives no room instead of wrapping round.
  const u32 room = sat_sub(generator_def::kFuelCapacity, b.fuel);
  const u32 n = std::min(s.inventory[ResourceId::coal], room);
  if (n == 0) return {};
  // k is the least of the coal held, the free room and the amount per press, so the plain
  // subtraction cannot wrap and the fuel cannot exceed its capacity.
  const u32 k = std::min(n, generator_def::kCoalPerPress);
  s.inventory[ResourceId::coal] -= k;
  b.fuel += k;
  s.stats.coal_loaded = sat_add(s.stats.coal_loaded, k);
  return acted(s, ev::FuelLoaded{k, b.id});
}

Events load_smelter(GameState& s, BuildingState& b) {
  // Finished goods come first: one press collects them, and it takes another to load ore.
  if (!inventory_is_empty(b.output)) return collect_output(s, b);
  const u32 filled = inventory_total(b.input);
  if (filled >= smelter_def::kInputCapacity) return {};
  const u32 room = smelter_def::kInputCapacity - filled;
  // Iron goes first; copper only when the backpack holds no iron ore at all.
  const ResourceId ore = s.inventory[ResourceId::iron_ore] > 0 ? ResourceId::iron_ore : ResourceId::copper_ore;
  const u32 n = std::min(s.inventory[ore], room);
  if (n == 0) return {};
  const u32 k = std::min(n, smelter_def::kOrePerPress);
  s.inventory[ore] -= k;
  inventory_add(b.input, ore, k);
  return acted(s, ev::OreLoaded{ore, k, b.id});
}

Events load_assembler(GameState& s, std::size_t index) {
  BuildingState& b = s.buildings[index];
  if (!inventory_is_empty(b.output)) return collect_output(s, b);
  // The plan takes only whole recipe sets that the backpack covers and the input has room for, so
  // it can be applied in full below.
  const Inventory plan = assembler_load_plan(s, index);
  if (inventory_is_empty(plan)) return {};
  inventory_subtract(s.inventory, plan);
  add_all(b.input, plan);
  return acted(s, ev::AssemblerLoaded{plan, b.id});
}

Events empty_storage(GameState& s, BuildingState& b, InteractMode mode) {
  if (inventory_is_empty(b.output)) return {};
  Inventory taken;
  for (ResourceId r : kAllResources) {
    const u32 c = b.output[r];
    // Each resource is halved by itself. Of 7 items 4 are taken and 3 stay; a single item is
    // taken, so a press on a stocked storage never comes away empty.
    taken[r] = mode == InteractMode::Half ? c - c / 2 : c;  // the larger half
    b.output[r] -= taken[r];
  }
  add_all(s.inventory, taken);
  return acted(s, ev::Collected{taken, b.id});
}

Events start_launch(GameState& s, BuildingState& b) {
  // A launch starts once, and only on a connected site that is not yet complete.
  if (b.launch_started || !b.connected || b.progress >= 1.0f) return {};
  b.launch_started = true;
  return acted(s, ev::LaunchStarted{b.id}, false);
}

// Only storage looks at the mode; the other kinds do the same for F and Shift+F.
Events use_building(GameState& s, std::size_t index, InteractMode mode) {
  BuildingState& b = s.buildings[index];
  switch (b.kind) {
    case BuildingType::generator: return fuel_generator(s, b);
    case BuildingType::smelter: return load_smelter(s, b);
    case BuildingType::assembler: return load_assembler(s, index);
    case BuildingType::storage: return empty_storage(s, b, mode);
    case BuildingType::cosmodrome: return start_launch(s, b);
    case BuildingType::auto_miner:
    case BuildingType::lab: return {};
  }
  return {};
}

// Normal empties the whole cargo into the backpack; Half loads the cargo from it. This is reached
// only on foot, because a driver's only targets are nodes.
Events use_vehicle(GameState& s, InteractMode mode, const std::string& vehicle_id) {
  if (!s.vehicle) return {};
  Inventory& cargo = s.vehicle->cargo;
  if (mode == InteractMode::Normal) {
    if (inventory_is_empty(cargo)) return {};
    const Inventory items = cargo;
    add_all(s.inventory, items);
    cargo = Inventory{};
    return acted(s, ev::CargoUnloaded{items, vehicle_id});
  }
  const u32 total = inventory_total(cargo);
  if (total >= interact::kHoldCapacity) return {};
  u32 room = interact::kHoldCapacity - total;
  Inventory moved;
  // Resources earlier in kAllResources fill the hold first. With 50 aboard there is room for 10,
  // so 7 of one resource and 8 of a later one load as 7 and 3.
  for (ResourceId r : kAllResources) {
    const u32 k = std::min(s.inventory[r], room);
    s.inventory[r] -= k;
    inventory_add(cargo, r, k);
    moved[r] = k;
    room -= k;
  }
  if (inventory_is_empty(moved)) return {};
  return acted(s, ev::CargoLoaded{moved, vehicle_id}, false);
}

}  // namespace

std::string_view target_kind_name(InteractTargetKind kind) {
  switch (kind) {
    case InteractTargetKind::Node: return "Node";
    case InteractTargetKind::Facility: return "Facility";
    case InteractTargetKind::Vehicle: return "Vehicle";
  }
  return "";
}

std::optional<InteractTarget> find_interact_target(const GameState& s) {
  Best best;
  if (s.vehicle && s.vehicle->occupied) {
    // From the seat only the drill reaches out, and it bites far deposits too.
    const double reach = static_cast<double>(interact::kDrillReach) + 1e-9;
    for (const ResourceNodeState& n : s.nodes) {
      if (n.remaining == 0) continue;
      const double d = horizontal_distance(s.vehicle->x, s.vehicle->z, n.x, n.z);
      // The generator here is only a filler, the same as the field's default. Keep it constant,
      // since comparing targets includes this field.
      if (d <= reach) best.offer(d, InteractTargetKind::Node, BuildingType::generator, n.id);
    }
    return best.target;
  }
  const PlayerState& p = s.player;
  for (const ResourceNodeState& n : s.nodes) {
    if (n.remaining == 0 || is_wild(n)) continue;
    const double d = horizontal_distance(p.x, p.z, n.x, n.z);
    if (d <= interact::kNodeReach) best.offer(d, InteractTargetKind::Node, BuildingType::generator, n.id);
  }
  // Nodes, buildings and the rover compete on distance alone, each within its own reach. A
  // building is offered even when it has nothing to do, so a lab that is nearest takes the press
  // and nothing happens.
  for (const BuildingState& b : s.buildings) {
    const double d = horizontal_distance(p.x, p.z, b.x, b.z);
    if (d <= static_cast<double>(interact::kBuildingReach)) best.offer(d, InteractTargetKind::Facility, b.kind, b.id);
  }
  if (s.vehicle) {
    const double d = horizontal_distance(p.x, p.z, s.vehicle->x, s.vehicle->z);
    if (d <= interact::kVehicleReach)
      best.offer(d, InteractTargetKind::Vehicle, BuildingType::generator, s.vehicle->id);
  }
  return best.target;
}

Events perform_interaction(GameState& s, InteractMode mode) {
  const std::optional<InteractTarget> target = find_interact_target(s);
  if (!target) return {};
  switch (target->kind) {
    case InteractTargetKind::Node: {
      // The target holds an id rather than a pointer, because the search sees the state as const;
      // the lookup gets the object that can be changed.
      ResourceNodeState* node = find_node(s, target->id);
      if (!node) return {};
      if (s.vehicle && s.vehicle->occupied) return drill(s, *node);
      return gather(s, *node);
    }
    case InteractTargetKind::Facility:
      for (std::size_t i = 0; i < s.buildings.size(); ++i)
        if (s.buildings[i].id == target->id) return use_building(s, i, mode);
      return {};
    case InteractTargetKind::Vehicle: return use_vehicle(s, mode, target->id);
  }
  return {};
}

// Adds whole recipe sets one by one until the budget, the input space or the backpack runs out. It
// changes nothing in the state, so it can also serve as a preview.
Inventory assembler_load_plan(const GameState& s, std::size_t building_index) {
  Inventory plan;
  if (building_index >= s.buildings.size()) return plan;
  const BuildingState& b = s.buildings[building_index];
  if (!b.assembly_recipe) return plan;
  const auto inputs = assembly_recipe(*b.assembly_recipe).inputs;
  u32 set = 0;
  for (const RecipeInput& in : inputs) set = sat_add(set, in.count);
  // With a set of zero the budget would never shrink and the loop below might never end.
  if (set == 0) return plan;

  // A working copy, so each set is checked against what the earlier ones left.
  Inventory backpack = s.inventory;
  u32 budget = assembler_def::kItemsPerPress;
  u32 filled = inventory_total(b.input);
  // A set of 3 with a budget of 8 would give at most two sets: 8, then 5, then 2, which is too
  // little for a third.
  while (budget >= set) {
    filled = sat_add(filled, set);
    if (filled > assembler_def::kInputCapacity) break;
    bool covered = true;
    // All inputs are checked before any is taken, so a set is never planned in part.
    for (const RecipeInput& in : inputs) covered = covered && backpack[in.resource] >= in.count;
    if (!covered) break;
    for (const RecipeInput& in : inputs) {
      backpack[in.resource] = sat_sub(backpack[in.resource], in.count);
      inventory_add(plan, in.resource, in.count);
    }
    budget -= set;
  }
  return plan;
}

}  // namespace korvan
