/*
 * Maps enum values to their two spellings, snake-case and CamelCase. Each overload turns its value
 * into a code and looks it up in a table through pick, so the order of a table has to follow the
 * order of its enum. The snake-case results are also what parse_name compares against, which makes
 * a changed spelling there a change to what can be parsed.
 */
#include "engine/model/names.h"

#include <array>

namespace korvan {
namespace {

// Bounds-checked lookup shared by every overload. A code past the table, such as one cast from a
// bad byte, gives an empty view instead of reading out of range. The views point at string
// literals, so they stay valid for the whole run.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, u8 c) {
  return c < N ? names[c] : std::string_view{};
}

// Rows follow ResourceId, so code 4 is "iron_ingot". The first four rows also serve OreKind. The
// size is written out here, not taken from kResourceCount, so a new resource needs both a row and
// a larger size; until then its name is empty.
constexpr std::array<std::string_view, 11> kResourceSnake = {"iron_ore",    "copper_ore",   "coal",   "stone",
                                                             "iron_ingot",  "copper_ingot", "soil",   "iron_plate",
                                                             "copper_wire", "gear",         "circuit"};
constexpr std::array<std::string_view, 11> kResourceDiag = {"IronOre",    "CopperOre",   "Coal",   "Stone",
                                                            "IronIngot",  "CopperIngot", "Soil",   "IronPlate",
                                                            "CopperWire", "Gear",        "Circuit"};
// Rows follow BuildingType: code 3 is "auto_miner".
constexpr std::array<std::string_view, 7> kBuildingSnake = {"generator", "smelter", "assembler", "auto_miner",
                                                            "storage",   "lab",     "cosmodrome"};
constexpr std::array<std::string_view, 7> kBuildingDiag = {"Generator", "Smelter", "Assembler", "AutoMiner",
                                                           "Storage",   "Lab",     "Cosmodrome"};
constexpr std::array<std::string_view, 2> kRecipeSnake = {"iron", "copper"};
constexpr std::array<std::string_view, 2> kRecipeDiag = {"Iron", "Copper"};
// These words also occur in the resource table but under other codes: "gear" is 2 here and 9
// there. The enum type passed in decides which table is meant.
constexpr std::array<std::string_view, 4> kAssemblySnake = {"iron_plate", "copper_wire", "gear", "circuit"};
constexpr std::array<std::string_view, 4> kAssemblyDiag = {"IronPlate", "CopperWire", "Gear", "Circuit"};
// Rows follow TechId: code 5 is "telemetry".
constexpr std::array<std::string_view, 7> kTechSnake = {"thermal_processing", "deep_drilling",    "assembly_robotics",
                                                        "power_storage",      "printed_circuits", "telemetry",
                                                        "cosmonautics"};
constexpr std::array<std::string_view, 7> kTechDiag = {"ThermalProcessing", "DeepDrilling",    "AssemblyRobotics",
                                                       "PowerStorage",      "PrintedCircuits", "Telemetry",
                                                       "Cosmonautics"};
constexpr std::array<std::string_view, 4> kBlockSnake = {"air", "grass", "dirt", "stone"};
constexpr std::array<std::string_view, 4> kBlockDiag = {"Air", "Grass", "Dirt", "Stone"};
// Rows follow Dir, clockwise from north, so code 1 is "east".
constexpr std::array<std::string_view, 4> kDirSnake = {"north", "east", "south", "west"};
constexpr std::array<std::string_view, 4> kDirDiag = {"North", "East", "South", "West"};

}  // namespace

std::string_view snake_name(ResourceId v) { return pick(kResourceSnake, code(v)); }
// Ores have no table of their own. Their codes 0 to 3 equal those of the same items in ResourceId,
// so the resource table answers for both.
std::string_view snake_name(OreKind v) { return pick(kResourceSnake, code(v)); }
std::string_view snake_name(BuildingType v) { return pick(kBuildingSnake, code(v)); }
std::string_view snake_name(RecipeId v) { return pick(kRecipeSnake, code(v)); }
std::string_view snake_name(AssemblyRecipeId v) { return pick(kAssemblySnake, code(v)); }
std::string_view snake_name(TechId v) { return pick(kTechSnake, code(v)); }
std::string_view snake_name(BlockKind v) { return pick(kBlockSnake, code(v)); }
std::string_view snake_name(Dir v) { return pick(kDirSnake, code(v)); }

std::string_view diag_name(ResourceId v) { return pick(kResourceDiag, code(v)); }
// Relies on the same shared codes as the snake-case overload for ores.
std::string_view diag_name(OreKind v) { return pick(kResourceDiag, code(v)); }
std::string_view diag_name(BuildingType v) { return pick(kBuildingDiag, code(v)); }
std::string_view diag_name(RecipeId v) { return pick(kRecipeDiag, code(v)); }
std::string_view diag_name(AssemblyRecipeId v) { return pick(kAssemblyDiag, code(v)); }
std::string_view diag_name(TechId v) { return pick(kTechDiag, code(v)); }
std::string_view diag_name(BlockKind v) { return pick(kBlockDiag, code(v)); }
std::string_view diag_name(Dir v) { return pick(kDirDiag, code(v)); }

}  // namespace korvan
