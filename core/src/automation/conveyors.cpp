/*
 * Runs the belts: items slide along their tiles, lead items cross to the next belt or into a
 * building, and finished goods are set on belts leading away from the building that made them.
 * Each tick does this in three passes over the whole GameState, in that order. A belt's items
 * vector starts with the rearmost item and ends with the lead one, progress runs from 0 to 1, and
 * every pass relies on that order. Laying a belt goes through a read-only check first, so a
 * refused tile costs nothing. The tile helpers serve both the tick and the check.
 */
#include "automation/conveyors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "automation/placement.h"
#include "content/content.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using i64 = std::int64_t;

// A new item enters at progress 0, so the rearmost one must have moved on first. The limit lies
// just under kGap, so rounding does not hold back an item that is a full gap along. The count is
// needed as well: a packed tile stands at 1.0, 0.75, 0.5 and 0.25, which passes the distance test
// but has no place for a fifth item.
bool has_rear_room(const ConveyorState& c) {
  return c.items.size() < belt::kMaxItems && (c.items.empty() || c.items.front().progress >= belt::kRearClear);
}

// Whether the building takes this item from a belt now, and into which inventory.
Inventory* receiving_inventory(BuildingState& b, ResourceId r) {
  switch (b.kind) {
    case BuildingType::smelter:
      if (r != ResourceId::iron_ore && r != ResourceId::copper_ore) return nullptr;
      // The capacity counts everything in the input together, not each ore by itself.
      return inventory_total(b.input) < smelter_def::kInputCapacity ? &b.input : nullptr;
    case BuildingType::assembler: {
      // With no recipe set nothing is wanted, so items wait at the end of the belt until one is
      // chosen.
      if (!b.assembly_recipe) return nullptr;
      const auto inputs = assembly_recipe(*b.assembly_recipe).inputs;
      const bool wanted =
          std::any_of(inputs.begin(), inputs.end(), [r](const RecipeInput& in) { return in.resource == r; });
      if (!wanted) return nullptr;
      return inventory_total(b.input) < assembler_def::kInputCapacity ? &b.input : nullptr;
    }
    // A storage keeps its stock in output, the inventory that the F key empties.
    case BuildingType::storage: return inventory_total(b.output) < storage_def::kCapacity ? &b.output : nullptr;
    default: return nullptr;
  }
}

// Storage is left out on purpose of its stock being in output: listed here, pick_up would drain it
// back onto the belts.
bool feeds_belts(BuildingType kind) {
  return kind == BuildingType::smelter || kind == BuildingType::assembler || kind == BuildingType::auto_miner;
}

// Goes from the lead item to the rear, because each item's limit depends on where the one ahead
// has just stopped. Progress grows by 1 per second. With dt 0.1 and items at 0.95 and 0.72, the
// lead stops at 1.0 and the second at 0.75 rather than 0.82.
void move_items(ConveyorState& c, float dt) {
  float limit = 1.0f;
  for (auto it = c.items.rbegin(); it != c.items.rend(); ++it) {
    const float p = it->progress;
    // The max with p keeps an item from sliding backwards when the limit is behind it, as for an
    // item at 0 whose leader stands at 0.2499.
    const float moved = std::clamp(std::max(p, std::min(p + dt, limit)), 0.0f, 1.0f);
    it->progress = moved;
    limit = moved - belt::kGap;
  }
}

// The front item of conveyor i goes on to the next tile or into the building ahead.
void hand_over(GameState& s, std::size_t i, Events& out) {
  ConveyorState& c = s.conveyors[i];
  if (c.items.empty() || c.items.back().progress < belt::kAtEnd) return;
  const auto [ax, az] = tile_ahead(c);
  for (std::size_t j = 0; j < s.conveyors.size(); ++j) {
    ConveyorState& next = s.conveyors[j];
    // A belt on the tile ahead settles the matter: if it cannot take the item, the item waits, and
    // no building there is tried.
    if (next.tx != ax || next.tz != az) continue;
    // Belts pass items only straight on.
    if (j == i || next.dir != c.dir || !has_rear_room(next)) return;
    // The item restarts at 0, so even if this pass reaches the next belt later, it cannot cross a
    // second tile in the same tick.
    next.items.insert(next.items.begin(), BeltItem{c.items.back().resource, 0.0f});
    c.items.pop_back();
    return;
  }
  const std::optional<std::size_t> receiver = building_on_tile(s, ax, az);
  if (!receiver) return;
  BuildingState& b = s.buildings[*receiver];
  const ResourceId r = c.items.back().resource;
  Inventory* into = receiving_inventory(b, r);
  if (!into) return;
  inventory_add(*into, r, 1);
  c.items.pop_back();
  out.push_back(ev::BeltDelivered{r, 1, c.id, b.id});
}

// Moves at most one item per call, the first resource in kAllResources order that the output
// holds, onto the first listed belt that leads away from the building and has room.
void pick_up(GameState& s, BuildingState& b) {
  if (!feeds_belts(b.kind)) return;
  const auto r =
      std::find_if(kAllResources.begin(), kAllResources.end(), [&](ResourceId id) { return b.output[id] > 0; });
  if (r == kAllResources.end()) return;
  const i64 tx = floor_to_tile(b.x), tz = floor_to_tile(b.z);
  for (ConveyorState& c : s.conveyors) {
    if (tile_behind(c) != std::pair<i64, i64>{tx, tz} || !has_rear_room(c)) continue;
    b.output[*r] = sat_sub(b.output[*r], 1);
    c.items.insert(c.items.begin(), BeltItem{*r, 0.0f});
    return;
  }
}

}  // namespace

i32 floor_to_tile(float v) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  // Floor rather than truncation keeps tiles even across zero: -0.5 belongs to tile -1, not 0. The
  // work is done in double because float cannot hold the i32 maximum exactly.
  const double f = std::floor(static_cast<double>(v));
  if (f <= static_cast<double>(std::numeric_limits<i32>::min())) return std::numeric_limits<i32>::min();
  if (f >= static_cast<double>(std::numeric_limits<i32>::max())) return std::numeric_limits<i32>::max();
  return static_cast<i32>(f);
}

// A new ConveyorError needs a case here and in conveyor_error_name, and a higher
// kConveyorErrorCount.
std::string_view conveyor_error_text(ConveyorError e) {
  switch (e) {
    case ConveyorError::CannotAffordBelt: return "Недостаточно ресурсов";
    case ConveyorError::OutsideArea: return "Слишком близко к краю исследованной территории";
    case ConveyorError::TooLow: return "Здесь слишком мелко или глубоко — нужно сухое место";
    case ConveyorError::Uneven: return "Слишком крутой склон — найдите ровную площадку";
    case ConveyorError::ConveyorHere: return "Здесь уже проходит конвейер";
    case ConveyorError::BuildingHere: return "Здесь стоит постройка";
    case ConveyorError::NodeHere: return "Место занято рудной жилой";
    case ConveyorError::PlayerHere: return "Отойдите от точки установки";
    case ConveyorError::MisalignedAhead: return "Впереди конвейер направлен иначе — разверните его (R)";
    case ConveyorError::RejectingBuildingAhead: return "Впереди постройка, которая не принимает предметы по конвейеру";
    case ConveyorError::VehicleHere: return "Здесь стоит ровер «Странник» — отгоните его";
    case ConveyorError::IdsExhausted: return "Достигнут предел числа конвейеров";
  }
  return "";
}

std::string_view conveyor_error_name(ConveyorError e) {
  switch (e) {
    case ConveyorError::CannotAffordBelt: return "CannotAffordBelt";
    case ConveyorError::OutsideArea: return "OutsideArea";
    case ConveyorError::TooLow: return "TooLow";
    case ConveyorError::Uneven: return "Uneven";
    case ConveyorError::ConveyorHere: return "ConveyorHere";
    case ConveyorError::BuildingHere: return "BuildingHere";
    case ConveyorError::NodeHere: return "NodeHere";
    case ConveyorError::PlayerHere: return "PlayerHere";
    case ConveyorError::MisalignedAhead: return "MisalignedAhead";
    case ConveyorError::RejectingBuildingAhead: return "RejectingBuildingAhead";
    case ConveyorError::VehicleHere: return "VehicleHere";
    case ConveyorError::IdsExhausted: return "IdsExhausted";
  }
  return "";
}

std::pair<i32, i32> dir_step(Dir dir) {
  switch (dir) {
    case Dir::north: return {0, -1};
    case Dir::east: return {1, 0};
    case Dir::south: return {0, 1};
    case Dir::west: return {-1, 0};
  }
  // A zero step makes the tile ahead the belt's own, and hand_over then leaves the item where it
  // is.
  return {0, 0};
}

std::pair<i64, i64> tile_ahead(const ConveyorState& c) {
  const auto [dx, dz] = dir_step(c.dir);
  return {i64{c.tx} + dx, i64{c.tz} + dz};
}

std::pair<i64, i64> tile_behind(const ConveyorState& c) {
  const auto [dx, dz] = dir_step(c.dir);
  return {i64{c.tx} - dx, i64{c.tz} - dz};
}

// Must name the same kinds as receiving_inventory. This one judges the kind alone, when a belt is
// laid; the other also weighs the item, the recipe and the free space at delivery.
bool takes_from_belt(BuildingType kind) {
  return kind == BuildingType::smelter || kind == BuildingType::assembler || kind == BuildingType::storage;
}

std::optional<std::size_t> building_on_tile(const GameState& s, i64 tx, i64 tz) {
  for (std::size_t i = 0; i < s.buildings.size(); ++i)
    if (floor_to_tile(s.buildings[i].x) == tx && floor_to_tile(s.buildings[i].z) == tz) return i;
  return std::nullopt;
}

bool vehicle_on_tile(const VehicleState& rover, i32 tx, i32 tz) {
  if (!std::isfinite(rover.x) || !std::isfinite(rover.z)) return false;
  // The box reaches 0.3 past the tile's edges. For tile 4, centred on 4.5, a rover at 5.2 counts
  // and one at 5.4 does not.
  return std::abs(static_cast<double>(rover.x) - (tx + 0.5)) < 0.8 &&
         std::abs(static_cast<double>(rover.z) - (tz + 0.5)) < 0.8;
}

// The order of the checks decides which reason the player sees when several apply.
std::optional<ConveyorError> validate_conveyor_placement(const GameState& s, i32 tx, i32 tz, Dir dir) {
  using E = ConveyorError;
  if (!inventory_covers(s.inventory, conveyor_def().cost)) return E::CannotAffordBelt;
  if (tx < -64 || tx > 63 || tz < -64 || tz > 63) return E::OutsideArea;
  const float cx = static_cast<float>(tx) + 0.5f, cz = static_cast<float>(tz) + 0.5f;
  // The circle around the origin is tighter than the square above: tile (27, 27) has its centre
  // about 38.89 out and is refused, while (27, 26) at about 38.19 passes.
  if (std::hypot(static_cast<double>(cx), static_cast<double>(cz)) > 38.79) return E::OutsideArea;

  const float centre = ground_height(s, cx, cz);
  if (static_cast<double>(centre) < 0.55) return E::TooLow;
  // The four outer samples lie just past the tile's edges, so a step right at the border counts
  // too. Heights from 0.9 to 1.6 span 0.7 and are refused.
  const float samples[] = {centre, ground_height(s, cx + 0.51f, cz), ground_height(s, cx - 0.51f, cz),
                           ground_height(s, cx, cz + 0.51f), ground_height(s, cx, cz - 0.51f)};
  const auto [lo, hi] = std::minmax_element(std::begin(samples), std::end(samples));
  if (static_cast<double>(*hi) - static_cast<double>(*lo) > 0.6) return E::Uneven;

  // One pass over the belts: what lies here, the first belt on the tile ahead, and any belt
  // that already points into this tile. A belt leading in from the side or from ahead
  // would join this one at an angle, which the belts cannot carry (and saves refuse).
  const auto [dx, dz] = dir_step(dir);
  const std::pair<i64, i64> ahead{i64{tx} + dx, i64{tz} + dz};
  bool here = false, feeds_in_crooked = false;
  const ConveyorState* on_ahead = nullptr;
  for (const ConveyorState& c : s.conveyors) {
    here = here || (c.tx == tx && c.tz == tz);
    if (!on_ahead && c.tx == ahead.first && c.tz == ahead.second) on_ahead = &c;
    // For a new east belt at (5, 2), a north belt at (5, 3) leads in from the side and sets this;
    // an east belt at (4, 2) runs straight in and does not.
    feeds_in_crooked = feeds_in_crooked || (c.dir != dir && tile_ahead(c) == std::pair<i64, i64>{tx, tz});
  }
  if (here) return E::ConveyorHere;
  if (building_on_tile(s, tx, tz)) return E::BuildingHere;
  // A mined-out node no longer blocks the ground.
  for (const ResourceNodeState& n : s.nodes)
    if (n.remaining > 0 && closer_than(cx, cz, n.x, n.z, static_cast<double>(n.radius) + 0.45)) return E::NodeHere;
  if (s.vehicle && vehicle_on_tile(*s.vehicle, tx, tz)) return E::VehicleHere;
  if (closer_than(cx, cz, s.player.x, s.player.z, static_cast<double>(1.22f))) return E::PlayerHere;
  if ((on_ahead && on_ahead->dir != dir) || feeds_in_crooked) return E::MisalignedAhead;
  if (auto b = building_on_tile(s, ahead.first, ahead.second); b && !takes_from_belt(s.buildings[*b].kind))
    return E::RejectingBuildingAhead;
  // As with buildings: the counter after this belt must stay below the u32 maximum.
  if (s.next_conveyor_id >= kU32Max - 1) return E::IdsExhausted;
  return std::nullopt;
}

ConveyorPlacement place_conveyor(GameState& s, i32 tx, i32 tz, Dir dir) {
  ConveyorPlacement out;
  // Must come before any write: it proves that the cost is covered and that the counter can still
  // grow.
  out.error = validate_conveyor_placement(s, tx, tz, dir);
  if (out.error) return out;
  inventory_subtract(s.inventory, conveyor_def().cost);
  ConveyorState c{
      .id = conveyor_id(s.next_conveyor_id), .tx = tx, .tz = tz, .dir = dir, .items = {}, .created_at = s.time};
  s.next_conveyor_id = sat_add(s.next_conveyor_id, 1);
  // This may reallocate the list, so pointers and references to belts taken earlier no longer
  // hold.
  s.conveyors.push_back(c);
  s.stats.conveyors_placed = sat_add(s.stats.conveyors_placed, 1);
  out.events.push_back(ev::ConveyorPlaced{dir, tx, tz, c.id});
  out.conveyor = std::move(c);
  return out;
}

Events tick_conveyors(GameState& s, float dt) {
  // The negated comparison turns away zero and negative steps.
  if (s.conveyors.empty() || !std::isfinite(dt) || !(dt > 0.0f)) return {};
  for (ConveyorState& c : s.conveyors) move_items(c, dt);
  Events out;
  // Belts go in list order. When a packed belt comes before the one feeding it, it frees its place
  // in time for that one to hand over in the same tick; the other way round, the feeder waits
  // until the next tick.
  for (std::size_t i = 0; i < s.conveyors.size(); ++i) hand_over(s, i, out);
  for (BuildingState& b : s.buildings) pick_up(s, b);
  return out;
}

// Cycles iron_plate, copper_wire, gear, circuit and back; an assembler with no recipe starts at
// iron_plate. Items already in its input stay there and still count towards its capacity.
Events cycle_assembly_recipe(GameState& s, std::string_view building_id) {
  for (BuildingState& b : s.buildings) {
    if (b.id != building_id || b.kind != BuildingType::assembler) continue;
    using A = AssemblyRecipeId;
    A next = A::iron_plate;
    if (b.assembly_recipe) {
      switch (*b.assembly_recipe) {
        case A::iron_plate: next = A::copper_wire; break;
        case A::copper_wire: next = A::gear; break;
        case A::gear: next = A::circuit; break;
        case A::circuit: next = A::iron_plate; break;
      }
    }
    b.assembly_recipe = next;
    // Work done on the old recipe must not count towards the new one.
    b.progress = 0.0f;
    return {ev::RecipeChanged{next, b.id}};
  }
  return {};
}

}  // namespace korvan
