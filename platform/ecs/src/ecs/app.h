#pragma once
// The application: a world, a start-up chain run once, and the per-frame schedules. One frame ages the
// event queues, sets Time, runs Update and then PostUpdate, whose first set ("Propagate") derives global
// transforms and visibility for the renderer. Frames can be driven with a chosen frame time (tests, and
// runs without a window) or the whole loop handed to a runner such as the window layer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ecs/events.h"
#include "ecs/schedule.h"
#include "ecs/system.h"
#include "ecs/world.h"

namespace korvan::ecs {

enum class Stage : std::uint8_t { Update, PostUpdate };

struct Time {
  float delta = 0.0f;       // seconds, this frame
  double elapsed = 0.0;     // seconds, sum of the frame times so far
  std::uint64_t frame = 0;  // frames begun, this one included
};

// Ends the loop after the frame in which it is sent. Code 0 is success; any failure outweighs success.
struct AppExit {
  int code = 0;
};

class App {
 public:
  App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  World& world() { return world_; }

  template <class T>
  App& insert_resource(T value) {
    world_.insert_resource(std::move(value));
    return *this;
  }
  template <class T>
  App& add_event() {
    ecs::add_event<T>(world_);
    return *this;
  }
  // Appends steps to the start-up chain, in the order given.
  template <class... Configs>
  App& add_startup(Configs&&... systems) {
    (startup_.add_step(world_, to_config(std::forward<Configs>(systems))), ...);
    return *this;
  }
  // Chains these sets of a stage in this order.
  App& configure_sets(Stage stage, const std::vector<Label>& sets) {
    schedule(stage).configure_sets(sets);
    return *this;
  }
  template <class C>
  App& set_run_if(Stage stage, const Label& set, C&& condition) {
    schedule(stage).add_set_condition(world_, set, to_condition(std::forward<C>(condition)));
    return *this;
  }
  // Adds systems to a set, to run in this order after the set's earlier ones.
  template <class... Configs>
  App& add_systems(Stage stage, const Label& set, Configs&&... systems) {
    (schedule(stage).add(world_, set, to_config(std::forward<Configs>(systems))), ...);
    return *this;
  }

  // One frame of `delta` seconds; the start-up chain runs first if it has not yet. A negative or
  // non-finite frame time counts as 0.
  void update(float delta);
  // Runs up to `frames` frames of `delta` seconds, stopping after a frame that requested exit.
  std::uint64_t run_frames(std::uint64_t frames, float delta);
  void run_startup();

  // Set once a frame has sent AppExit.
  std::optional<int> exit_code() const { return exit_code_; }

  // A runner owns the loop (the window layer installs one); without one, run() drives frames by wall-clock
  // time until exit is requested. Returns the exit code.
  App& set_runner(std::function<int(App&)> runner) {
    runner_ = std::move(runner);
    return *this;
  }
  int run();

  Schedule& schedule(Stage stage) { return stage == Stage::Update ? update_ : post_update_; }
  const Schedule& startup() const { return startup_; }
  std::string describe() const;

 private:
  template <class C>
  static SystemConfig to_config(C&& c) {
    if constexpr (std::is_same_v<std::decay_t<C>, SystemConfig>) {
      return std::move(c);
    } else {
      return system("system", std::forward<C>(c));
    }
  }
  template <class C>
  static SystemConfig to_condition(C&& c) {
    if constexpr (std::is_same_v<std::decay_t<C>, SystemConfig>) {
      return std::move(c);
    } else {
      return condition("condition", std::forward<C>(c));
    }
  }

  World world_;
  Schedule startup_{"Startup"};
  Schedule update_{"Update"};
  Schedule post_update_{"PostUpdate"};
  bool started_ = false;
  std::optional<int> exit_code_;
  EventId exit_cursor_ = 0;
  std::function<int(App&)> runner_;
};

}  // namespace korvan::ecs
