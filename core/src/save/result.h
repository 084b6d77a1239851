// What the save operations hand back: a value or one message for the player.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korvan {

// Empty on success, else the one sentence that explains the failure.
using MaybeMessage = std::optional<std::string>;

template <class T>
class SaveResult {
 public:
  SaveResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  static SaveResult failure(std::string message) { return SaveResult(std::in_place_index<1>, std::move(message)); }

  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const std::string& error() const { return std::get<1>(v_); }

 private:
  template <std::size_t I, class A>
  SaveResult(std::in_place_index_t<I> i, A&& a) : v_(i, std::forward<A>(a)) {}
  std::variant<T, std::string> v_;
};

}  // namespace korvan
