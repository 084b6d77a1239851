// Read-only picks and texts of the game state for the HUD, the research panel, the satellite visuals and
// the self-play driver. None changes the state; all keep the order of their input.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/model/inventory.h"
#include "engine/model/state.h"
#include "shared/voxel_cell.h"

namespace korvan::app {

template <class T>
using Refs = std::vector<std::reference_wrapper<const T>>;

Refs<BuildingState> collect_labs(const std::vector<BuildingState>& buildings);
Refs<BuildingState> collect_storages(const std::vector<BuildingState>& buildings);
// One launched satellite per cosmodrome whose launch has run to the end.
Refs<BuildingState> collect_launched_cosmodromes(const std::vector<BuildingState>& buildings);
Refs<ResourceNodeState> collect_wild_nodes(const std::vector<ResourceNodeState>& nodes);

// One expected self-play screenshot as the reports check it; built for a report, not stored.
struct ShotCheck {
  std::string name;
  bool found = false;  // some requested path ends with the name
  bool ok = false;     // and its file is good
  friend bool operator==(const ShotCheck&, const ShotCheck&) = default;
};
// The names of the checks that are not both found and ok, in order.
std::vector<std::string> failed_shot_names(const std::vector<ShotCheck>& checks);

// "Уголь ×3" (the item's full name) for each listed item the inventory holds, in the listed order.
std::vector<std::string> item_stack_texts(const std::vector<ResourceId>& ids, const Inventory& inventory);
// "(tx,tz):iron_ore@0.50/coal@0.25" for each tile that carries items.
std::vector<std::string> belt_content_lines(const std::vector<ConveyorState>& tiles);
// "wild-iron-1 (41.23,-3.50) r=240 осталось 200/240" for each wild deposit. "r=" is the deposit's capacity
// (its `max`), not its radius: the transport report reads it as how big the far deposit was.
std::vector<std::string> wild_node_lines(const std::vector<ResourceNodeState>& nodes);

// The edits that really differ from the untouched terrain of this seed, in cell order. Consumes the map.
std::vector<VoxelEdit> effective_voxel_edits(std::map<VoxelCell, BlockKind>&& cells, u32 seed);

}  // namespace korvan::app
