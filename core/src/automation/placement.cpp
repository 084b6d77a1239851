/*
 * Decides whether a building may stand at a point and, if so, adds it to the game state.
 * validate_placement runs its tests in a fixed order and returns the first failure, so that order
 * decides which message the player sees. place_building repeats the validation itself before
 * touching anything, then pays the cost, creates the building, refreshes the power grid and checks
 * the objectives. Distances are compared in double precision through closer_than.
 */
#include "automation/placement.h"

#include <algorithm>
#include <cmath>

#include "automation/conveyors.h"
#include "automation/power.h"
#include "automation/veins.h"
#include "content/content.h"
#include "research/objectives.h"
#include "research/research.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

double footprint(BuildingType kind) { return static_cast<double>(building_def(kind).footprint); }

// An enum can hold a cast value outside its enumerators, so the range is tested before the kind is
// used for lookups.
bool known_kind(BuildingType kind) { return idx(kind) < kBuildingTypeCount; }

// A saved counter must stay below the u32 maximum (the save check refuses it there, since a
// saturated counter could hand out an id twice), so the last id given is b{max - 2}.
bool building_ids_exhausted(const GameState& s) { return s.next_building_id >= kU32Max - 1; }

}  // namespace

// A distance exactly equal to the limit is not closer, so objects may touch. A NaN coordinate
// gives false.
bool closer_than(float ax, float az, float bx, float bz, double limit) {
  const double dx = static_cast<double>(ax) - static_cast<double>(bx);
  const double dz = static_cast<double>(az) - static_cast<double>(bz);
  // hypot is never below the larger leg, so this early answer is exact.
  if (!(std::max(std::abs(dx), std::abs(dz)) < limit)) return false;
  return std::hypot(dx, dz) < limit;
}

std::string_view placement_error_text(PlacementError e) {
  switch (e) {
    case PlacementError::UnknownBuilding: return "Неизвестная постройка";
    case PlacementError::InsufficientResources: return "Недостаточно ресурсов";
    case PlacementError::OutOfBounds: return "Слишком близко к краю исследованной территории";
    case PlacementError::Water: return "Здесь слишком мелко или глубоко — нужно сухое место";
    case PlacementError::TooSteep: return "Слишком крутой склон — найдите ровную площадку";
    case PlacementError::BlockedByResource: return "Место занято рудной жилой";
    case PlacementError::BlockedByBuilding: return "Слишком близко к другой постройке";
    case PlacementError::BlockedByPlayer: return "Отойдите от точки установки";
    case PlacementError::BlockedByConveyor: return "Здесь проходит конвейер или он ведёт к этой точке";
    // The 7 m in this message is plain text and does not follow the range free_vein_near uses.
    case PlacementError::NoResourceInRange:
      return "Нет свободной жилы в радиусе 7 м — поставьте бур ближе или освободите жилу";
    case PlacementError::TechLocked: return "Технология «Космонавтика» ещё не исследована";
    case PlacementError::BlockedByVehicle: return "Здесь стоит ровер «Странник» — отгоните его";
    case PlacementError::IdsExhausted: return "Достигнут предел числа построек";
  }
  return "";
}

std::string_view placement_error_name(PlacementError e) {
  switch (e) {
    case PlacementError::UnknownBuilding: return "UnknownBuilding";
    case PlacementError::InsufficientResources: return "InsufficientResources";
    case PlacementError::OutOfBounds: return "OutOfBounds";
    case PlacementError::Water: return "Water";
    case PlacementError::TooSteep: return "TooSteep";
    case PlacementError::BlockedByResource: return "BlockedByResource";
    case PlacementError::BlockedByBuilding: return "BlockedByBuilding";
    case PlacementError::BlockedByPlayer: return "BlockedByPlayer";
    case PlacementError::BlockedByConveyor: return "BlockedByConveyor";
    case PlacementError::NoResourceInRange: return "NoResourceInRange";
    case PlacementError::TechLocked: return "TechLocked";
    case PlacementError::BlockedByVehicle: return "BlockedByVehicle";
    case PlacementError::IdsExhausted: return "IdsExhausted";
  }
  return "";
}

std::optional<PlacementError> validate_placement(const GameState& s, BuildingType kind, float x, float z) {
  using E = PlacementError;
  // These two tests come first because the later ones look up the kind's definition and measure
  // from the point.
  if (!known_kind(kind)) return E::UnknownBuilding;
  if (!std::isfinite(x) || !std::isfinite(z)) return E::OutOfBounds;
  if (!building_unlocked(s, kind)) return E::TechLocked;
  if (!inventory_covers(s.inventory, building_def(kind).cost)) return E::InsufficientResources;

  const double r = footprint(kind);
  // The whole footprint has to fit inside the 39.5 circle: with a footprint of 1.5 the centre may
  // lie up to 38 from the origin.
  if (std::hypot(static_cast<double>(x), static_cast<double>(z)) > 39.5 - r) return E::OutOfBounds;

  const float centre = ground_height(s, x, z);
  if (static_cast<double>(centre) < 0.55) return E::Water;
  // Four probes around the centre, at 0.62 of the footprint along each axis, stand in for the
  // whole site. A footprint of 1.5 puts them 0.93 away.
  const float d = 0.62f * building_def(kind).footprint;
  const float samples[] = {centre, ground_height(s, x + d, z), ground_height(s, x - d, z), ground_height(s, x, z + d),
                           ground_height(s, x, z - d)};
  const auto [lo, hi] = std::minmax_element(std::begin(samples), std::end(samples));
  // The spread between the highest and lowest sample counts, not the slope between neighbours: 1.0
  // to 1.5 passes, 1.0 to 1.7 does not.
  if (static_cast<double>(*hi) - static_cast<double>(*lo) > 0.6) return E::TooSteep;

  // Mined-out deposits no longer block. A deposit of radius 1 and a footprint of 1.5 need 3.1
  // between centres.
  for (const ResourceNodeState& n : s.nodes)
    if (n.remaining > 0 && closer_than(x, z, n.x, n.z, static_cast<double>(n.radius) + r + 0.6))
      return E::BlockedByResource;
  for (const BuildingState& b : s.buildings)
    if (closer_than(x, z, b.x, b.z, footprint(b.kind) + r + 0.5)) return E::BlockedByBuilding;
  if (conveyor_blocks_building(s, kind, x, z)) return E::BlockedByConveyor;
  // The rover is tested before the player although its code is higher.
  if (s.vehicle && closer_than(x, z, s.vehicle->x, s.vehicle->z, static_cast<double>(0.6f) + r + 0.6 + 0.15))
    return E::BlockedByVehicle;
  if (closer_than(x, z, s.player.x, s.player.z, r + static_cast<double>(0.42f) + 0.3)) return E::BlockedByPlayer;
  // The vein search allocates, so it runs only after the cheaper tests have passed.
  if (kind == BuildingType::auto_miner && !free_vein_near(s, x, z)) return E::NoResourceInRange;
  if (building_ids_exhausted(s)) return E::IdsExhausted;
  return std::nullopt;
}

bool conveyor_blocks_building(const GameState& s, BuildingType kind, float x, float z) {
  // Only the tile under the centre is compared, not the whole footprint. A building at (3.7, 4.2)
  // is checked against tile (3, 4).
  const std::int64_t tx = floor_to_tile(x), tz = floor_to_tile(z);
  bool points_into = false;
  for (const ConveyorState& c : s.conveyors) {
    if (c.tx == tx && c.tz == tz) return true;
    const auto [ax, az] = tile_ahead(c);
    // Remembered rather than returned, because a later conveyor may lie on the tile itself, which
    // blocks every kind.
    points_into = points_into || (ax == tx && az == tz);
  }
  return points_into && !takes_from_belt(kind);
}

BuildingPlacement place_building(GameState& s, BuildingType kind, float x, float z, float yaw) {
  BuildingPlacement out;
  out.error = validate_placement(s, kind, x, z);
  if (out.error) return out;

  inventory_subtract(s.inventory, building_def(kind).cost);
  BuildingState b;
  // The id takes the counter's value before it moves on; validation has already refused a counter
  // too close to its maximum.
  b.id = building_id(s.next_building_id);
  s.next_building_id = sat_add(s.next_building_id, 1);
  b.kind = kind;
  b.x = x;
  b.z = z;
  b.yaw = std::isfinite(yaw) ? yaw : 0.0f;
  b.created_at = s.time;
  if (kind == BuildingType::assembler) b.assembly_recipe = AssemblyRecipeId::iron_plate;
  b.connected = kind == BuildingType::generator;
  s.buildings.push_back(std::move(b));
  s.stats.buildings_placed[kind] = sat_add(s.stats.buildings_placed[kind], 1);
  // Every building is refreshed, not just the new one, since a new generator can bring older
  // neighbours onto the grid.
  update_grid_connections(s);

  // Copied after the refresh so that the caller sees the final connected flag. The placement event
  // goes ahead of any objective events it leads to.
  out.building = s.buildings.back();
  out.events.push_back(ev::BuildingPlaced{kind, out.building.id});
  append_events(out.events, check_objectives(s));
  return out;
}

}  // namespace korvan
