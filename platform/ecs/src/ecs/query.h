/*
 * Turns a list of term types into a walk over component pools. TermOf classifies each term at
 * compile time, and the Query constructor stores one pointer per term, so a walk does no pool
 * lookup by type. Walks and single lookups alike go through match, which tests one entity and
 * records its dense positions in an index array; fetch then reads the yielded terms through that
 * array. Positions and references hold only while the pools keep their layout, so a walk must not
 * insert or remove the components it reaches.
 */
#pragma once
// Queries: the entities that have every required component and none of the excluded ones. A term's type
// says how it is reached:  `T` mutable, `const T` read-only, `Opt<T>` / `Opt<const T>` a pointer that is
// null when the component is missing, `Entity` the id itself; the filters `With<T>`, `Without<T>` and
// `Changed<T>` (inserted, replaced or marked changed since the querying system last ran) yield nothing.
// Iteration walks the smallest required pool and looks the other components up; it never allocates.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ecs/world.h"

namespace korvan::ecs {

// Opt and the three filters are empty tags used only as types; TermOf gives them their meaning.
template <class T>
struct Opt {};
template <class T>
struct With {};
template <class T>
struct Without {};
template <class T>
struct Changed {};

namespace detail {

enum class TermKind { entity, component, optional, with, without, changed };

// Out is what the caller receives and keeps the const of X, while Comp drops it, so T and const T
// share one pool. The writes flag decides in system.h whether the component is declared as written
// or read.
template <class X>
struct TermOf {  // a plain component, mutable or read-only
  static constexpr TermKind kind = TermKind::component;
  using Comp = std::remove_const_t<X>;
  using Out = X&;
  static constexpr bool writes = !std::is_const_v<X>;
};
template <>
struct TermOf<Entity> {
  static constexpr TermKind kind = TermKind::entity;
  using Comp = void;
  using Out = Entity;
  static constexpr bool writes = false;
};
template <class X>
struct TermOf<Opt<X>> {
  static constexpr TermKind kind = TermKind::optional;
  using Comp = std::remove_const_t<X>;
  using Out = X*;
  static constexpr bool writes = !std::is_const_v<X>;
};
// A filter has a void Out because it never becomes part of the item.
template <class X>
struct TermOf<With<X>> {
  static constexpr TermKind kind = TermKind::with;
  using Comp = std::remove_const_t<X>;
  using Out = void;
  static constexpr bool writes = false;
};
template <class X>
struct TermOf<Without<X>> {
  static constexpr TermKind kind = TermKind::without;
  using Comp = std::remove_const_t<X>;
  using Out = void;
  static constexpr bool writes = false;
};
template <class X>
struct TermOf<Changed<X>> {
  static constexpr TermKind kind = TermKind::changed;
  using Comp = std::remove_const_t<X>;
  using Out = void;
  static constexpr bool writes = false;
};

template <class X>
constexpr bool yields = TermOf<X>::kind == TermKind::entity || TermOf<X>::kind == TermKind::component ||
                        TermOf<X>::kind == TermKind::optional;
template <class X>
constexpr bool requires_presence =
    TermOf<X>::kind == TermKind::component || TermOf<X>::kind == TermKind::with || TermOf<X>::kind == TermKind::changed;

// Entity has no pool, so a nullptr_t fills its place and keeps pool positions equal to term
// positions. Pool<void>* is only named here, never instantiated.
template <class X>
using PoolOf = std::conditional_t<TermOf<X>::kind == TermKind::entity, std::nullptr_t, Pool<typename TermOf<X>::Comp>*>;

template <class T, class Tuple>
struct Prepend;
template <class T, class... Us>
struct Prepend<T, std::tuple<Us...>> {
  using type = std::tuple<T, Us...>;
};
template <class... Ts>
struct ItemOf {
  using type = std::tuple<>;
};
// Builds the tuple from the right. The conditional picks a wrapper before its type is taken, so a
// filter's void Out never enters a tuple: Entity, With<A>, const B gives std::tuple<Entity, const
// B&>.
template <class T, class... Ts>
struct ItemOf<T, Ts...> {
  using Rest = typename ItemOf<Ts...>::type;
  using type =
      typename std::conditional_t<yields<T>, Prepend<typename TermOf<T>::Out, Rest>, std::type_identity<Rest>>::type;
};

// Positions of the yielded terms within the full list: Entity, With<A>, const B gives {0, 2}. i
// advances for every term and k only for yielded ones; a query of filters alone gives an empty
// array.
template <class... Ts>
constexpr auto yielded_indices() {
  constexpr std::size_t n = ((yields<Ts> ? 1 : 0) + ... + 0);
  std::array<std::size_t, n> out{};
  std::size_t k = 0, i = 0;
  ((yields<Ts> ? (out[k++] = i, ++i) : ++i), ...);
  return out;
}

}  // namespace detail

template <class... Terms>
class Query {
  // Guarantees that pick_driver finds a pool; the walks dereference its result without a null
  // check.
  static_assert((detail::requires_presence<Terms> || ...),
                "a query needs at least one required component (a plain, With or Changed term)");
  static constexpr std::size_t N = sizeof...(Terms);
  static constexpr auto kYield = detail::yielded_indices<Terms...>();
  using TermTuple = std::tuple<Terms...>;
  template <std::size_t I>
  using TermAt = detail::TermOf<std::tuple_element_t<I, TermTuple>>;
  using Indices = std::array<std::uint32_t, N>;

 public:
  using Item = typename detail::ItemOf<Terms...>::type;  // std::tuple of the yielded terms

  Query(World& world, Tick last_run) : world_(&world), last_run_(last_run), pools_{make_pool<Terms>(world)...} {}

  // Calls f with the yielded terms of every matching entity, in storage order.
  template <class F>
  void each(F&& f) const {
    const PoolBase* driver = pick_driver();
    const auto& ents = driver->entities();
    Indices idx;
    for (std::size_t i = 0; i < ents.size(); ++i) {
      const Entity e = ents[i];
      // After a failed match idx may be only partly filled, so it is read only when match returned
      // true.
      if (!match(driver, static_cast<std::uint32_t>(i), e, idx)) continue;
      call(f, e, idx, std::make_index_sequence<kYield.size()>{});
    }
  }

  // The yielded terms of one entity, if it exists and matches.
  std::optional<Item> get(Entity e) const {
    Indices idx;
    // match looks pools up by slot index alone, so the alive test comes first to reject an id that
    // no longer exists. With a null driver the position 0 is ignored.
    if (!world_->alive(e) || !match(nullptr, 0, e, idx)) return std::nullopt;
    return item(e, idx, std::make_index_sequence<kYield.size()>{});
  }
  bool contains(Entity e) const {
    Indices idx;
    return world_->alive(e) && match(nullptr, 0, e, idx);
  }
  // The one match when there is exactly one.
  std::optional<Item> single() const {
    std::optional<Item> found;
    bool many = false;
    const PoolBase* driver = pick_driver();
    Indices idx;
    // Stops at the second match; no match and several matches both give nullopt.
    for (std::size_t i = 0; i < driver->entities().size() && !many; ++i) {
      const Entity e = driver->entities()[i];
      if (!match(driver, static_cast<std::uint32_t>(i), e, idx)) continue;
      if (found) many = true;
      else found.emplace(item(e, idx, std::make_index_sequence<kYield.size()>{}));
    }
    if (many) return std::nullopt;
    return found;
  }
  // Walks the whole driver pool, because its size is only an upper bound once the other terms
  // filter.
  std::size_t count() const {
    std::size_t n = 0;
    const PoolBase* driver = pick_driver();
    Indices idx;
    for (std::size_t i = 0; i < driver->entities().size(); ++i)
      if (match(driver, static_cast<std::uint32_t>(i), driver->entities()[i], idx)) ++n;
    return n;
  }
  bool empty() const { return count() == 0; }

  // Records that a component reached through this query was written, for Changed filters elsewhere.
  template <class T>
  bool mark_changed(Entity e) const {
    static_assert((std::is_same_v<Terms, T> || ...) || (std::is_same_v<Terms, Opt<T>> || ...),
                  "mark_changed needs a mutable term of that component in the query");
    return world_->mark_changed<T>(e);
  }

  // Keeps i_ on a matching entity or at the end, with idx_ holding that entity's positions, so
  // operator* needs no new match. It points at the Query, which must outlive it.
  class iterator {
   public:
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    Item operator*() const { return q_->item(q_->cur(driver_, i_), idx_, std::make_index_sequence<kYield.size()>{}); }
    iterator& operator++() {
      ++i_;
      settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    // A default-constructed iterator has no driver and compares equal to the end.
    bool operator==(std::default_sentinel_t) const { return !driver_ || i_ >= driver_->entities().size(); }

   private:
    friend class Query;
    iterator(const Query* q, const PoolBase* d) : q_(q), driver_(d) { settle(); }
    // Starts testing at i_ itself: the constructor needs this to accept the first entity, and
    // operator++ steps once before calling.
    void settle() {
      while (i_ < driver_->entities().size() &&
             !q_->match(driver_, static_cast<std::uint32_t>(i_), driver_->entities()[i_], idx_))
        ++i_;
    }
    const Query* q_ = nullptr;
    const PoolBase* driver_ = nullptr;
    std::size_t i_ = 0;
    Indices idx_{};
  };
  iterator begin() const { return iterator(this, pick_driver()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  template <class X>
  static detail::PoolOf<X> make_pool(World& w) {
    if constexpr (detail::TermOf<X>::kind == detail::TermKind::entity) {
      return nullptr;
    } else {
      return &w.pool<typename detail::TermOf<X>::Comp>();
    }
  }

  static Entity cur(const PoolBase* d, std::size_t i) { return d->entities()[i]; }

  // Optional and Without pools are not considered, since an entity absent from them can still
  // match. The strict comparison in consider keeps the earlier term on a tie: sizes 500, 20, 20
  // pick the second.
  const PoolBase* pick_driver() const {
    const PoolBase* best = nullptr;
    [&]<std::size_t... I>(std::index_sequence<I...>) { (consider<I>(best), ...); }
    (std::make_index_sequence<N>{});
    return best;
  }
  template <std::size_t I>
  void consider(const PoolBase*& best) const {
    if constexpr (detail::requires_presence<std::tuple_element_t<I, TermTuple>>) {
      const PoolBase* p = std::get<I>(pools_);
      if (!best || p->size() < best->size()) best = p;
    }
  }

  // `driver` is the pool being walked (its position `i` is then known); null for a lookup by id.
  bool match(const PoolBase* driver, std::uint32_t i, Entity e, Indices& idx) const {
    return [&]<std::size_t... I>(std::index_sequence<I...>) { return (match_one<I>(driver, i, e, idx[I]) && ...); }
    (std::make_index_sequence<N>{});
  }
  template <std::size_t I>
  bool match_one(const PoolBase* driver, std::uint32_t i, Entity e, std::uint32_t& d) const {
    using T = TermAt<I>;
    if constexpr (T::kind == detail::TermKind::entity) {
      return true;
    } else {
      const PoolBase* p = std::get<I>(pools_);
      if constexpr (T::kind == detail::TermKind::without) {
        return !p->contains(e.index);
      } else if constexpr (T::kind == detail::TermKind::optional) {
        // A missing component is no failure here: kAbsent stays in d and fetch turns it into a
        // null pointer.
        d = p->find(e.index);
        return true;
      } else {
        // Components spawned together usually sit at the same dense position: try that before the
        // sparse lookup.
        if (p == driver || (driver && i < p->size() && p->entities()[i] == e)) {
          // In the driver pool i is right by construction; in another pool the entity at i was
          // compared first, so the shortcut cannot pick another entity's value.
          d = i;
        } else {
          d = p->find(e.index);
        }
        if (d == kAbsent) return false;
        // Strictly newer: with last_run_ at 7, a change at tick 7 is left out and one at 8 passes.
        // Before a system's first run last_run_ is 0, so any nonzero tick passes.
        if constexpr (T::kind == detail::TermKind::changed) return p->changed_tick(d) > last_run_;
        return true;
      }
    }
  }

  template <std::size_t I>
  typename TermAt<I>::Out fetch(Entity e, const Indices& idx) const {
    using T = TermAt<I>;
    if constexpr (T::kind == detail::TermKind::entity) {
      return e;
    } else if constexpr (T::kind == detail::TermKind::optional) {
      return idx[I] == kAbsent ? nullptr : &std::get<I>(pools_)->at(idx[I]);
    } else {
      return std::get<I>(pools_)->at(idx[I]);
    }
  }
  template <class F, std::size_t... K>
  void call(F& f, Entity e, const Indices& idx, std::index_sequence<K...>) const {
    f(fetch<kYield[K]>(e, idx)...);
  }
  template <std::size_t... K>
  Item item(Entity e, const Indices& idx, std::index_sequence<K...>) const {
    return Item(fetch<kYield[K]>(e, idx)...);
  }

  World* world_;
  Tick last_run_;
  std::tuple<detail::PoolOf<Terms>...> pools_;
};

template <class... Terms>
Query<Terms...> World::query(Tick last_run) {
  return Query<Terms...>(*this, last_run);
}

}  // namespace korvan::ecs
