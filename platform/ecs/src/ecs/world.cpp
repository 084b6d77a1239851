/*
 * Keeps entity slots, parent/child links and frame hooks consistent. An id is valid only while its
 * generation matches its slot's, so a freed index can be reused without old ids reaching the new
 * entity. Each link is stored twice, as Parent on the child and as an entry in the parent's
 * Children list, and both sides must change together. set_parent does all its checks before it
 * touches either side.
 */
#include "ecs/world.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace korvan::ecs {

namespace detail {
TypeId next_type_id() {
  // Relaxed order is enough: callers need distinct numbers, and no other data is published through
  // the counter.
  static std::atomic<TypeId> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

World::World() = default;
World::~World() = default;

Entity World::spawn() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].alive = true;
  ++alive_count_;
  // The generation was already raised by despawn: slot 5 freed at generation 0 comes back as {5,
  // 1}, while {5, 0} stays dead.
  return {index, slots_[index].generation};
}

bool World::despawn(Entity e) {
  if (!alive(e)) return false;
  // Only the top entity has a parent that survives; links inside the subtree go with their
  // components.
  detach(e);
  // Gather the whole subtree first: the children lists are torn down as entities die.
  std::vector<Entity>& doomed = scratch_;
  doomed.clear();
  doomed.push_back(e);
  // Indexed because push_back may reallocate the list while it is being walked; appended children
  // are visited in their turn.
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    if (const Children* c = get<Children>(doomed[i]))
      for (Entity child : c->list_)
        if (alive(child)) doomed.push_back(child);
  }
  for (Entity d : doomed) {
    for (auto& p : pools_)
      if (p) p->erase(d.index);
    Slot& s = slots_[d.index];
    s.alive = false;
    --alive_count_;
    // A slot whose generation would wrap is retired for good rather than risk reviving an old id.
    if (s.generation != UINT32_MAX) {
      ++s.generation;
      free_.push_back(d.index);
    }
  }
  doomed.clear();
  return true;
}

void World::detach(Entity child) {
  Pool<Parent>* pp = find_pool<Parent>();
  if (!pp) return;
  const Parent* link = pp->get(child.index);
  if (!link) return;
  if (Children* siblings = get<Children>(link->parent_)) {
    auto& list = siblings->list_;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    // Dropping the empty list keeps the rule that an entity with Children has at least one child.
    if (list.empty()) find_pool<Children>()->erase(link->parent_.index);
  }
  // Must come last, since link points into this pool.
  pp->erase(child.index);
}

bool World::set_parent(Entity child, Entity parent) {
  if (!alive(child) || !alive(parent)) {
    warn("set_parent refused: entity " + to_string(alive(child) ? parent : child) + " does not exist");
    return false;
  }
  if (child == parent) {
    warn("set_parent refused: entity " + to_string(child) + " cannot be its own parent");
    return false;
  }
  // Climbs from the new parent to its root. With A above B above C, set_parent(A, C) visits C, B,
  // A and is refused. The climb ends because no cycle is ever let in.
  for (Entity up = parent; !up.is_null(); up = parent_of(up)) {
    if (up == child) {
      warn("set_parent refused: entity " + to_string(parent) + " is a descendant of " + to_string(child));
      return false;
    }
  }
  if (parent_of(child) == parent) return true;
  detach(child);
  pool<Parent>().put(child, Parent(parent), tick_);
  Pool<Children>& cp = pool<Children>();
  // Looked up only after detach, which may erase the old parent's list from this same pool.
  Children* list = cp.get(parent.index);
  if (!list) list = &cp.put(parent, Children(), tick_);
  list->list_.push_back(child);
  // The append above bypasses the pool, so the change tick is set by hand.
  cp.mark_changed(cp.find(parent.index), tick_);
  return true;
}

bool World::remove_parent(Entity child) {
  if (!alive(child) || parent_of(child).is_null()) return false;
  detach(child);
  return true;
}

Entity World::parent_of(Entity e) const {
  const Parent* p = get<Parent>(e);
  return p ? p->parent_ : Entity::null();
}

// The span views the stored list, so it must not be used after the hierarchy changes.
std::span<const Entity> World::children_of(Entity e) const {
  const Children* c = get<Children>(e);
  return c ? std::span<const Entity>(c->list_) : std::span<const Entity>();
}

// A repeated id is ignored, so registering an event type twice does not age its queue twice per
// frame.
void World::add_frame_hook(TypeId id, void (*hook)(World&)) {
  for (const auto& h : frame_hooks_)
    if (h.first == id) return;
  frame_hooks_.emplace_back(id, hook);
}

void World::run_frame_hooks() {
  for (const auto& h : frame_hooks_) h.second(*this);
}

void World::warn(std::string_view message) const {
  if (warn_) {
    warn_(message);
  } else {
    std::cerr << "[ecs] " << message << '\n';
  }
}

std::string World::to_string(Entity e) {
  if (e.is_null()) return "null";
  return std::to_string(e.index) + "v" + std::to_string(e.generation);
}

}  // namespace korvan::ecs
