// What the save operations hand back: a value or one message for the player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korvan {

// Empty on success, else the one sentence that explains the failure.
using MaybeMessage = std::optional<std::string>;

// What kind of failure it is, where a caller must tell them apart: a save written by a newer
// version of the game is no damaged save, although neither can be loaded.
enum class Fault : std::uint8_t { refused, newer_version };

template <class T>
class SaveResult {
 public:
  SaveResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  static SaveResult failure(std::string message, Fault fault = Fault::refused) {
    return SaveResult(std::in_place_index<1>, Failure{std::move(message), fault});
  }

  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const std::string& error() const { return std::get<1>(v_).message; }
  Fault fault() const { return std::get<1>(v_).fault; }

 private:
  struct Failure {
    std::string message;
    Fault fault;
  };
  template <std::size_t I, class A>
  SaveResult(std::in_place_index_t<I> i, A&& a) : v_(i, std::forward<A>(a)) {}
  std::variant<T, Failure> v_;
};

}  // namespace korvan
