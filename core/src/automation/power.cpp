/*
 * Simulates the generators and reports on the grid. run_generators serves the machine tick in two
 * passes, first burning coal for consumers and buffers, then draining buffers for whatever is
 * still missing, and leaves its figures on each generator. power_summary later reads those figures
 * together with the power fractions stored by the tick, so it describes the last tick without
 * advancing anything. Connection is purely a matter of distance to some generator.
 */
#include "automation/power.h"

#include <algorithm>
#include <cmath>

#include "automation/machines.h"
#include "automation/rover.h"
#include "automation/veins.h"
#include "content/content.h"
#include "engine/model/geometry.h"
#include "research/research.h"

namespace korvan {
namespace {

constexpr double kNone = 1e-9;  // energy at or below this counts as none
constexpr double kKjPerCoal = generator_def::kKjPerCoal;
constexpr double kMaxKw = generator_def::kOutputKw;

// Takes o kJ from the coal: whole units left in `fuel`, the opened unit's rest in `burn_kj`.
void burn_fuel(BuildingState& g, double available, double o) {
  double rest = std::max(available - o, 0.0);
  // With 36 kJ per unit, 2 units plus 10 kJ opened make 82 kJ; taking 20 leaves 62, stored as 1
  // unit and 26 kJ.
  const double units = std::clamp(std::floor(rest / kKjPerCoal), 0.0, static_cast<double>(kU32Max));
  u32 whole = static_cast<u32>(units);
  rest -= static_cast<double>(whole) * kKjPerCoal;
  // This literal sits just under one unit, so it has to be changed together with kKjPerCoal.
  if (rest >= 35.999999) {
    // A rounding sliver short of a whole unit: keep it as an unopened coal when one was held.
    if (whole < g.fuel) {
      whole += 1;
      rest = 0.0;
    } else {
      rest = kKjPerCoal;
    }
  } else if (rest < 1e-6) {
    rest = 0.0;
  }
  // Burning must not raise the coal count, even if the opened rest held more than a unit.
  g.fuel = std::min(g.fuel, whole);
  g.burn_kj = static_cast<float>(std::max(rest, 0.0));
}

}  // namespace

bool near_generator(const GameState& s, float x, float z) {
  // The reach is inclusive. Each call scans the building list, so refreshing all connections grows
  // with the square of the building count.
  for (const BuildingState& g : s.buildings)
    if (g.kind == BuildingType::generator && horizontal_distance(g.x, g.z, x, z) <= kGridReach) return true;
  return false;
}

void update_grid_connections(GameState& s) {
  for (BuildingState& b : s.buildings) b.connected = b.kind == BuildingType::generator || near_generator(s, b.x, b.z);
}

std::vector<std::pair<float, float>> generator_positions(const GameState& s) {
  std::vector<std::pair<float, float>> out;
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::generator) out.emplace_back(b.x, b.z);
  return out;
}

// Positions in s.buildings, valid until that list changes.
std::vector<std::size_t> generator_indices(const GameState& s) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < s.buildings.size(); ++i)
    if (s.buildings[i].kind == BuildingType::generator) out.push_back(i);
  return out;
}

double run_generators(GameState& s, double need_kj, float dt) {
  const double step = dt;
  const double buffer = generator_buffer_kj(s);
  double missing = need_kj;
  // Cleared up front because the passes below skip idle generators, which would otherwise keep
  // showing last tick's output.
  for (BuildingState& g : s.buildings) {
    if (g.kind != BuildingType::generator) continue;
    g.output_kw = 0.0f;
    g.battery_kw = 0.0f;
  }

  // Each generator burns what the consumers still need plus what its buffer has room for.
  for (BuildingState& g : s.buildings) {
    if (g.kind != BuildingType::generator) continue;
    const double available = static_cast<double>(g.fuel) * kKjPerCoal + std::max(static_cast<double>(g.burn_kj), 0.0);
    if (available <= kNone) continue;
    const double battery = std::clamp(static_cast<double>(g.battery_kj), 0.0, buffer);
    const double room = std::max(buffer - battery, 0.0);
    // Limited by the power rating, by demand plus free buffer space, and by the coal left. If the
    // rating allows 5 kJ, consumers miss 3 and the buffer has room for 4, it makes 5: 3 go out and
    // 2 are stored.
    const double produced = std::min({kMaxKw * step, missing + room, available});
    if (produced <= kNone) continue;
    burn_fuel(g, available, produced);
    const double to_consumers = std::min(produced, missing);
    const double surplus = std::max(produced - to_consumers, 0.0);
    const double charged = std::min(battery + std::min(room, surplus), buffer);
    g.battery_kj = static_cast<float>(charged);
    g.output_kw = static_cast<float>(produced / step);
    g.battery_kw = static_cast<float>(std::max(charged - battery, 0.0) / step);
    // Later generators see only the remainder, so those earlier in the list carry the load first.
    missing -= to_consumers;
  }

  // What coal could not cover comes out of the buffers, each generator at most once.
  for (BuildingState& g : s.buildings) {
    // A generator stores a surplus only once nothing is missing, so no buffer is both charged and
    // drained in the same call.
    if (!(missing > kNone)) break;
    if (g.kind != BuildingType::generator) continue;
    const double battery = std::clamp(static_cast<double>(g.battery_kj), 0.0, buffer);
    // The rating applies to the buffer separately, on top of the energy just made from coal.
    const double take = std::min(battery, std::min(missing, kMaxKw * step));
    if (battery <= kNone || take <= kNone) continue;
    double left = std::max(battery - take, 0.0);
    if (left < kNone) left = 0.0;
    const double released = battery - left;
    g.battery_kj = static_cast<float>(left);
    // Negative while discharging, positive while charging; power_summary relies on that sign.
    g.battery_kw = static_cast<float>(static_cast<double>(g.battery_kw) - released / step);
    missing = std::max(missing - released, 0.0);
  }
  return missing;
}

PowerSummary power_summary(const GameState& s) {
  PowerSummary p;
  double supply = 0.0, stored = 0.0, demand = 0.0, delivered = 0.0;
  for (const BuildingState& g : s.buildings) {
    if (g.kind != BuildingType::generator) continue;
    p.generators = sat_add(p.generators, 1);
    p.fuel = sat_add(p.fuel, g.fuel);
    stored += static_cast<double>(g.battery_kj);
    // Only discharge is added: 10 kW from coal with battery_kw at -4 gives 14, while charging at
    // +4 leaves it at 10.
    supply += static_cast<double>(g.output_kw) + std::max(-static_cast<double>(g.battery_kw), 0.0);
    if (g.burn_kj > 1e-4f) p.burning = true;
  }
  p.producing = p.generators > 0 && (p.burning || stored > 1e-4 || supply > 1e-4);

  const std::vector<VeinIndex> veins = assign_miner_veins(s);
  for (std::size_t i = 0; i < s.buildings.size(); ++i) {
    const BuildingState& b = s.buildings[i];
    // Demand is worked out from the current state, but the delivered part uses the fraction stored
    // by the last tick.
    const std::optional<float> want = power_demand_kw(s, b, veins[i].has_value());
    if (want) {
      demand += static_cast<double>(*want);
      delivered += static_cast<double>(*want) * static_cast<double>(b.power_fraction);
    }
    if (!b.connected) continue;
    switch (b.kind) {
      case BuildingType::smelter:
        p.smelters_connected = sat_add(p.smelters_connected, 1);
        if (b.active_recipe) p.smelters_working = sat_add(p.smelters_working, 1);
        break;
      case BuildingType::assembler:
        p.assemblers_connected = sat_add(p.assemblers_connected, 1);
        if (want) p.assemblers_working = sat_add(p.assemblers_working, 1);
        break;
      case BuildingType::auto_miner:
        p.miners_connected = sat_add(p.miners_connected, 1);
        if (want) p.miners_working = sat_add(p.miners_working, 1);
        break;
      default: break;
    }
  }

  if (vehicle_can_charge(s)) {
    // The rover stores no fraction of its own, so it is given the average of the buildings. If
    // they got 5 of 10 kW, it counts as receiving 1 of its 2 kW.
    const double share = demand > kNone ? std::clamp(delivered / demand, 0.0, 1.0) : (p.producing ? 1.0 : 0.0);
    delivered += static_cast<double>(kRoverChargeKw) * share;
    demand += static_cast<double>(kRoverChargeKw);
  }

  p.supply_kw = static_cast<float>(supply);
  p.demand_kw = static_cast<float>(demand);
  p.delivered_kw = static_cast<float>(delivered);
  p.stored_kj = static_cast<float>(stored);
  p.satisfaction = demand <= kNone ? 1.0f : static_cast<float>(std::clamp(delivered / demand, 0.0, 1.0));
  p.capacity_kj = static_cast<float>(static_cast<double>(p.generators) * static_cast<double>(generator_buffer_kj(s)));
  // Dividing first detects an overflow before the multiplication could wrap.
  p.fuel_capacity =
      p.generators > kU32Max / generator_def::kFuelCapacity ? kU32Max : p.generators * generator_def::kFuelCapacity;
  return p;
}

}  // namespace korvan
