// What every state must keep, checked directly on the record: finite numbers, consistent ids
// and counters, and a sorted, canonical voxel edit list. state_fault holds whatever the loader
// accepts (a save may name its buildings as it likes, list its technologies in any order and
// store points a hair off their cost); play_fault adds what the game's own rules always keep.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "automation/conveyors.h"
#include "content/content.h"
#include "engine/model/state.h"
#include "save/value_checks.h"
#include "voxel/voxel.h"

namespace korvan::testing {

// The number of "b{N}" / "c{N}" as the game hands them out (no leading zero, within u32); none
// for any other text.
inline std::optional<u32> id_number(const std::string& id, char prefix) {
  if (id.size() < 2 || id[0] != prefix || id[1] == '0') return std::nullopt;
  std::uint64_t n = 0;
  for (std::size_t i = 1; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(id[i] - '0');
    if (n > kU32Max) return std::nullopt;
  }
  return static_cast<u32>(n);
}

// An id that reads as "{prefix}{digits}" (leading zeros too, as the loader reads it) must lie
// below the counter, or the counter would hand it out again; any other text is a name.
inline bool numbered_below(const std::string& id, char prefix, u32 counter) {
  const std::optional<u64> n = numbered_id(id, prefix);
  return !n || *n < counter;
}

// The first broken rule, worded for a test failure; none when the state is sound. A caller
// that already knows the node ids are distinct (they never change in play) may skip them.
inline std::optional<std::string> state_fault(const GameState& s, bool check_node_ids = true) {
  auto finite = [](float v) { return std::isfinite(v); };
  // The loader's fraction: 0 to 1, with room for rounding.
  auto fraction = [](float v) { return v >= 0.0f && static_cast<double>(v) <= 1.000001; };

  if (!finite(s.time) || s.time < 0.0f) return "time " + std::to_string(s.time);
  if (!finite(s.interact_cooldown) || s.interact_cooldown < 0.0f) return "interact_cooldown";
  const PlayerState& p = s.player;
  for (float v : {p.x, p.y, p.z, p.facing, p.vy})
    if (!finite(v)) return "player field not finite";
  for (float v : {s.camera.yaw, s.camera.pitch, s.camera.distance})
    if (!finite(v)) return "camera field not finite";

  // Ids are gathered as views and sorted once: the check runs after every random operation.
  auto repeated = [](std::vector<std::string_view>& ids) -> std::optional<std::string> {
    std::sort(ids.begin(), ids.end());
    auto it = std::adjacent_find(ids.begin(), ids.end());
    if (it == ids.end()) return std::nullopt;
    return std::string(*it);
  };
  std::vector<std::string_view> ids;
  for (const ResourceNodeState& n : s.nodes) {
    if (check_node_ids) ids.push_back(n.id);
    if (n.remaining > n.max) return "node " + n.id + " holds more than its max";
    for (float v : {n.x, n.z, n.radius, n.phase})
      if (!finite(v)) return "node " + n.id + " field not finite";
  }
  if (auto id = repeated(ids)) return "node id repeated: " + *id;
  ids.clear();

  std::set<std::pair<i32, i32>> cells;
  u32 launched = 0;
  for (const BuildingState& b : s.buildings) {
    ids.push_back(b.id);
    if (b.id.empty()) return "building without an id";
    if (!numbered_below(b.id, 'b', s.next_building_id)) return "building id " + b.id + " not below the counter";
    for (float v : {b.x, b.z, b.yaw, b.created_at, b.burn_kj, b.battery_kj, b.progress, b.power_fraction, b.output_kw,
                    b.battery_kw})
      if (!finite(v)) return "building " + b.id + " field not finite";
    if (b.created_at < 0.0f || b.burn_kj < 0.0f || b.battery_kj < 0.0f || b.output_kw < 0.0f)
      return "building " + b.id + " negative amount";
    if (!fraction(b.progress) || !fraction(b.power_fraction)) return "building " + b.id + " fraction out of 0..1";
    if (!cells.insert({floor_to_tile(b.x), floor_to_tile(b.z)}).second) return "building " + b.id + " shares a cell";
    const u32 in = inventory_total(b.input), out = inventory_total(b.output);
    switch (b.kind) {
      case BuildingType::generator:
        if (b.battery_kj > 36.0001f || b.burn_kj > 36.0001f) return "generator " + b.id + " over its buffer";
        break;
      case BuildingType::smelter:
        if (in > smelter_def::kInputCapacity || out > smelter_def::kOutputCapacity) return "smelter overfull";
        break;
      case BuildingType::assembler:
        if (in > assembler_def::kInputCapacity || out > assembler_def::kOutputCapacity) return "assembler overfull";
        break;
      case BuildingType::auto_miner:
        if (in != 0 || out > auto_miner_def::kBuffer) return "auto-miner overfull";
        break;
      case BuildingType::storage:
        if (in != 0 || out > storage_def::kCapacity) return "storage overfull";
        break;
      case BuildingType::lab:
        if (in != 0 || out != 0) return "lab holds items";
        break;
      case BuildingType::cosmodrome:
        if (b.progress == 1.0f) ++launched;
        else if (b.progress > 0.99999f) return "cosmodrome between finished and done";
        if (b.progress > 0.0f && !b.launch_started) return "cosmodrome progress without a launch";
        break;
    }
  }
  if (auto id = repeated(ids)) return "building id repeated: " + *id;
  ids.clear();
  if (launched != s.stats.satellites_launched) return "satellites_launched differs from launched cosmodromes";

  std::set<std::pair<i32, i32>> tiles;
  for (const ConveyorState& c : s.conveyors) {
    ids.push_back(c.id);
    if (c.id.empty()) return "conveyor without an id";
    if (!numbered_below(c.id, 'c', s.next_conveyor_id)) return "conveyor id " + c.id + " not below the counter";
    if (!tiles.insert({c.tx, c.tz}).second) return "two conveyors on one tile";
    if (c.items.size() > 4) return "conveyor " + c.id + " holds more than 4 items";
    if (!finite(c.created_at)) return "conveyor created_at not finite";
    for (const BeltItem& item : c.items)
      if (!(item.progress >= 0.0f && item.progress <= 1.0f)) return "belt item progress out of 0..1";
  }

  if (auto id = repeated(ids)) return "conveyor id repeated: " + *id;

  for (std::size_t i = 0; i < s.voxel_edits.size(); ++i) {
    const VoxelEdit& e = s.voxel_edits[i];
    if (!voxel_in_grid(e.x, e.y, e.z)) return "voxel edit outside the grid";
    if (e.block == base_block(s.seed, e.x, e.y, e.z)) return "voxel edit equals the base block";
    if (i > 0) {
      const VoxelEdit& a = s.voxel_edits[i - 1];
      if (!(std::tie(a.x, a.y, a.z) < std::tie(e.x, e.y, e.z))) return "voxel edits not strictly ascending";
    }
  }

  // Research as the loader judges it: prerequisites listed anywhere, points within 0.0001 of the
  // cost once completed and below that before.
  std::set<TechId> done;
  for (TechId t : s.research.completed)
    if (!done.insert(t).second) return "technology completed twice";
  for (TechId t : done)
    for (TechId pre : tech_def(t).prerequisites)
      if (!done.contains(pre)) return "technology completed without its prerequisite";
  if (s.research.current && done.contains(*s.research.current)) return "current technology already completed";
  for (const auto& [t, points] : s.research.progress) {
    const double p = points, cost = tech_def(t).cost;
    if (!finite(points)) return "research points not finite";
    if (done.contains(t) ? std::fabs(p - cost) > 0.0001 : (p < 0.0 || p >= cost - 0.0001))
      return "research points out of range";
  }

  if (s.vehicle) {
    const VehicleState& v = *s.vehicle;
    if (v.id != kVehicleId) return "rover id";
    for (float f : {v.x, v.z, v.yaw, v.speed, v.battery_kj})
      if (!finite(f)) return "rover field not finite";
    if (v.battery_kj < 0.0f || v.battery_kj > 36.0001f) return "rover battery out of range";
    if (inventory_total(v.cargo) > 60) return "rover hold over 60";
  }
  return std::nullopt;
}

// What the game's own rules keep on top of what a save may hold: ids as the counters hand them
// out, technologies completed after their prerequisites and exactly at their cost, fractions
// within 0 to 1.
inline std::optional<std::string> play_fault(const GameState& s) {
  auto fraction = [](float v) { return v >= 0.0f && v <= 1.0f; };
  for (const BuildingState& b : s.buildings) {
    if (!id_number(b.id, 'b')) return "building id " + b.id + " not given by the counter";
    if (!fraction(b.progress) || !fraction(b.power_fraction)) return "building " + b.id + " fraction above 1";
  }
  for (const ConveyorState& c : s.conveyors)
    if (!id_number(c.id, 'c')) return "conveyor id " + c.id + " not given by the counter";
  std::set<TechId> done;
  for (TechId t : s.research.completed) {
    for (TechId pre : tech_def(t).prerequisites)
      if (!done.contains(pre)) return "technology completed before its prerequisite";
    done.insert(t);
  }
  for (const auto& [t, points] : s.research.progress) {
    const float cost = static_cast<float>(tech_def(t).cost);
    if (points > cost) return "research points above the cost";
    if (done.contains(t) && points != cost) return "completed technology not at its cost";
  }
  return std::nullopt;
}

}  // namespace korvan::testing
