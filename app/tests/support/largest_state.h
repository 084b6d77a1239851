// The largest world a save may hold as the load checks judge it: a new game on the default seed with a
// belt on every tile the checks accept (centre within 38.79 m of the origin: 4,740 tiles), all running
// east with four items each, and buildings of every kind in turn on rings outside the belts' area (the
// checks bound where belts lie, not how many buildings there are or where). Placed by hand, not through
// the core's placement: the checks accept belts over water, deposits and the player, which a player could
// never lay, and that is the point.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>

#include "automation/power.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "gameplay/startup_load.h"

namespace korvan::app::testing {

inline constexpr std::size_t kLargestBelts = 4740;
// More than Filament lights at once (256): every building carries a status light.
inline constexpr std::size_t kLargestBuildings = 280;

namespace largest_detail {

inline bool belt_tile(i32 tx, i32 tz) {
  const float cx = static_cast<float>(tx) + 0.5f, cz = static_cast<float>(tz) + 0.5f;
  return std::hypot(static_cast<double>(cx), static_cast<double>(cz)) <= 38.79;
}

}  // namespace largest_detail

inline GameState largest_state(u32 seed = kDefaultSeed) {
  GameState s = new_game(seed);
  // Cosmodromes need their technology.
  for (TechId t : kAllTechs) {
    s.research.progress[t] = static_cast<float>(tech_def(t).cost);
    s.research.completed.push_back(t);
  }
  for (i32 tz = -64; tz <= 63; ++tz)
    for (i32 tx = -64; tx <= 63; ++tx) {
      if (!largest_detail::belt_tile(tx, tz)) continue;
      ConveyorState c{.id = conveyor_id(s.next_conveyor_id++), .tx = tx, .tz = tz, .dir = Dir::east};
      for (int k = 0; k < 4; ++k)
        c.items.push_back({static_cast<ResourceId>((s.conveyors.size() + k) % 4), 0.2499f + 0.25f * k});
      s.conveyors.push_back(std::move(c));
    }
  s.stats.conveyors_placed = static_cast<u32>(s.conveyors.size());

  // Four rings from 42 m out, 5 m apart: clear of every belt and of the tiles the belts hand their items to
  // (at most 39.8 m out).
  constexpr std::size_t kRings = 4, kPerRing = kLargestBuildings / kRings;
  for (std::size_t i = 0; i < kLargestBuildings; ++i) {
    const double radius = 42.0 + 5.0 * static_cast<double>(i / kPerRing);
    const double angle = 2.0 * std::numbers::pi * (static_cast<double>(i % kPerRing) + 0.5 * (i / kPerRing)) / kPerRing;
    BuildingState b;
    b.id = building_id(s.next_building_id++);
    b.kind = kAllBuildingTypes[i % kBuildingTypeCount];
    b.x = static_cast<float>(radius * std::cos(angle));
    b.z = static_cast<float>(radius * std::sin(angle));
    b.yaw = static_cast<float>(angle);
    if (b.kind == BuildingType::assembler) b.assembly_recipe = AssemblyRecipeId::iron_plate;
    s.stats.buildings_placed[b.kind] += 1;
    s.buildings.push_back(std::move(b));
  }
  update_grid_connections(s);
  return s;
}

}  // namespace korvan::app::testing
