// A new world from its seed: the start state and the deposits.
#pragma once

#include <vector>

#include "engine/model/state.h"

namespace korvan {

GameState new_game(u32 seed);
// seeded_nodes(seed) followed by wild_nodes(seed).
std::vector<ResourceNodeState> initial_nodes(u32 seed);
// The six start deposits, then the seeded deposits by ore kind.
std::vector<ResourceNodeState> seeded_nodes(u32 seed);
// Up to four far deposits.
std::vector<ResourceNodeState> wild_nodes(u32 seed);

}  // namespace korvan
