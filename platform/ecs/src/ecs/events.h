#pragma once
// Typed event queues. An event sent in frame N can be read in frames N and N+1 and is gone after that:
// the queue keeps two buffers and ages them once per frame. Each reader keeps its own cursor (the id of
// the next event it has not seen), so every reader sees every event once, whichever side of the sender
// it runs on.
#include <cstdint>
#include <vector>

#include "ecs/world.h"

namespace korvan::ecs {

using EventId = std::uint64_t;

template <class T>
class Events {
 public:
  EventId send(T event) {
    current_.items.push_back(std::move(event));
    return current_.start + current_.items.size() - 1;
  }

  // Called once per frame: last frame's events are dropped, this frame's become last frame's.
  void update() {
    std::swap(previous_, current_);
    current_.items.clear();
    current_.start = previous_.start + previous_.items.size();
  }

  EventId next_id() const { return current_.start + current_.items.size(); }
  EventId oldest_id() const { return previous_.start; }
  std::size_t size() const { return previous_.items.size() + current_.items.size(); }
  bool empty() const { return size() == 0; }

  // The event with this id, or null when it has aged out or does not exist yet.
  const T* find(EventId id) const {
    if (id >= current_.start && id < next_id()) return &current_.items[id - current_.start];
    if (id >= previous_.start && id < current_.start) return &previous_.items[id - previous_.start];
    return nullptr;
  }

  static void age(World& world) {
    if (Events* e = world.resource<Events>()) e->update();
  }

 private:
  struct Buffer {
    std::vector<T> items;
    EventId start = 0;
  };
  Buffer previous_;
  Buffer current_;
};

// Registers an event type: its queue becomes a resource and is aged every frame. Registering twice
// keeps the first queue.
template <class T>
void add_event(World& world) {
  if (!world.has_resource<Events<T>>()) world.insert_resource(Events<T>());
  world.add_frame_hook(type_id<Events<T>>(), &Events<T>::age);
}

// What a reader has not seen yet, fixed when read() is called; events sent while walking it are left for
// the next read.
template <class T>
class EventRange {
 public:
  EventRange(const Events<T>* q, EventId from, EventId to) : q_(q), from_(from), to_(to) {}
  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const Events<T>* q, EventId id) : q_(q), id_(id) {}
    const T& operator*() const { return *q_->find(id_); }
    const T* operator->() const { return q_->find(id_); }
    iterator& operator++() {
      ++id_;
      return *this;
    }
    void operator++(int) { ++id_; }
    bool operator==(const iterator& o) const { return id_ == o.id_; }

   private:
    const Events<T>* q_ = nullptr;
    EventId id_ = 0;
  };
  iterator begin() const { return {q_, from_}; }
  iterator end() const { return {q_, to_}; }
  std::size_t size() const { return static_cast<std::size_t>(to_ - from_); }
  bool empty() const { return from_ == to_; }

 private:
  const Events<T>* q_;
  EventId from_, to_;
};

template <class T>
class EventReader {
 public:
  EventReader(const Events<T>& q, EventId& cursor) : q_(&q), cursor_(&cursor) {}
  // Every event not yet seen by this reader; they count as seen from now on.
  EventRange<T> read() {
    EventId from = *cursor_ < q_->oldest_id() ? q_->oldest_id() : *cursor_;
    const EventId to = q_->next_id();
    if (from > to) from = to;
    *cursor_ = to;
    return EventRange<T>(q_, from, to);
  }
  std::size_t unread() const {
    const EventId from = *cursor_ < q_->oldest_id() ? q_->oldest_id() : *cursor_;
    return from < q_->next_id() ? static_cast<std::size_t>(q_->next_id() - from) : 0;
  }
  void clear() { *cursor_ = q_->next_id(); }

 private:
  const Events<T>* q_;
  EventId* cursor_;
};

template <class T>
class EventWriter {
 public:
  explicit EventWriter(Events<T>& q) : q_(&q) {}
  EventId send(T event) { return q_->send(std::move(event)); }

 private:
  Events<T>* q_;
};

}  // namespace korvan::ecs
