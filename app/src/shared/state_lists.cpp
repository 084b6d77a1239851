/*
 * Picks entries out of the game's lists and turns some of them into text lines or voxel edits. The
 * collect_ functions share the keep filter and differ only in their test; the others build new
 * strings or edits. Results follow the order of the input they walk.
 */
#include "shared/state_lists.h"

#include <fmt/format.h>

#include <string_view>

#include "content/content.h"
#include "engine/model/names.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

// Stores references to the elements, not copies, so `list` must stay alive and must not be
// reallocated while the result is in use.
template <class T, class Pred>
Refs<T> keep(const std::vector<T>& list, Pred pred) {
  Refs<T> out;
  for (const T& v : list)
    if (pred(v)) out.push_back(std::cref(v));
  return out;
}

bool wild(const ResourceNodeState& n) { return std::string_view(n.id).starts_with("wild-"); }

}  // namespace

Refs<BuildingState> collect_labs(const std::vector<BuildingState>& buildings) {
  return keep(buildings, [](const BuildingState& b) { return b.kind == BuildingType::lab; });
}
Refs<BuildingState> collect_storages(const std::vector<BuildingState>& buildings) {
  return keep(buildings, [](const BuildingState& b) { return b.kind == BuildingType::storage; });
}
Refs<BuildingState> collect_launched_cosmodromes(const std::vector<BuildingState>& buildings) {
  return keep(buildings, [](const BuildingState& b) {
    // Both conditions are needed: a launch that has started but stands at 0.99 is still left out.
    return b.kind == BuildingType::cosmodrome && b.launch_started && b.progress >= 1.0f;
  });
}
Refs<ResourceNodeState> collect_wild_nodes(const std::vector<ResourceNodeState>& nodes) { return keep(nodes, wild); }

std::vector<std::string> failed_shot_names(const std::vector<ShotCheck>& checks) {
  std::vector<std::string> out;
  for (const ShotCheck& c : checks)
    if (!(c.found && c.ok)) out.push_back(c.name);
  return out;
}

// The order comes from `ids`, not from the inventory; resources with a zero count are skipped, and
// an id given twice yields two entries.
std::vector<std::string> item_stack_texts(const std::vector<ResourceId>& ids, const Inventory& inventory) {
  std::vector<std::string> out;
  for (ResourceId r : ids)
    if (inventory[r] != 0) out.push_back(fmt::format("{} ×{}", item_def(r).name, inventory[r]));
  return out;
}

std::vector<std::string> belt_content_lines(const std::vector<ConveyorState>& tiles) {
  std::vector<std::string> out;
  for (const ConveyorState& t : tiles) {
    if (t.items.empty()) continue;
    std::string line = fmt::format("({},{}):", t.tx, t.tz);
    for (std::size_t i = 0; i < t.items.size(); ++i) {
      if (i) line += '/';
      line += fmt::format("{}@{:.2f}", snake_name(t.items[i].resource), t.items[i].progress);
    }
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::string> wild_node_lines(const std::vector<ResourceNodeState>& nodes) {
  std::vector<std::string> out;
  for (const ResourceNodeState& n : nodes)
    if (wild(n))
      out.push_back(fmt::format("{} ({:.2f},{:.2f}) r={} осталось {}/{}", n.id, n.x, n.z, n.max, n.remaining, n.max));
  return out;
}

std::vector<VoxelEdit> effective_voxel_edits(std::map<VoxelCell, BlockKind>&& cells, u32 seed) {
  std::vector<VoxelEdit> out;
  for (const auto& [cell, block] : cells) {
    const auto [x, y, z] = cell;
    // A cell whose block equals the generated one is no edit: a voxel dug out and then put back
    // drops out here.
    if (block != base_block(seed, x, y, z)) out.push_back(VoxelEdit{x, y, z, block});
  }
  // Binding to an rvalue reference moves nothing by itself, so the caller's map is emptied
  // explicitly.
  cells.clear();
  return out;
}

}  // namespace korvan::app
