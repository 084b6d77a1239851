// The radial power grid: connections, generators burning coal into their buffers, and the
// grid summary shown to the player.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/model/state.h"

namespace korvan {

inline constexpr double kGridReach = static_cast<double>(18.0f) + 1e-9;

struct PowerSummary {
  u32 generators = 0;
  float supply_kw = 0;
  float demand_kw = 0;
  float delivered_kw = 0;
  float stored_kj = 0;
  float capacity_kj = 0;
  u32 fuel = 0;
  u32 fuel_capacity = 0;
  u32 smelters_connected = 0;
  u32 smelters_working = 0;
  float satisfaction = 0;
  u32 assemblers_connected = 0;
  u32 assemblers_working = 0;
  u32 miners_connected = 0;
  u32 miners_working = 0;
  bool producing = false;
  bool burning = false;
  friend bool operator==(const PowerSummary&, const PowerSummary&) = default;
};

// Whether some generator stands within the grid reach of (x, z).
bool near_generator(const GameState& s, float x, float z);

// Generators are always connected; any other building exactly when a generator is in reach.
void update_grid_connections(GameState& s);

std::vector<std::pair<float, float>> generator_positions(const GameState& s);
std::vector<std::size_t> generator_indices(const GameState& s);

// Burns coal and charges or discharges the buffers to meet `need_kj` over dt seconds.
// Returns the energy still missing (kJ).
double run_generators(GameState& s, double need_kj, float dt);

// The grid as the last machine tick left it.
PowerSummary power_summary(const GameState& s);

}  // namespace korvan
