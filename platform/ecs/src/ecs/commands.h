#pragma once
// Deferred world changes made from systems. A spawn hands out its entity id at once (so children and
// later commands can name it) but the entity has no components, and so matches no query, until the
// queue is applied: at the end of the system's set, or before the next step of the start-up chain.
#include <tuple>
#include <type_traits>
#include <utility>

#include "ecs/command_queue.h"
#include "ecs/world.h"

namespace korvan::ecs {

class ChildSpawner;

class EntityCommands {
 public:
  EntityCommands(World& w, CommandQueue& q, Entity e) : world_(&w), queue_(&q), entity_(e) {}
  Entity id() const { return entity_; }

  template <class... Cs>
  EntityCommands& insert(Cs&&... components) {
    if constexpr (sizeof...(Cs) > 0) {
      queue_->push([e = entity_, bundle = std::tuple<std::decay_t<Cs>...>(std::forward<Cs>(components)...)](
                       World& w) mutable { std::apply([&](auto&... c) { w.insert(e, std::move(c)...); }, bundle); });
    }
    return *this;
  }
  template <class T>
  EntityCommands& remove() {
    queue_->push([e = entity_](World& w) { w.remove<T>(e); });
    return *this;
  }
  // Despawns the entity with all its descendants; an entity already gone is skipped quietly.
  EntityCommands& despawn() {
    queue_->push([e = entity_](World& w) { w.despawn(e); });
    return *this;
  }
  EntityCommands& set_parent(Entity parent) {
    queue_->push([e = entity_, parent](World& w) { w.set_parent(e, parent); });
    return *this;
  }
  EntityCommands& remove_parent() {
    queue_->push([e = entity_](World& w) { w.remove_parent(e); });
    return *this;
  }
  EntityCommands& add_child(Entity child) {
    queue_->push([e = entity_, child](World& w) { w.set_parent(child, e); });
    return *this;
  }
  // f(ChildSpawner&): every entity spawned through the spawner becomes a child of this one.
  template <class F>
  EntityCommands& with_children(F&& f);

 private:
  World* world_;
  CommandQueue* queue_;
  Entity entity_;
};

class Commands {
 public:
  Commands(World& w, CommandQueue& q) : world_(&w), queue_(&q) {}

  template <class... Cs>
  EntityCommands spawn(Cs&&... components) {
    EntityCommands ec(*world_, *queue_, world_->spawn());
    ec.insert(std::forward<Cs>(components)...);
    return ec;
  }
  // Commands for an existing entity; a stale id is refused when the commands are applied.
  EntityCommands entity(Entity e) { return EntityCommands(*world_, *queue_, e); }

  template <class T>
  void insert_resource(T value) {
    queue_->push([v = std::move(value)](World& w) mutable { w.insert_resource(std::move(v)); });
  }
  template <class T>
  void remove_resource() {
    queue_->push([](World& w) { w.remove_resource<T>(); });
  }
  // Any other change: f(World&) runs when the queue is applied.
  template <class F>
  void add(F&& f) {
    queue_->push(std::forward<F>(f));
  }

 private:
  World* world_;
  CommandQueue* queue_;
};

class ChildSpawner {
 public:
  ChildSpawner(World& w, CommandQueue& q, Entity parent) : world_(&w), queue_(&q), parent_(parent) {}
  Entity parent() const { return parent_; }
  template <class... Cs>
  EntityCommands spawn(Cs&&... components) {
    EntityCommands ec(*world_, *queue_, world_->spawn());
    ec.insert(std::forward<Cs>(components)...);
    ec.set_parent(parent_);
    return ec;
  }

 private:
  World* world_;
  CommandQueue* queue_;
  Entity parent_;
};

template <class F>
EntityCommands& EntityCommands::with_children(F&& f) {
  ChildSpawner spawner(*world_, *queue_, entity_);
  f(spawner);
  return *this;
}

}  // namespace korvan::ecs
