// Whether a building may stand at a point, and placing it.
#pragma once

#include <optional>
#include <string_view>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

// Stored as its code; a stored verdict of kAllowed (255) means "may be placed".
enum class PlacementError : u8 {
  UnknownBuilding = 0,
  InsufficientResources = 1,
  OutOfBounds = 2,
  Water = 3,
  TooSteep = 4,
  BlockedByResource = 5,
  BlockedByBuilding = 6,
  BlockedByPlayer = 7,
  BlockedByConveyor = 8,
  NoResourceInRange = 9,
  TechLocked = 10,
  BlockedByVehicle = 11,
  // Every building id the counter can still give is taken: placing would duplicate an id.
  IdsExhausted = 12,
};
inline constexpr std::size_t kPlacementErrorCount = 13;

// The player's text ("Недостаточно ресурсов", ...); empty for an unknown code.
std::string_view placement_error_text(PlacementError e);
// The variant name ("TooSteep"), for diagnostics; empty for an unknown code.
std::string_view placement_error_name(PlacementError e);

// Whether (ax, az) lies strictly closer than `limit` to (bx, bz) in the x-z plane (double
// precision). Points clearly apart on one axis are told without the costly hypot.
bool closer_than(float ax, float az, float bx, float bz, double limit);

// Pure; allocates nothing except for an auto-miner's vein search.
std::optional<PlacementError> validate_placement(const GameState& s, BuildingType kind, float x, float z);

// A conveyor lies on the building's centre tile, or (for kinds that take nothing from
// belts) points into it.
bool conveyor_blocks_building(const GameState& s, BuildingType kind, float x, float z);

struct BuildingPlacement {
  std::optional<PlacementError> error;  // set: refused, the state untouched
  Events events;
  BuildingState building;  // a copy of the new building when placed
  bool ok() const { return !error.has_value(); }
};

BuildingPlacement place_building(GameState& s, BuildingType kind, float x, float z, float yaw);

}  // namespace korvan
