// Auto-miner veins: which deposit each auto-miner draws from. Claims are derived from the
// node and building lists on every call and never stored.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/model/state.h"

namespace korvan {

using VeinIndex = std::optional<std::size_t>;

// The nearest deposit within the vein reach that is not taken, has ore left and is not a far
// ("wild-") deposit; among equal distances the smaller id wins. A node without a taken flag
// counts as untaken.
VeinIndex nearest_free_vein(std::span<const ResourceNodeState> nodes, const std::vector<bool>& taken, float x, float z);

// One entry per building, in building order: the vein of each auto-miner (earlier miners win).
std::vector<VeinIndex> assign_miner_veins(const GameState& s);

// The vein a new auto-miner at (x, z) would get beside the existing ones.
VeinIndex free_vein_near(const GameState& s, float x, float z);

// The deposit the auto-miner with this id draws from; null when none.
const ResourceNodeState* assigned_vein(const GameState& s, std::string_view miner_id);

}  // namespace korvan
