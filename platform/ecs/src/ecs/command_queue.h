#pragma once
// A queue of deferred world changes. Commands are stored in place (no allocation per command) in blocks
// that never move, so captured values need only be movable; applying runs them in the order queued.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvan::ecs {

class World;

class CommandQueue {
 public:
  CommandQueue() = default;
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;
  ~CommandQueue() { run_all(nullptr); }

  // `f` is called as f(World&) when the queue is applied.
  template <class F>
  void push(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned command");
    constexpr std::size_t body = round_up(sizeof(Fn));
    constexpr std::size_t need = round_up(sizeof(Header)) + body;
    std::byte* at = reserve(need);
    auto* h = ::new (at) Header{&Ops<Fn>::call, need};
    (void)h;
    ::new (at + round_up(sizeof(Header))) Fn(std::forward<F>(f));
    ++count_;
  }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

  // Runs every command in order and empties the queue. Commands queued while applying land in this same
  // queue and run in the same pass, after the ones already queued.
  void apply(World& world) { run_all(&world); }

 private:
  struct Header {
    void (*call)(void* fn, World* world);  // runs (when world is set) and destroys the command
    std::size_t size;                      // header plus body, rounded
  };

  template <class Fn>
  struct Ops {
    static void call(void* p, World* w) {
      Fn* fn = static_cast<Fn*>(p);
      if (w) (*fn)(*w);
      fn->~Fn();
    }
  };

  static constexpr std::size_t round_up(std::size_t n) {
    constexpr std::size_t a = alignof(std::max_align_t);
    return (n + a - 1) / a * a;
  }
  static constexpr std::size_t kBlock = 16 * 1024;

  struct Block {
    std::unique_ptr<std::max_align_t[]> storage;
    std::byte* data() const { return reinterpret_cast<std::byte*>(storage.get()); }
    std::size_t capacity = 0;
    std::size_t used = 0;
  };

  std::byte* reserve(std::size_t need) {
    if (current_ >= blocks_.size() || blocks_[current_].used + need > blocks_[current_].capacity) {
      if (current_ < blocks_.size() && blocks_[current_].used > 0) ++current_;
      if (current_ >= blocks_.size() || blocks_[current_].capacity < need) {
        Block b;
        b.capacity = std::max(kBlock, round_up(need));
        b.storage.reset(new std::max_align_t[b.capacity / sizeof(std::max_align_t)]);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(current_), std::move(b));
      }
    }
    Block& b = blocks_[current_];
    std::byte* at = b.data() + b.used;
    b.used += need;
    return at;
  }

  void run_all(World* world) {
    // Index-based walk: a command may queue more commands, which may add blocks.
    for (std::size_t bi = 0; bi < blocks_.size(); ++bi) {
      std::size_t off = 0;
      while (off < blocks_[bi].used) {
        std::byte* at = blocks_[bi].data() + off;
        const Header h = *reinterpret_cast<Header*>(at);
        h.call(at + round_up(sizeof(Header)), world);
        --count_;
        off += h.size;
      }
      blocks_[bi].used = 0;
    }
    current_ = 0;
    count_ = 0;
  }

  std::vector<Block> blocks_;
  std::size_t current_ = 0;
  std::size_t count_ = 0;
};

}  // namespace korvan::ecs
