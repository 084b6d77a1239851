#pragma once
// Dense per-type component storage: a sparse set. The dense arrays (entities, values, change ticks) are
// packed, so iteration walks contiguous memory; the sparse side maps an entity's slot index to its dense
// position in pages that are allocated only where entities exist. Removal swaps the last element into
// the hole, so positions are not stable across structural changes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ecs/entity.h"

namespace korvan::ecs {

using Tick = std::uint32_t;
inline constexpr std::uint32_t kAbsent = UINT32_MAX;

class PoolBase {
 public:
  explicit PoolBase(std::string_view name) : name_(name) {}
  virtual ~PoolBase() = default;
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;

  std::uint32_t find(std::uint32_t slot) const {
    const std::uint32_t page = slot >> kPageBits;
    if (page >= pages_.size() || !pages_[page]) return kAbsent;
    return pages_[page][slot & kPageMask];
  }
  bool contains(std::uint32_t slot) const { return find(slot) != kAbsent; }
  std::size_t size() const { return entities_.size(); }
  const std::vector<Entity>& entities() const { return entities_; }
  Tick changed_tick(std::uint32_t dense) const { return ticks_[dense]; }
  void mark_changed(std::uint32_t dense, Tick tick) { ticks_[dense] = tick; }
  std::string_view name() const { return name_; }

  // Removes the entity's value if it has one; true when something was removed.
  virtual bool erase(std::uint32_t slot) = 0;

 protected:
  static constexpr std::uint32_t kPageBits = 12;
  static constexpr std::uint32_t kPageMask = (1u << kPageBits) - 1;

  void link(std::uint32_t slot, std::uint32_t dense) {
    const std::uint32_t page = slot >> kPageBits;
    if (page >= pages_.size()) pages_.resize(page + 1);
    if (!pages_[page]) {
      pages_[page] = std::make_unique<std::uint32_t[]>(1u << kPageBits);
      std::fill_n(pages_[page].get(), 1u << kPageBits, kAbsent);
    }
    pages_[page][slot & kPageMask] = dense;
  }

  std::vector<std::unique_ptr<std::uint32_t[]>> pages_;
  std::vector<Entity> entities_;
  std::vector<Tick> ticks_;
  std::string_view name_;
};

template <class T>
class Pool final : public PoolBase {
  static_assert(std::is_move_constructible_v<T> && std::is_move_assignable_v<T>,
                "a component must be movable (move-constructible and move-assignable)");
  static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "store plain value types");

 public:
  using PoolBase::PoolBase;

  T* get(std::uint32_t slot) {
    const std::uint32_t d = find(slot);
    return d == kAbsent ? nullptr : &values_[d];
  }
  T& at(std::uint32_t dense) { return values_[dense]; }

  // Inserts or replaces; either way the value counts as changed at `tick`.
  T& put(Entity e, T&& value, Tick tick) {
    const std::uint32_t d = find(e.index);
    if (d != kAbsent) {
      values_[d] = std::move(value);
      ticks_[d] = tick;
      return values_[d];
    }
    values_.push_back(std::move(value));
    entities_.push_back(e);
    ticks_.push_back(tick);
    link(e.index, static_cast<std::uint32_t>(entities_.size() - 1));
    return values_.back();
  }

  bool erase(std::uint32_t slot) override {
    const std::uint32_t d = find(slot);
    if (d == kAbsent) return false;
    const std::uint32_t last = static_cast<std::uint32_t>(entities_.size() - 1);
    if (d != last) {
      values_[d] = std::move(values_[last]);
      entities_[d] = entities_[last];
      ticks_[d] = ticks_[last];
      link(entities_[d].index, d);
    }
    values_.pop_back();
    entities_.pop_back();
    ticks_.pop_back();
    link(slot, kAbsent);
    return true;
  }

 private:
  std::vector<T> values_;
};

}  // namespace korvan::ecs
