// The game's content as constant tables, in Russian. Each table is indexed by the code
// of its enum (row n holds code n); nothing is looked up by name.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/model/ids.h"
#include "engine/model/inventory.h"

namespace korvan {

struct ItemDef {
  std::string_view name, short_name, color, description;
  ResourceId id;
  bool raw;
};

struct OreDef {
  std::string_view name, color;
  float radius;                // node radius of start and seeded deposits
  u32 amount;                  // ore of a start deposit
  u32 min_amount, max_amount;  // seeded deposits, both ends included
  OreKind kind;
};

struct StartDeposit {
  std::string_view id;
  float x, z;
  u32 amount;
  OreKind kind;
};

struct WildDeposit {
  std::string_view id;
  float angle;  // direction from the origin
  u32 amount;
  OreKind kind;
};

struct SmelterRecipe {
  std::string_view name;
  float time;  // seconds per cycle before technology
  ResourceId input, output;
  RecipeId id;
};

struct RecipeInput {
  ResourceId resource;
  u32 count;
};

struct AssemblyRecipe {
  std::string_view name;
  std::span<const RecipeInput> inputs;
  u32 amount;
  float time;   // seconds per cycle before technology
  float power;  // kW while working
  ResourceId output;
  AssemblyRecipeId id;
};

struct BuildingDef {
  std::string_view name, nickname, description;
  Inventory cost;
  float footprint;  // placement radius
};

struct TechDef {
  std::string_view name;
  std::span<const TechId> prerequisites;
  std::string_view effect, description;
  u32 cost;  // research points
  TechId id;
  u8 tier;  // column of the research panel
};

struct ObjectiveRequirement {
  std::string_view label;
  u32 need;
  ResourceId resource;
};

struct ObjectiveDef {
  std::string_view id, title, hint;
  std::span<const ObjectiveRequirement> requirements;
};

struct ConveyorDef {
  std::string_view name, nickname, description;
  Inventory cost;
  float speed;  // tiles per second
  u32 items_per_tile;
  float gap;  // between items on a tile
};

struct RoverDef {
  std::string_view name;
  Inventory cost;
  u32 cargo_capacity;
  float battery_kj;
};

const ItemDef& item_def(ResourceId id);
const OreDef& ore_def(OreKind kind);
const SmelterRecipe& smelter_recipe(RecipeId id);
const AssemblyRecipe& assembly_recipe(AssemblyRecipeId id);
const BuildingDef& building_def(BuildingType kind);
const TechDef& tech_def(TechId id);

std::span<const ItemDef> item_table();
std::span<const OreDef> ore_table();
std::span<const StartDeposit> start_deposits();
std::span<const WildDeposit> wild_deposits();
std::span<const SmelterRecipe> smelter_recipes();
std::span<const AssemblyRecipe> assembly_recipes();
std::span<const BuildingDef> building_table();
std::span<const TechDef> tech_table();
std::span<const ObjectiveDef> objective_table();
const ConveyorDef& conveyor_def();
const RoverDef& rover_def();

// The satellite goal, judged apart from the objective table.
inline constexpr std::string_view kSatelliteGoalId = "m4-satellite";
inline constexpr std::string_view kSatelliteGoalTitle = "Первый спутник на орбите";
inline constexpr std::string_view kSatelliteGoalHint =
    "Исследуйте «Космонавтику», постройте Космодром «Заря», нажмите F и подайте 3.0 кВт.";

// Numbers of each building kind.
namespace generator_def {
inline constexpr float kGridRadius = 18.0f;
inline constexpr u32 kFuelCapacity = 10;
inline constexpr float kKjPerCoal = 36.0f;
inline constexpr float kBufferKj = 24.0f;
inline constexpr float kOutputKw = 6.0f;
inline constexpr u32 kCoalPerPress = 3;
}  // namespace generator_def
namespace smelter_def {
inline constexpr float kDemandKw = 4.0f;
inline constexpr u32 kInputCapacity = 8;
inline constexpr u32 kOutputCapacity = 8;
inline constexpr u32 kOrePerPress = 4;
}  // namespace smelter_def
namespace assembler_def {
inline constexpr u32 kInputCapacity = 12;
inline constexpr u32 kOutputCapacity = 8;
inline constexpr u32 kItemsPerPress = 4;
}  // namespace assembler_def
namespace auto_miner_def {
inline constexpr float kVeinReach = 7.0f;
inline constexpr u32 kBuffer = 8;
inline constexpr float kDemandKw = 2.0f;
inline constexpr float kCycle = 1.0f;
}  // namespace auto_miner_def
namespace storage_def {
inline constexpr u32 kCapacity = 96;
}
namespace lab_def {
inline constexpr float kDemandKw = 1.0f;
inline constexpr float kPointsPerSecond = 1.0f;
}  // namespace lab_def
namespace cosmodrome_def {
inline constexpr float kDemandKw = 3.0f;
inline constexpr float kLaunchTime = 40.0f;
inline constexpr TechId kRequires = TechId::cosmonautics;
}  // namespace cosmodrome_def

// Technology effects on the rules.
namespace tech_effect {
inline constexpr float kSmeltCycleFactor = 0.8f;     // thermal_processing
inline constexpr float kMinerCycleFactor = 0.8f;     // deep_drilling
inline constexpr float kAssemblyCycleFactor = 0.8f;  // assembly_robotics
inline constexpr float kBufferFactor = 1.5f;         // power_storage
inline constexpr u32 kExtraCircuits = 1;             // printed_circuits
inline constexpr float kLabRateFactor = 1.5f;        // telemetry
}  // namespace tech_effect

}  // namespace korvan
