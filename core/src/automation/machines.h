// The machine step: who wants power, how much each gets, and the work it buys.
#pragma once

#include <optional>
#include <vector>

#include "automation/veins.h"
#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

inline constexpr float kCycleDone = 0.99999f;  // a cycle completes at this progress
inline constexpr u32 kMachineOutputCapacity = 8;
inline constexpr float kRoverChargeKw = 2.0f;

// Seconds per assembler cycle, with assembly_robotics applied (single precision).
float assembler_cycle_seconds(const GameState& s, AssemblyRecipeId recipe);

// The kW a building wants this tick, or none when it wants no power. Uses the stored
// `connected` flag and recipe; `has_vein` says whether an auto-miner has a vein.
std::optional<float> power_demand_kw(const GameState& s, const BuildingState& b, bool has_vein);

// Keeps a smelter's recipe while its ore is loaded and its output has room; otherwise picks
// a new one, iron ore first.
void choose_smelter_recipe(BuildingState& b);

// One machine tick of dt seconds: connections, veins, power sharing and the machines' work.
Events tick_machines(GameState& s, float dt);

// The backpack holds the building's cost.
bool can_afford_building(const GameState& s, BuildingType kind);

// Every smelter, in building order.
std::vector<const BuildingState*> smelters(const GameState& s);

}  // namespace korvan
