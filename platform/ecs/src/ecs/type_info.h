#pragma once
// Run-time identity of the types the engine stores (components, resources, events): a dense small id
// used to index per-type tables, and a readable name for diagnostics and access records.
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace korvan::ecs {

using TypeId = std::uint32_t;

namespace detail {
TypeId next_type_id();

template <class T>
constexpr std::string_view pretty_name() {
  std::string_view s = __PRETTY_FUNCTION__;
  const std::string_view key = "T = ";
  const auto start = s.find(key);
  if (start == std::string_view::npos) return s;
  s.remove_prefix(start + key.size());
  const auto end = s.find_first_of(";]");
  return s.substr(0, end);
}
}  // namespace detail

namespace detail {
template <class T>
TypeId id_of() {
  static const TypeId id = next_type_id();
  return id;
}
}  // namespace detail

// One id per distinct type, allocated on first use; cv-qualifiers do not make a new type.
template <class T>
TypeId type_id() {
  return detail::id_of<std::remove_cv_t<T>>();
}

template <class T>
constexpr std::string_view type_name() {
  return detail::pretty_name<std::remove_cv_t<T>>();
}

struct TypeInfo {
  TypeId id = 0;
  std::string_view name;
  friend bool operator==(const TypeInfo& a, const TypeInfo& b) { return a.id == b.id; }
};

template <class T>
TypeInfo type_info() {
  return {type_id<T>(), type_name<T>()};
}

}  // namespace korvan::ecs
