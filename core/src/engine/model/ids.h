// The enums of the game state. Each is stored as one byte whose value is its code;
// the code is also the row of the content table that describes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvan {

using u8 = std::uint8_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

enum class ResourceId : u8 {
  iron_ore,
  copper_ore,
  coal,
  stone,
  iron_ingot,
  copper_ingot,
  soil,
  iron_plate,
  copper_wire,
  gear,
  circuit,
};
inline constexpr std::size_t kResourceCount = 11;
inline constexpr std::array<ResourceId, kResourceCount> kAllResources = {
    ResourceId::iron_ore,    ResourceId::copper_ore,   ResourceId::coal,    ResourceId::stone,
    ResourceId::iron_ingot,  ResourceId::copper_ingot, ResourceId::soil,    ResourceId::iron_plate,
    ResourceId::copper_wire, ResourceId::gear,         ResourceId::circuit,
};

// Ore codes equal the codes of the same items in ResourceId.
enum class OreKind : u8 { iron_ore, copper_ore, coal, stone };
inline constexpr std::size_t kOreCount = 4;
inline constexpr std::array<OreKind, kOreCount> kAllOres = {OreKind::iron_ore, OreKind::copper_ore, OreKind::coal,
                                                            OreKind::stone};
constexpr ResourceId ore_item(OreKind k) { return static_cast<ResourceId>(static_cast<u8>(k)); }

enum class BuildingType : u8 { generator, smelter, assembler, auto_miner, storage, lab, cosmodrome };
inline constexpr std::size_t kBuildingTypeCount = 7;
inline constexpr std::array<BuildingType, kBuildingTypeCount> kAllBuildingTypes = {
    BuildingType::generator, BuildingType::smelter, BuildingType::assembler,  BuildingType::auto_miner,
    BuildingType::storage,   BuildingType::lab,     BuildingType::cosmodrome,
};

enum class RecipeId : u8 { iron, copper };
inline constexpr std::size_t kRecipeCount = 2;

enum class AssemblyRecipeId : u8 { iron_plate, copper_wire, gear, circuit };
inline constexpr std::size_t kAssemblyRecipeCount = 4;

enum class TechId : u8 {
  thermal_processing,
  deep_drilling,
  assembly_robotics,
  power_storage,
  printed_circuits,
  telemetry,
  cosmonautics,
};
inline constexpr std::size_t kTechCount = 7;
inline constexpr std::array<TechId, kTechCount> kAllTechs = {
    TechId::thermal_processing, TechId::deep_drilling, TechId::assembly_robotics, TechId::power_storage,
    TechId::printed_circuits,   TechId::telemetry,     TechId::cosmonautics,
};

enum class BlockKind : u8 { air, grass, dirt, stone };
inline constexpr std::size_t kBlockKindCount = 4;

// Conveyor directions; the tile ahead of (tx, tz) is north (tx, tz-1), east (tx+1, tz),
// south (tx, tz+1), west (tx-1, tz).
enum class Dir : u8 { north, east, south, west };
inline constexpr std::size_t kDirCount = 4;

template <class E>
constexpr u8 code(E e) {
  return static_cast<u8>(e);
}
template <class E>
constexpr std::size_t idx(E e) {
  return static_cast<std::size_t>(e);
}

// A stored verdict of 255 means "allowed" (ghosts, block checks).
inline constexpr u8 kAllowed = 255;

}  // namespace korvan
