/*
 * Turns an event's one-byte code into its name through a table laid out in the order of the
 * EngineEvent alternatives.
 */
#include "engine/model/events.h"

#include <array>

namespace korvan {

std::string_view event_kind_name(u8 c) {
  // Position is the code: 0 gives "Gathered", 5 "Smelted", 29 "CargoUnloaded". A new alternative
  // needs its name at the same position; a name left out compiles and leaves an empty entry at the
  // end.
  static constexpr std::array<std::string_view, kEventKindCount> kNames = {
      "Gathered",      "FuelLoaded",        "OreLoaded",       "Collected",          "BuildingPlaced",
      "Smelted",       "BlockDug",          "BlockPlaced",     "ObjectiveCompleted", "Stage1Completed",
      "AutoMined",     "Assembled",         "AssemblerLoaded", "RecipeChanged",      "ConveyorPlaced",
      "BeltDelivered", "ResearchStarted",   "ResearchPaused",  "ResearchProgress",   "ResearchCompleted",
      "LaunchStarted", "SatelliteLaunched", "M4Completed",     "VehicleBuilt",       "VehicleBoarded",
      "VehicleLeft",   "VehicleLights",     "VehicleMined",    "CargoLoaded",        "CargoUnloaded"};
  return c < kNames.size() ? kNames[c] : std::string_view{};
}

}  // namespace korvan
