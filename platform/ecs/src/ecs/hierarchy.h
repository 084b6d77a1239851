#pragma once
// Parent and child links. Both sides are kept by the world (set_parent, remove_parent, despawn), never
// written directly, so they cannot disagree: the constructors are private to the world.
#include <span>
#include <vector>

#include "ecs/entity.h"

namespace korvan::ecs {

class World;

class Parent {
 public:
  Entity get() const { return parent_; }

 private:
  friend class World;
  explicit Parent(Entity p) : parent_(p) {}
  Entity parent_;
};

class Children {
 public:
  std::span<const Entity> get() const { return list_; }
  std::size_t size() const { return list_.size(); }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  friend class World;
  Children() = default;
  std::vector<Entity> list_;  // in the order the children were attached
};

}  // namespace korvan::ecs
