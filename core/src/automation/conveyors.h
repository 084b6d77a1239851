// Conveyor tiles: laying them, moving their items, and the assembler recipe switch.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

// Stored as its code; a stored verdict of kAllowed (255) means "may be laid".
enum class ConveyorError : u8 {
  CannotAffordBelt = 0,
  OutsideArea = 1,
  TooLow = 2,
  Uneven = 3,
  ConveyorHere = 4,
  BuildingHere = 5,
  NodeHere = 6,
  PlayerHere = 7,
  MisalignedAhead = 8,
  RejectingBuildingAhead = 9,
  VehicleHere = 10,
  // The id counter is at its maximum: another tile would break the id sequence.
  IdsExhausted = 11,
};
inline constexpr std::size_t kConveyorErrorCount = 12;

// The player's text; empty for an unknown code.
std::string_view conveyor_error_text(ConveyorError e);
// The variant name, for diagnostics; empty for an unknown code.
std::string_view conveyor_error_name(ConveyorError e);

namespace belt {
inline constexpr u32 kMaxItems = 4;
inline constexpr float kGap = 0.25f;
inline constexpr float kAtEnd = 0.9999f;      // an item this far along may leave its tile
inline constexpr float kRearClear = 0.2499f;  // a tile takes a new item once its rear is this far
}  // namespace belt

// The 1 m tile coordinate of a position: floor, saturating at the i32 range, NaN to 0.
i32 floor_to_tile(float v);

// The offset to the tile ahead: north (0, -1), east (1, 0), south (0, 1), west (-1, 0).
std::pair<i32, i32> dir_step(Dir dir);
// Computed wide so that no tile coordinate can overflow.
std::pair<std::int64_t, std::int64_t> tile_ahead(const ConveyorState& c);
std::pair<std::int64_t, std::int64_t> tile_behind(const ConveyorState& c);

// Smelters, assemblers and storages take items from belts; nothing else does.
bool takes_from_belt(BuildingType kind);

// The first building (in list order) whose centre lies in the tile.
std::optional<std::size_t> building_on_tile(const GameState& s, std::int64_t tx, std::int64_t tz);
// The rover's centre within 0.8 m of the tile centre on both axes.
bool vehicle_on_tile(const VehicleState& rover, i32 tx, i32 tz);

// Read-only; the conveyor ghost calls it every frame.
std::optional<ConveyorError> validate_conveyor_placement(const GameState& s, i32 tx, i32 tz, Dir dir);

struct ConveyorPlacement {
  std::optional<ConveyorError> error;  // set: refused, the state untouched
  Events events;
  ConveyorState conveyor;  // a copy of the new tile when laid
  bool ok() const { return !error.has_value(); }
};

ConveyorPlacement place_conveyor(GameState& s, i32 tx, i32 tz, Dir dir);

// Moves every belt's items by dt seconds, hands them on, delivers and picks up.
Events tick_conveyors(GameState& s, float dt);

// The G key: the named assembler moves on to its next recipe.
Events cycle_assembly_recipe(GameState& s, std::string_view building_id);

}  // namespace korvan
