// What the display slots of the building models show: the smelter's ingot tray, the assembler's and the
// auto-miner's trays, and the storage's window. Machines lay their inventory out unit by unit in item
// order, so they show items by kind rather than in the order they came in; a storage shows its
// lowest-coded item in every lit slot.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/model/inventory.h"
#include "engine/model/state.h"

namespace korvan::app {

// The item whose units cover position n (from 0) when the inventory is laid out in item order; none at
// or past its total.
std::optional<ResourceId> item_at(const Inventory& inventory, std::uint64_t n);
// The lowest-coded item the inventory holds, none when it is empty.
std::optional<ResourceId> first_item(const Inventory& inventory);

// One slot's look: shown or hidden, and the item (or ingot) it shows. `item` may be set on a hidden slot:
// its material follows the item even then.
struct SlotLook {
  bool shown = false;
  std::optional<ResourceId> item;
};

// Ingot slot `index` (0 to 7) of a smelter: iron ingots fill the first slots, copper ingots the next.
SlotLook ingot_slot(const BuildingState& building, std::uint64_t index);
// Machine slot `index` of an assembler (0 to 3, input or output side) or an auto-miner (100 to 103).
SlotLook machine_slot(const BuildingState& building, std::uint64_t index, bool output);
// Storage slot `index` (0 to 7).
SlotLook storage_slot(const BuildingState& building, std::uint64_t index);

}  // namespace korvan::app
