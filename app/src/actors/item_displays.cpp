/*
 * Works out what a display slot shows directly from a building's inventories, keeping nothing
 * between calls. Machine trays find their unit through item_at, storage asks first_item, and the
 * smelter compares the slot with its ingot counts.
 */
#include "actors/item_displays.h"

#include <algorithm>

#include "actors/building_markers.h"

namespace korvan::app {
namespace {

constexpr std::uint64_t kTraySlots = 4;    // an assembler side or an auto-miner tray
constexpr std::uint64_t kWindowSlots = 8;  // the smelter's ingot tray and the storage's window

}  // namespace

std::optional<ResourceId> item_at(const Inventory& inv, std::uint64_t n) {
  // Summed wide: counts near the u32 limit must not wrap round to a small position.
  std::uint64_t end = 0;
  for (std::size_t i = 0; i < kResourceCount; ++i) {
    // With counts 2, 0, 3 the ends are 2, 2, 5: position 1 gives item 0, position 2 gives item 2,
    // and the empty kind is passed over.
    end += inv.counts[i];
    if (n < end) return static_cast<ResourceId>(i);
  }
  return std::nullopt;
}

std::optional<ResourceId> first_item(const Inventory& inv) {
  for (std::size_t i = 0; i < kResourceCount; ++i)
    if (inv.counts[i] != 0) return static_cast<ResourceId>(i);
  return std::nullopt;
}

SlotLook ingot_slot(const BuildingState& b, std::uint64_t index) {
  if (b.kind != BuildingType::smelter) return {};
  const std::uint64_t iron = b.output[ResourceId::iron_ingot];
  const std::uint64_t ingots = std::min(iron + b.output[ResourceId::copper_ingot], kWindowSlots);
  if (index >= ingots) return {};
  // With 3 iron and 9 copper, slots 0 to 2 show iron and 3 to 7 copper.
  return {true, index < iron ? ResourceId::iron_ingot : ResourceId::copper_ingot};
}

SlotLook machine_slot(const BuildingState& b, std::uint64_t index, bool output) {
  const bool miner = b.kind == BuildingType::auto_miner;
  const Inventory& inv = miner || output ? b.output : b.input;
  // Miner slot 102 becomes position 2; an index below the base falls back to 0.
  const std::uint64_t n = !miner ? index : index < kMinerSlotBase ? 0 : index - kMinerSlotBase;
  const std::optional<ResourceId> item = item_at(inv, n);
  return {item.has_value() && n < kTraySlots, item};
}

SlotLook storage_slot(const BuildingState& b, std::uint64_t index) {
  if (b.kind != BuildingType::storage) return {};
  const std::uint64_t shown = std::min<std::uint64_t>(inventory_total(b.output), kWindowSlots);
  if (index >= shown) return {};
  return {true, first_item(b.output)};
}

}  // namespace korvan::app
