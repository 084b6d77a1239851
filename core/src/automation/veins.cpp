/*
 * Works out which deposit each auto-miner draws from by replaying all claims in building order
 * from the current state. Each claimed vein is flagged in a scratch vector before the next miner
 * chooses, so two miners never share one. Queries start from fresh flags, so an emptied deposit
 * drops out at the next call.
 */
#include "automation/veins.h"

#include <cmath>

#include "content/content.h"

namespace korvan {
namespace {

// The slack of 1e-9 keeps a deposit at exactly 7 m within reach despite rounding.
constexpr double kVeinReach = static_cast<double>(auto_miner_def::kVeinReach) + 1e-9;
constexpr double kTie = 1e-12;

// Claims every existing auto-miner's vein, marking it in `taken`.
std::vector<VeinIndex> claim_veins(const GameState& s, std::vector<bool>& taken) {
  std::vector<VeinIndex> veins(s.buildings.size());
  for (std::size_t i = 0; i < s.buildings.size(); ++i) {
    const BuildingState& b = s.buildings[i];
    if (b.kind != BuildingType::auto_miner) continue;
    VeinIndex v = nearest_free_vein(s.nodes, taken, b.x, b.z);
    if (v) {
      taken[*v] = true;
      veins[i] = v;
    }
  }
  return veins;
}

}  // namespace

VeinIndex nearest_free_vein(std::span<const ResourceNodeState> nodes, const std::vector<bool>& taken, float x,
                            float z) {
  VeinIndex best;
  double best_distance = 0.0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ResourceNodeState& n = nodes[i];
    if ((i < taken.size() && taken[i]) || n.remaining == 0 || is_wild(n)) continue;
    const double d = std::hypot(static_cast<double>(n.x) - static_cast<double>(x),
                                static_cast<double>(n.z) - static_cast<double>(z));
    // The negated test also rejects a NaN distance.
    if (!(d <= kVeinReach)) continue;
    // Distances within 1e-12 count as equal, so the id, not the list order, decides between them.
    if (!best || d < best_distance - kTie || (std::fabs(d - best_distance) <= kTie && n.id < nodes[*best].id)) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

std::vector<VeinIndex> assign_miner_veins(const GameState& s) {
  std::vector<bool> taken(s.nodes.size(), false);
  return claim_veins(s, taken);
}

VeinIndex free_vein_near(const GameState& s, float x, float z) {
  std::vector<bool> taken(s.nodes.size(), false);
  claim_veins(s, taken);
  return nearest_free_vein(s.nodes, taken, x, z);
}

const ResourceNodeState* assigned_vein(const GameState& s, std::string_view miner_id) {
  for (std::size_t i = 0; i < s.buildings.size(); ++i) {
    const BuildingState& b = s.buildings[i];
    if (b.id != miner_id || b.kind != BuildingType::auto_miner) continue;
    // Entry i belongs to building i. The returned pointer leads into s.nodes and holds only while
    // that list is unchanged.
    const VeinIndex v = assign_miner_veins(s)[i];
    return v ? &s.nodes[*v] : nullptr;
  }
  return nullptr;
}

}  // namespace korvan
