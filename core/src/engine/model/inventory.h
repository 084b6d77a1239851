// Inventory: one u32 count per item. The same record is the backpack, machine buffers,
// rover cargo, statistics and every cost.
#pragma once

#include <array>
#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/model/ids.h"

namespace korvan {

inline constexpr u32 kU32Max = std::numeric_limits<u32>::max();

constexpr u32 sat_add(u32 a, u32 b) { return a > kU32Max - b ? kU32Max : a + b; }
constexpr u32 sat_sub(u32 a, u32 b) { return a > b ? a - b : 0; }

struct Inventory {
  std::array<u32, kResourceCount> counts{};

  constexpr u32& operator[](ResourceId r) { return counts[idx(r)]; }
  constexpr u32 operator[](ResourceId r) const { return counts[idx(r)]; }
  friend bool operator==(const Inventory&, const Inventory&) = default;
};

// Sum of all counts; saturates rather than wrapping.
u32 inventory_total(const Inventory& inv);
// have[i] >= cost[i] for every item, tested in item order.
bool inventory_covers(const Inventory& have, const Inventory& cost);
bool inventory_is_empty(const Inventory& inv);
// All zeros plus each (item, count) pair in order, saturating; a repeated item gets the sum.
Inventory inventory_of(std::initializer_list<std::pair<ResourceId, u32>> pairs);

// Adds one count, saturating at the u32 maximum.
inline void inventory_add(Inventory& inv, ResourceId r, u32 n) { inv[r] = sat_add(inv[r], n); }
// Takes a cost away item by item, never going below zero.
void inventory_subtract(Inventory& inv, const Inventory& cost);

}  // namespace korvan
