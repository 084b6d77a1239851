// The sections that the state check judges in place, each returning the first fault's
// message. Only validate.cpp and the tests use these.
#pragma once

#include <set>

#include "save/value_checks.h"

namespace korvan {

// Deposits: the list, each record, and unique ids.
MaybeMessage check_nodes_value(const nlohmann::json& state);
// Far deposits against the world generated from the seed (only when some are saved).
MaybeMessage check_far_deposits_value(const nlohmann::json& state, u32 seed);

// What the building section hands on to the later steps.
struct BuildingsSummary {
  CellSet cells;
  std::vector<BuildingCell> cell_list;  // building order
  u64 largest_number = 0;               // of the "b{N}" ids, 0 when none
  u64 cosmodromes = 0;
  u64 launched = 0;
  MaybeMessage error;
};
BuildingsSummary check_buildings_value(const nlohmann::json& state, const std::set<TechId>& completed);

// Statistics except the launch count.
MaybeMessage check_stats_value(const nlohmann::json& state);
// Completed first-stage objectives.
MaybeMessage check_objectives_value(const nlohmann::json& state);

}  // namespace korvan
