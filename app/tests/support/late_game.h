// A late game on the default seed, for the frame-time benchmarks: every technology done, 60 working
// buildings of every kind around the start, 300 belts carrying four items each, the rover beside the
// player, the world's 40 deposits untouched. Everything is placed through the core's own placement, so
// it stands where a player could have built it. Fewer belts may be asked for.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "automation/power.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "gameplay/startup_load.h"

namespace korvan::app::testing {

inline constexpr std::size_t kLateBuildings = 60;
inline constexpr std::size_t kLateBelts = 300;

namespace late_detail {

inline void pay_anything(GameState& s) {
  for (ResourceId r : kAllResources) s.inventory[r] = 100000;
}

// Spots on a 4 m grid around the start, nearest first.
inline std::vector<std::pair<float, float>> building_spots() {
  std::vector<std::pair<float, float>> spots;
  for (int gx = -8; gx <= 8; ++gx)
    for (int gz = -8; gz <= 8; ++gz) spots.emplace_back(0.5f + 4.0f * gx, 4.5f + 4.0f * gz);
  std::stable_sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) {
    return std::hypot(a.first - 0.5f, a.second - 4.5f) < std::hypot(b.first - 0.5f, b.second - 4.5f);
  });
  return spots;
}

}  // namespace late_detail

inline GameState late_game_state(std::size_t belts = kLateBelts, u32 seed = kDefaultSeed) {
  GameState s = new_game(seed);
  for (TechId t : kAllTechs) {
    s.research.progress[t] = static_cast<float>(tech_def(t).cost);
    s.research.completed.push_back(t);
  }
  for (const ObjectiveDef& o : objective_table()) s.completed_objectives.emplace_back(o.id);

  // Kinds in turn; a spot that refuses one kind is offered the next ones.
  std::size_t next_kind = 0;
  for (const auto& [x, z] : late_detail::building_spots()) {
    if (s.buildings.size() == kLateBuildings) break;
    for (std::size_t tries = 0; tries < kBuildingTypeCount; ++tries) {
      late_detail::pay_anything(s);
      const BuildingType kind = kAllBuildingTypes[(next_kind + tries) % kBuildingTypeCount];
      if (place_building(s, kind, x, z, 0.0f).ok()) {
        next_kind = (next_kind + tries + 1) % kBuildingTypeCount;
        break;
      }
    }
  }
  for (BuildingState& b : s.buildings) {
    if (b.kind == BuildingType::generator) {
      b.fuel = 10;
      b.battery_kj = 24.0f;
    }
    if (b.kind == BuildingType::smelter) b.input = inventory_of({{ResourceId::iron_ore, 4}});
    if (b.kind == BuildingType::assembler) b.assembly_recipe = AssemblyRecipeId::iron_plate;
  }
  update_grid_connections(s);

  // East-running rows between the buildings, every tile that takes a belt.
  for (int tz = -24; tz <= 32 && s.conveyors.size() < belts; tz += 2)
    for (int tx = -24; tx <= 24 && s.conveyors.size() < belts; ++tx) {
      late_detail::pay_anything(s);
      place_conveyor(s, tx, tz, Dir::east);
    }
  for (std::size_t i = 0; i < s.conveyors.size(); ++i)
    for (int k = 0; k < 4; ++k)
      s.conveyors[i].items.push_back({static_cast<ResourceId>((i + k) % 4), 0.2499f + 0.25f * k});

  VehicleState rover;
  rover.x = s.player.x + 3.0f;
  rover.z = s.player.z - 2.0f;
  rover.battery_kj = 100.0f;
  s.vehicle = rover;
  s.inventory = inventory_of({{ResourceId::coal, 20}, {ResourceId::iron_plate, 30}, {ResourceId::circuit, 10}});
  return s;
}

}  // namespace korvan::app::testing
