// Values as the bot's log and reports print them for diagnosis: None / Some(v) for an optional value,
// (a, b) for a pair or triple, [a, b] for a list, a text in double quotes, an enum by its variant name,
// integers plainly and floats in the shortest form that reads back to the same value, always with a
// digit after the point (2.0).
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/model/ids.h"
#include "engine/model/names.h"
#include "shared/voxel_cell.h"

namespace korvan::app {

std::string debug_float(double value, bool single_precision);
std::string debug_text(std::string_view text);

inline std::string debug_form(float v) { return debug_float(v, true); }
inline std::string debug_form(double v) { return debug_float(v, false); }
inline std::string debug_form(bool v) { return v ? "true" : "false"; }
inline std::string debug_form(std::string_view v) { return debug_text(v); }
inline std::string debug_form(const std::string& v) { return debug_text(v); }
inline std::string debug_form(const char* v) { return debug_text(v); }
template <std::integral T>
requires(!std::same_as<T, bool>) std::string debug_form(T v) { return std::to_string(v); }

// The game's enums print their variant names (CopperWire, Stone, Iron, ...).
template <class E>
requires std::is_enum_v<E> && requires(E e) { diag_name(e); }
std::string debug_form(E v) { return std::string(diag_name(v)); }

std::string debug_form(const VoxelCell& c);  // its index triple
template <class T>
std::string debug_form(const std::optional<T>& v);
template <class A, class B>
std::string debug_form(const std::pair<A, B>& v);
template <class... T>
std::string debug_form(const std::tuple<T...>& v);
template <class T>
std::string debug_form(const std::vector<T>& v);

template <class T>
std::string debug_form(const std::optional<T>& v) {
  if (!v) return "None";
  std::string out = "Some(";
  out += debug_form(*v);
  return out += ")";
}

template <class A, class B>
std::string debug_form(const std::pair<A, B>& v) {
  std::string out = "(";
  out += debug_form(v.first);
  out += ", ";
  out += debug_form(v.second);
  return out += ")";
}

template <class... T>
std::string debug_form(const std::tuple<T...>& v) {
  std::string out = "(";
  std::apply(
      [&out](const auto&... member) {
        std::size_t i = 0;
        ((out += (i++ ? ", " : ""), out += debug_form(member)), ...);
      },
      v);
  return out += ")";
}

template <class T>
std::string debug_form(const std::vector<T>& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ", ";
    out += debug_form(v[i]);
  }
  return out += "]";
}

inline std::string debug_form(const VoxelCell& c) {
  return debug_form(std::tuple<std::int32_t, std::int32_t, std::int32_t>{c.x, c.y, c.z});
}

}  // namespace korvan::app
