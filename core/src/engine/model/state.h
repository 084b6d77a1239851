// The whole simulation as one plain value. Field order is declaration order and also
// the save order; equality is field by field (floats numerically, so NaN != NaN).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/ids.h"
#include "engine/model/inventory.h"

namespace korvan {

inline constexpr u32 kStateVersion = 7;

struct PlayerState {
  float x = 0, y = 0, z = 0;  // y is the height of the feet
  float facing = 0;           // a move of (dx, dz) faces atan2(dx, dz)
  float vy = 0;               // vertical speed, up positive
  bool grounded = true;
  friend bool operator==(const PlayerState&, const PlayerState&) = default;
};

struct CameraState {
  float yaw = 0, pitch = 0, distance = 0;
  friend bool operator==(const CameraState&, const CameraState&) = default;
};

struct ResourceNodeState {
  std::string id;
  OreKind kind = OreKind::iron_ore;
  float x = 0, z = 0;
  u32 remaining = 0;  // 0: exhausted
  u32 max = 0;
  float radius = 0;
  u32 variant = 0;  // visuals only
  float phase = 0;  // visuals only
  friend bool operator==(const ResourceNodeState&, const ResourceNodeState&) = default;
};

// True for the id of a far deposit: at least 5 bytes beginning with "wild-".
bool is_wild_id(std::string_view id);
bool is_wild(const ResourceNodeState& node);

struct BuildingState {
  std::string id;  // "b{N}"
  BuildingType kind = BuildingType::generator;
  float x = 0, z = 0;
  float yaw = 0;
  float created_at = 0;
  u32 fuel = 0;          // generator: whole coal units loaded
  float burn_kj = 0;     // generator: energy left of the coal now burning
  float battery_kj = 0;  // generator: buffer charge
  Inventory input;
  Inventory output;
  float progress = 0;  // current cycle or launch, 0..1
  std::optional<RecipeId> active_recipe;
  std::optional<AssemblyRecipeId> assembly_recipe;
  bool launch_started = false;
  bool connected = false;
  float power_fraction = 0;
  float output_kw = 0;
  float battery_kw = 0;  // negative while discharging
  friend bool operator==(const BuildingState&, const BuildingState&) = default;
};

struct BuildingPlacedCounts {
  u32 generator = 0, smelter = 0, assembler = 0, auto_miner = 0, storage = 0, lab = 0, cosmodrome = 0;

  u32& operator[](BuildingType t);
  u32 operator[](BuildingType t) const;
  friend bool operator==(const BuildingPlacedCounts&, const BuildingPlacedCounts&) = default;
};

struct GameStats {
  Inventory gathered;
  Inventory produced;
  u32 coal_loaded = 0;
  BuildingPlacedCounts buildings_placed;
  u32 conveyors_placed = 0;
  u32 satellites_launched = 0;
  friend bool operator==(const GameStats&, const GameStats&) = default;
};

struct BeltItem {
  ResourceId resource = ResourceId::iron_ore;
  float progress = 0;  // 0 at entry, 1 at exit
  friend bool operator==(const BeltItem&, const BeltItem&) = default;
};

struct ConveyorState {
  std::string id;      // "c{N}"
  i32 tx = 0, tz = 0;  // 1 m tile; centre (tx + 0.5, tz + 0.5)
  Dir dir = Dir::north;
  std::vector<BeltItem> items;  // at most 4
  float created_at = 0;
  friend bool operator==(const ConveyorState&, const ConveyorState&) = default;
};

struct VoxelEdit {
  i32 x = 0, y = 0, z = 0;
  BlockKind block = BlockKind::air;
  friend bool operator==(const VoxelEdit&, const VoxelEdit&) = default;
};

struct ResearchState {
  std::vector<TechId> completed;  // completion order
  std::optional<TechId> current;
  std::map<TechId, float> progress;  // ascending by code
  friend bool operator==(const ResearchState&, const ResearchState&) = default;
};

// Nothing completed, nothing current, 0.0 points for each technology.
ResearchState default_research_state();

struct VehicleState {
  std::string id = "v1";
  float x = 0, z = 0;
  float yaw = 0;
  float speed = 0;  // along the heading, negative in reverse
  float battery_kj = 0;
  Inventory cargo;
  bool occupied = false;
  bool lights_on = false;
  friend bool operator==(const VehicleState&, const VehicleState&) = default;
};

struct GameState {
  u32 version = kStateVersion;
  u32 seed = 0;
  float time = 0;
  PlayerState player;
  CameraState camera;
  Inventory inventory;
  std::vector<ResourceNodeState> nodes;
  std::vector<BuildingState> buildings;
  u32 next_building_id = 1;
  GameStats stats;
  std::vector<std::string> completed_objectives;
  float interact_cooldown = 0;
  std::vector<VoxelEdit> voxel_edits;  // strictly ascending by (x, y, z), canonical
  std::vector<ConveyorState> conveyors;
  u32 next_conveyor_id = 1;
  ResearchState research;
  std::optional<VehicleState> vehicle;
  friend bool operator==(const GameState&, const GameState&) = default;
};

inline constexpr const char* kVehicleId = "v1";

// "b{N}" / "c{N}" for the given counter value.
std::string building_id(u32 n);
std::string conveyor_id(u32 n);

// Lookups by id; null when absent.
const BuildingState* find_building(const GameState& s, std::string_view id);
BuildingState* find_building(GameState& s, std::string_view id);
const ResourceNodeState* find_node(const GameState& s, std::string_view id);
ResourceNodeState* find_node(GameState& s, std::string_view id);

}  // namespace korvan
