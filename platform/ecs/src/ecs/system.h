#pragma once
// Systems are plain functions (or lambdas) whose parameters say what they use:
//   Res<T> / ResMut<T>      a resource, read-only / mutable
//   Query<...>              components (see query.h)
//   EventReader<T> / EventWriter<T>
//   Commands                deferred changes, applied at the end of the system's set
//   Local<T>                a value kept by this system between runs, value-initialised
//   World&                  the whole world (an exclusive system)
// The parameter list is turned into a recorded Access when the system is made. A system whose resources
// (or event queues) are missing is skipped with one warning instead of reading nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ecs/command_queue.h"
#include "ecs/commands.h"
#include "ecs/events.h"
#include "ecs/query.h"
#include "ecs/world.h"

namespace korvan::ecs {

template <class T>
class Res {
 public:
  explicit Res(const T& v) : v_(&v) {}
  const T& operator*() const { return *v_; }
  const T* operator->() const { return v_; }
  const T& get() const { return *v_; }

 private:
  const T* v_;
};

template <class T>
class ResMut {
 public:
  explicit ResMut(T& v) : v_(&v) {}
  T& operator*() const { return *v_; }
  T* operator->() const { return v_; }
  T& get() const { return *v_; }

 private:
  T* v_;
};

template <class T>
class Local {
 public:
  explicit Local(T& v) : v_(&v) {}
  T& operator*() const { return *v_; }
  T* operator->() const { return v_; }
  T& get() const { return *v_; }

 private:
  T* v_;
};

// What a system touches, by type.
struct Access {
  std::vector<TypeInfo> resources_read, resources_written;
  std::vector<TypeInfo> components_read, components_written;
  std::vector<TypeInfo> events_read, events_sent;
  bool commands = false;
  bool exclusive = false;

  bool read_only() const {
    return resources_written.empty() && components_written.empty() && events_sent.empty() && !commands && !exclusive;
  }
};

// Whether two systems could not safely run at the same time. Commands count as a conflict between
// each other because a spawn takes its id from the shared entity table at once.
bool conflicts(const Access& a, const Access& b);
std::string describe(const Access& a);

// Per-run context of one system.
struct SystemContext {
  Tick last_run = 0;  // tick of the previous run; 0 before the first
  CommandQueue commands;
};

namespace detail {

void add_unique(std::vector<TypeInfo>& list, TypeInfo t);

template <class P>
struct Param;  // unsupported parameter types fail here

template <class T>
struct Param<Res<T>> {
  struct State {};
  static constexpr bool read_only = true;
  static void declare(Access& a) { add_unique(a.resources_read, type_info<T>()); }
  static bool ready(World& w, std::string& missing) {
    if (w.has_resource<T>()) return true;
    missing = "resource " + std::string(type_name<T>()) + " is missing";
    return false;
  }
  static Res<T> fetch(World& w, State&, SystemContext&) { return Res<T>(*w.resource<T>()); }
};

template <class T>
struct Param<ResMut<T>> {
  struct State {};
  static constexpr bool read_only = false;
  static void declare(Access& a) { add_unique(a.resources_written, type_info<T>()); }
  static bool ready(World& w, std::string& missing) { return Param<Res<T>>::ready(w, missing); }
  static ResMut<T> fetch(World& w, State&, SystemContext&) { return ResMut<T>(*w.resource<T>()); }
};

template <class T>
struct Param<Local<T>> {
  struct State {
    T value{};
  };
  static constexpr bool read_only = true;
  static void declare(Access&) {}
  static bool ready(World&, std::string&) { return true; }
  static Local<T> fetch(World&, State& s, SystemContext&) { return Local<T>(s.value); }
};

template <class... Terms>
struct Param<Query<Terms...>> {
  struct State {};
  static constexpr bool read_only = (!TermOf<Terms>::writes && ...);
  template <class X>
  static void declare_term(Access& a) {
    using T = TermOf<X>;
    if constexpr (T::kind == TermKind::component || T::kind == TermKind::optional || T::kind == TermKind::changed) {
      add_unique(T::writes ? a.components_written : a.components_read, type_info<typename T::Comp>());
    }
  }
  static void declare(Access& a) { (declare_term<Terms>(a), ...); }
  static bool ready(World&, std::string&) { return true; }
  static Query<Terms...> fetch(World& w, State&, SystemContext& c) { return Query<Terms...>(w, c.last_run); }
};

template <class T>
struct Param<EventReader<T>> {
  struct State {
    EventId cursor = 0;
  };
  static constexpr bool read_only = true;
  static void declare(Access& a) { add_unique(a.events_read, type_info<T>()); }
  static bool ready(World& w, std::string& missing) {
    if (w.has_resource<Events<T>>()) return true;
    missing = "event " + std::string(type_name<T>()) + " is not registered";
    return false;
  }
  static EventReader<T> fetch(World& w, State& s, SystemContext&) {
    return EventReader<T>(*w.resource<Events<T>>(), s.cursor);
  }
};

template <class T>
struct Param<EventWriter<T>> {
  struct State {};
  static constexpr bool read_only = false;
  static void declare(Access& a) { add_unique(a.events_sent, type_info<T>()); }
  static bool ready(World& w, std::string& missing) { return Param<EventReader<T>>::ready(w, missing); }
  static EventWriter<T> fetch(World& w, State&, SystemContext&) { return EventWriter<T>(*w.resource<Events<T>>()); }
};

template <>
struct Param<Commands> {
  struct State {};
  static constexpr bool read_only = false;
  static void declare(Access& a) { a.commands = true; }
  static bool ready(World&, std::string&) { return true; }
  static Commands fetch(World& w, State&, SystemContext& c) { return Commands(w, c.commands); }
};

template <>
struct Param<World&> {
  struct State {};
  static constexpr bool read_only = false;
  static void declare(Access& a) { a.exclusive = true; }
  static bool ready(World&, std::string&) { return true; }
  static World& fetch(World& w, State&, SystemContext&) { return w; }
};

// Parameters may be declared by value or by const reference; World only by reference.
template <class A>
using ParamKey = std::conditional_t<std::is_same_v<A, World&>, World&, std::remove_cvref_t<A>>;

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R(A...)> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};

template <auto F>
constexpr std::string_view function_name() {
  std::string_view s = __PRETTY_FUNCTION__;
  const std::string_view key = "F = ";
  const auto at = s.find(key);
  if (at == std::string_view::npos) return s;
  s.remove_prefix(at + key.size());
  s = s.substr(0, s.find_first_of(";]"));
  while (!s.empty() && (s.front() == '&' || s.front() == '(' || s.front() == ' ')) s.remove_prefix(1);
  while (!s.empty() && s.back() == ')') s.remove_suffix(1);
  const auto colon = s.rfind("::");
  return colon == std::string_view::npos ? s : s.substr(colon + 2);
}

}  // namespace detail

class System {
 public:
  virtual ~System() = default;
  // Runs the system; returns its verdict for a run condition (true for plain systems), false when it was
  // skipped for a missing resource.
  virtual bool run(World& world) = 0;
  const std::string& name() const { return name_; }
  const Access& access() const { return access_; }
  bool returns_bool() const { return returns_bool_; }
  CommandQueue& commands() { return context_.commands; }

 protected:
  std::string name_;
  Access access_;
  bool returns_bool_ = false;
  bool warned_ = false;
  SystemContext context_;
};

template <class F, class Args>
class FunctionSystem;

template <class F, class... A>
class FunctionSystem<F, std::tuple<A...>> final : public System {
  using R = typename detail::Signature<F>::Result;

 public:
  static constexpr bool read_only = (detail::Param<detail::ParamKey<A>>::read_only && ...);

  FunctionSystem(std::string name, F f) : f_(std::move(f)) {
    name_ = std::move(name);
    (detail::Param<detail::ParamKey<A>>::declare(access_), ...);
    returns_bool_ = std::is_same_v<R, bool>;
  }

  bool run(World& world) override {
    std::string missing;
    const bool ready = (detail::Param<detail::ParamKey<A>>::ready(world, missing) && ...);
    if (!ready) {
      if (!warned_) world.warn("system " + name_ + " skipped: " + missing);
      warned_ = true;
      return false;
    }
    warned_ = false;
    const Tick now = world.advance_tick();
    bool verdict = true;
    call(world, verdict, std::index_sequence_for<A...>{});
    context_.last_run = now;
    return verdict;
  }

 private:
  template <std::size_t... I>
  void call(World& world, bool& verdict, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f_(detail::Param<detail::ParamKey<A>>::fetch(world, std::get<I>(state_), context_)...);
    } else {
      verdict =
          static_cast<bool>(f_(detail::Param<detail::ParamKey<A>>::fetch(world, std::get<I>(state_), context_)...));
    }
  }

  F f_;
  std::tuple<typename detail::Param<detail::ParamKey<A>>::State...> state_;
};

template <class F>
using SystemOf = FunctionSystem<std::decay_t<F>, typename detail::Signature<std::decay_t<F>>::Args>;

// A system ready to be added: the system itself and the run conditions that must all hold for it to run.
class SystemConfig {
 public:
  explicit SystemConfig(std::unique_ptr<System> s) : system_(std::move(s)) {}

  // Conditions are read-only systems returning bool; they are checked in order every time.
  SystemConfig&& run_if(SystemConfig&& condition) && {
    conditions_.push_back(std::move(condition.system_));
    return std::move(*this);
  }
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, SystemConfig>) SystemConfig && run_if(F&& condition) &&;

  std::unique_ptr<System> system_;
  std::vector<std::unique_ptr<System>> conditions_;
};

template <class F>
SystemConfig system(std::string name, F&& f) {
  return SystemConfig(std::make_unique<SystemOf<F>>(std::move(name), std::forward<F>(f)));
}
// A system named after its function: system<setup_world>().
template <auto F>
SystemConfig system() {
  return system(std::string(detail::function_name<F>()), F);
}

template <class F>
SystemConfig condition(std::string name, F&& f) {
  using S = SystemOf<F>;
  static_assert(S::read_only, "a run condition must only read");
  static_assert(std::is_same_v<typename detail::Signature<std::decay_t<F>>::Result, bool>,
                "a run condition returns bool");
  return system(std::move(name), std::forward<F>(f));
}
template <auto F>
SystemConfig condition() {
  return condition(std::string(detail::function_name<F>()), F);
}

template <class F>
requires(!std::is_same_v<std::decay_t<F>, SystemConfig>) SystemConfig && SystemConfig::run_if(F&& f) && {
  return std::move(*this).run_if(condition("condition", std::forward<F>(f)));
}

}  // namespace korvan::ecs
