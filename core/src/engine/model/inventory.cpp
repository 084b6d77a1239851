/*
 * Sums, compares and subtracts whole inventories item by item, with saturating arithmetic so that
 * no count wraps.
 */
#include "engine/model/inventory.h"

namespace korvan {

u32 inventory_total(const Inventory& inv) {
  u32 total = 0;
  for (u32 c : inv.counts) total = sat_add(total, c);
  return total;
}

bool inventory_covers(const Inventory& have, const Inventory& cost) {
  for (ResourceId r : kAllResources)
    if (have[r] < cost[r]) return false;
  // An all-zero cost is covered by any inventory, even an empty one.
  return true;
}

bool inventory_is_empty(const Inventory& inv) {
  for (u32 c : inv.counts)
    if (c != 0) return false;
  return true;
}

Inventory inventory_of(std::initializer_list<std::pair<ResourceId, u32>> pairs) {
  Inventory inv;
  for (const auto& [r, n] : pairs) inventory_add(inv, r, n);
  return inv;
}

// A shortfall is not reported: 3 minus a cost of 5 leaves 0. A caller that needs the full price
// paid has to test inventory_covers beforehand.
void inventory_subtract(Inventory& inv, const Inventory& cost) {
  for (ResourceId r : kAllResources) inv[r] = sat_sub(inv[r], cost[r]);
}

}  // namespace korvan
