#pragma once
// The world: entities, their components and the resources (one value per type). Structural changes made
// here take effect at once; systems make them through deferred commands instead, so that queries never
// see the storage change under them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ecs/entity.h"
#include "ecs/hierarchy.h"
#include "ecs/storage.h"
#include "ecs/type_info.h"

namespace korvan::ecs {

template <class... Terms>
class Query;

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // ---- entities
  Entity spawn();  // an entity with no components
  template <class... Cs>
  Entity spawn(Cs&&... components) {
    const Entity e = spawn();
    (put<std::decay_t<Cs>>(e, std::forward<Cs>(components)), ...);
    return e;
  }
  bool alive(Entity e) const {
    return e.index < slots_.size() && slots_[e.index].alive && slots_[e.index].generation == e.generation;
  }
  // Removes the entity and all its descendants; false for a stale or null id.
  bool despawn(Entity e);
  std::size_t entity_count() const { return alive_count_; }

  // ---- components
  // Adds or replaces components; refused (false, with a warning) for a stale id.
  template <class... Cs>
  bool insert(Entity e, Cs&&... components) {
    static_assert(sizeof...(Cs) > 0);
    if (!alive(e)) {
      warn("insert of " + describe_types<std::decay_t<Cs>...>() + " refused: entity " + to_string(e) +
           " does not exist");
      return false;
    }
    (put<std::decay_t<Cs>>(e, std::forward<Cs>(components)), ...);
    return true;
  }
  template <class T>
  bool remove(Entity e) {
    static_assert(!std::is_same_v<T, Parent> && !std::is_same_v<T, Children>, "use remove_parent");
    Pool<T>* p = find_pool<T>();
    return alive(e) && p && p->erase(e.index);
  }
  template <class T>
  T* get(Entity e) {
    Pool<T>* p = find_pool<T>();
    return alive(e) && p ? p->get(e.index) : nullptr;
  }
  template <class T>
  const T* get(Entity e) const {
    return const_cast<World*>(this)->get<T>(e);
  }
  template <class T>
  bool has(Entity e) const {
    return get<T>(e) != nullptr;
  }
  // Marks a component as changed now, for queries filtering on changes.
  template <class T>
  bool mark_changed(Entity e) {
    Pool<T>* p = find_pool<T>();
    if (!alive(e) || !p) return false;
    const std::uint32_t d = p->find(e.index);
    if (d == kAbsent) return false;
    p->mark_changed(d, tick_);
    return true;
  }

  // ---- hierarchy
  // Attaches `child` under `parent`, detaching it from any previous parent. Refused for stale ids, for an
  // entity as its own parent and for a parent that is a descendant of the child (a cycle).
  bool set_parent(Entity child, Entity parent);
  bool remove_parent(Entity child);
  Entity parent_of(Entity e) const;
  std::span<const Entity> children_of(Entity e) const;

  // ---- resources
  template <class T>
  T& insert_resource(T value) {
    const TypeId id = type_id<T>();
    if (id >= resources_.size()) resources_.resize(id + 1);
    resources_[id] = std::make_unique<ResourceBox<T>>(std::move(value));
    return static_cast<ResourceBox<T>*>(resources_[id].get())->value;
  }
  template <class T>
  T* resource() {
    const TypeId id = type_id<T>();
    if (id >= resources_.size() || !resources_[id]) return nullptr;
    return &static_cast<ResourceBox<T>*>(resources_[id].get())->value;
  }
  template <class T>
  const T* resource() const {
    return const_cast<World*>(this)->resource<T>();
  }
  template <class T>
  bool has_resource() const {
    return resource<T>() != nullptr;
  }
  template <class T>
  bool remove_resource() {
    const TypeId id = type_id<T>();
    if (id >= resources_.size() || !resources_[id]) return false;
    resources_[id].reset();
    return true;
  }

  // ---- queries (defined in query.h)
  template <class... Terms>
  Query<Terms...> query(Tick last_run = 0);

  // ---- storage access for queries
  template <class T>
  Pool<T>& pool() {
    const TypeId id = type_id<T>();
    if (id >= pools_.size()) pools_.resize(id + 1);
    if (!pools_[id]) pools_[id] = std::make_unique<Pool<T>>(type_name<T>());
    return static_cast<Pool<T>&>(*pools_[id]);
  }
  template <class T>
  Pool<T>* find_pool() const {
    const TypeId id = type_id<T>();
    return id < pools_.size() ? static_cast<Pool<T>*>(pools_[id].get()) : nullptr;
  }

  // ---- change ticks: raised once before every system run and every application of commands
  Tick tick() const { return tick_; }
  Tick advance_tick() { return ++tick_; }

  // ---- events: each registered event type keeps a hook that ages its queue once per frame
  void add_frame_hook(TypeId id, void (*hook)(World&));
  void run_frame_hooks();

  // ---- diagnostics
  void warn(std::string_view message) const;
  void set_warning_sink(std::function<void(std::string_view)> sink) { warn_ = std::move(sink); }
  static std::string to_string(Entity e);

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool alive = false;
  };
  struct ResourceBase {
    virtual ~ResourceBase() = default;
  };
  template <class T>
  struct ResourceBox final : ResourceBase {
    explicit ResourceBox(T v) : value(std::move(v)) {}
    T value;
  };

  template <class T>
  void put(Entity e, T&& value) {
    static_assert(!std::is_same_v<T, Parent> && !std::is_same_v<T, Children>, "use set_parent");
    pool<T>().put(e, std::move(value), tick_);
  }
  template <class T>
  void put(Entity e, const T& value) {
    put<T>(e, T(value));
  }
  template <class... Ts>
  static std::string describe_types() {
    std::string s;
    ((s += (s.empty() ? "" : ", "), s += type_name<Ts>()), ...);
    return s;
  }
  void detach(Entity child);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t alive_count_ = 0;
  std::vector<std::unique_ptr<PoolBase>> pools_;
  std::vector<std::unique_ptr<ResourceBase>> resources_;
  std::vector<std::pair<TypeId, void (*)(World&)>> frame_hooks_;
  Tick tick_ = 1;
  std::function<void(std::string_view)> warn_;
  std::vector<Entity> scratch_;
};

}  // namespace korvan::ecs
