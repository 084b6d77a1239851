#pragma once
// Entity ids carry a generation: when an entity dies its slot may be given out again, but with the next
// generation, so an id kept from before is recognised as stale instead of silently naming a stranger.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace korvan::ecs {

struct Entity {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;

  static constexpr Entity null() { return {}; }
  constexpr bool is_null() const { return index == UINT32_MAX; }
  friend constexpr bool operator==(Entity, Entity) = default;
  friend constexpr bool operator<(Entity a, Entity b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  }
};

}  // namespace korvan::ecs

template <>
struct std::hash<korvan::ecs::Entity> {
  std::size_t operator()(korvan::ecs::Entity e) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{e.generation} << 32) | e.index);
  }
};
