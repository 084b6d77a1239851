#pragma once
// A schedule is a chain of sets. Sets run one after another in their configured order; the systems of a
// set run in registration order; the deferred commands of a set's systems are applied when the set
// ends, so the next set sees what this one spawned. Run conditions can guard a whole set or one system.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ecs/system.h"
#include "ecs/world.h"

namespace korvan::ecs {

// A set's name: a value of any enum (the enum's type keeps labels of different enums apart) or a string.
// An enum gets its printed name from a label_name(E) function found next to it, if there is one.
class Label {
 public:
  template <class E>
  requires std::is_enum_v<E> Label(E value) : type_(type_id<E>()), value_(static_cast<std::int64_t>(value)) {
    if constexpr (requires { label_name(value); }) {
      name_ = std::string(label_name(value));
    } else {
      name_ = std::string(type_name<E>()) + "(" + std::to_string(value_) + ")";
    }
  }
  Label(std::string_view name) : type_(type_id<std::string>()), value_(0), name_(name) {}
  Label(const char* name) : Label(std::string_view(name)) {}

  const std::string& name() const { return name_; }
  friend bool operator==(const Label& a, const Label& b) {
    return a.type_ == b.type_ && (a.type_ == type_id<std::string>() ? a.name_ == b.name_ : a.value_ == b.value_);
  }

 private:
  TypeId type_;
  std::int64_t value_;
  std::string name_;
};

class Schedule {
 public:
  struct Entry {
    std::unique_ptr<System> system;
    std::vector<std::unique_ptr<System>> conditions;
  };
  struct Set {
    Label label;
    std::vector<Entry> systems;
    std::vector<std::unique_ptr<System>> conditions;
  };

  explicit Schedule(std::string name) : name_(std::move(name)) {}

  // Puts these sets into the chain in this order. A set met for the first time (here or in add) is
  // appended at the end of the chain; a set already there keeps its place.
  void configure_sets(const std::vector<Label>& labels);
  // False (with a warning) when a condition does not return bool or writes anything.
  bool add(World& world, const Label& set, SystemConfig config);
  bool add_set_condition(World& world, const Label& set, SystemConfig condition);
  // A step of its own at the end of the chain, named after its system: how a start-up chain is built.
  bool add_step(World& world, SystemConfig config);

  void run(World& world);

  const std::string& name() const { return name_; }
  const std::vector<Set>& sets() const { return sets_; }
  std::size_t system_count() const;
  // The chain as text: one line per set, then one per system with its declared access.
  std::string describe() const;

 private:
  Set& set_for(const Label& label);
  static bool valid_condition(World& world, const System& c, const std::string& owner);
  static bool check(World& world, const std::vector<std::unique_ptr<System>>& conditions);

  std::string name_;
  std::vector<Set> sets_;
};

}  // namespace korvan::ecs
