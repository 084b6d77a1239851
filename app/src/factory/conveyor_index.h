// The state's conveyors by id, for the systems that match their entities to tiles every frame. The keys
// view the state's own ids: rebuild it each frame before use, while the state does not change.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/model/state.h"
#include "factory/conveyor_models.h"

namespace korvan::app {

class ConveyorIndex {
 public:
  void rebuild(const std::vector<ConveyorState>& conveyors) {
    by_id_.clear();
    for (std::size_t i = 0; i < conveyors.size(); ++i) by_id_.emplace(conveyors[i].id, i);  // the first wins
  }
  // The list position of the conveyor with that id.
  std::optional<std::size_t> find(std::string_view id) const {
    const auto it = by_id_.find(id);
    if (it == by_id_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::unordered_map<std::string_view, std::size_t> by_id_;
};

// The conveyor a segment was built for: the same id, tile and direction. The index finds the id at once;
// only a segment whose tile no longer matches looks further.
inline std::optional<std::size_t> segment_conveyor(const ConveyorVisual& v, const std::vector<ConveyorState>& conveyors,
                                                   const ConveyorIndex& index) {
  const auto same_tile = [&](const ConveyorState& c) { return v.tx == c.tx && v.tz == c.tz && v.dir == c.dir; };
  const auto first = index.find(v.id);
  if (!first) return std::nullopt;
  if (same_tile(conveyors[*first])) return first;
  for (std::size_t i = *first + 1; i < conveyors.size(); ++i)
    if (conveyors[i].id == v.id && same_tile(conveyors[i])) return i;
  return std::nullopt;
}

}  // namespace korvan::app
