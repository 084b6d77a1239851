/*
 * Answers the bot's questions about places by scanning the lists in GameState, without changing
 * them. Building sites are put to the core's own validate_placement, while standing points are
 * scored here from a fan of positions around a deposit. The lookups return pointers into the
 * caller's lists, valid only while those lists are not altered. The text functions check a raw
 * code's range before casting it to the core's enum.
 */
#include "bot/sites.h"

#include <cmath>
#include <limits>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "gameplay/refusal_texts.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

constexpr float kGridReach = 17.5f;  // a machine's site must have a generator this close

// The refusals the bot's log names: the player's own texts, up to the last one the bot knows of.
constexpr u8 kLoggedPlacementErrors = 12;  // UnknownBuilding .. BlockedByVehicle
constexpr u8 kLoggedConveyorErrors = 11;   // CannotAffordBelt .. VehicleHere
constexpr u8 kLoggedBlockEditErrors = 10;  // OutOfWorld .. BelowFloor

// How far a standing point keeps from each kind of building, in BuildingType order.
constexpr std::array<float, kBuildingTypeCount> kBuildingClearance = {2.05f, 2.15f, 1.8f, 1.5f, 1.5f, 1.7f, 2.1f};

// Distances from the deposit and, below, angles in radians on both sides of the line to the
// origin. Together they give 55 positions; their order matters only between equal scores, where
// the earlier one stays.
constexpr std::array<float, 5> kApproachRadii = {2.35f, 2.1f, 2.6f, 1.9f, 2.9f};
constexpr std::array<float, 11> kApproachOffsets = {0.0f,   0.3f,  -0.3f,  0.6f, -0.6f, 0.95f,
                                                    -0.95f, 1.35f, -1.35f, 1.8f, -1.8f};
constexpr float kApproachRadius = 2.35f;
constexpr float kMaxFromOrigin = 38.6f;
constexpr float kDryGround = 0.9f;
constexpr float kMaxFromNode = 3.1f;

bool generator_near(const GameState& s, float x, float z) {
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::generator && std::hypot(b.x - x, b.z - z) <= kGridReach) return true;
  return false;
}

// Exhausted deposits do not block. The deposit being approached counts as well: with a radius of 2
// it needs 0.88 * 2 + 0.6 = 2.36 m, which rules out the approach radii 2.35, 2.1 and 1.9.
bool clear_of_everything(const GameState& s, float px, float pz) {
  for (const ResourceNodeState& n : s.nodes)
    if (n.remaining != 0 && std::hypot(px - n.x, pz - n.z) < 0.88f * n.radius + 0.42f + 0.18f) return false;
  for (const BuildingState& b : s.buildings)
    if (std::hypot(px - b.x, pz - b.z) < kBuildingClearance[idx(b.kind)]) return false;
  return true;
}

}  // namespace

std::optional<GroundPoint> choose_build_site(const GameState& s, BuildingType kind,
                                             const std::array<GroundPoint, 4>& candidates) {
  std::optional<GroundPoint> fallback;
  for (const GroundPoint& p : candidates) {
    // Generators are exempt, since otherwise the first one could never be placed.
    if (kind != BuildingType::generator && !generator_near(s, p.first, p.second)) continue;
    const std::optional<PlacementError> refusal = validate_placement(s, kind, p.first, p.second);
    if (!refusal) return p;
    // These two refusals can pass without choosing another place, so the site is remembered while
    // the search goes on. A candidate refused for another reason is never returned.
    if (*refusal == PlacementError::InsufficientResources || *refusal == PlacementError::BlockedByPlayer) fallback = p;
  }
  return fallback;
}

GroundPoint approach_point(const GameState& s, const ResourceNodeState& node) {
  float ux = -node.x, uz = -node.z;
  const float len = std::hypot(ux, uz);
  if (len > 0) {
    ux /= len;
    uz /= len;
  } else {
    // A deposit exactly at the origin has no inward direction. Zeros avoid a division by zero,
    // make the base angle 0, so that the fan opens around +x, and turn the plain point at the end
    // into the deposit's own position.
    ux = uz = 0;
  }
  const float base = std::atan2(uz, ux);
  std::optional<GroundPoint> best;
  float best_score = std::numeric_limits<float>::infinity();
  for (const float r : kApproachRadii) {
    for (const float o : kApproachOffsets) {
      const float px = node.x + r * std::cos(base + o);
      const float pz = node.z + r * std::sin(base + o);
      const float h = std::hypot(px, pz);
      if (h > kMaxFromOrigin) continue;
      if (ground_height(s, px, pz) < kDryGround) continue;
      if (!clear_of_everything(s, px, pz)) continue;
      const float g = std::hypot(px - node.x, pz - node.z);
      if (g > kMaxFromNode) continue;
      // Lower is better. The distance h from the origin outweighs the two radius terms: for a
      // deposit at (10, 0) on open ground, radius 2.35 scores about 8.00 and radius 2.9 about
      // 7.87, so the farther point wins.
      const float score = 0.5f * std::fabs(o) + h + 0.15f * g + 0.6f * std::fabs(r - kApproachRadius);
      if (score < best_score) {
        best_score = score;
        best = GroundPoint{px, pz};
      }
    }
  }
  if (best) return *best;
  return {node.x + kApproachRadius * ux, node.z + kApproachRadius * uz};
}

const ResourceNodeState* find_node_by_id(const std::vector<ResourceNodeState>& nodes, std::string_view id) {
  for (const ResourceNodeState& n : nodes)
    if (n.id == id) return &n;
  return nullptr;
}

// An exhausted entry does not end the search, so a later entry with the same id could still match.
const ResourceNodeState* find_node_with_ore(const std::vector<ResourceNodeState>& nodes, std::string_view id) {
  for (const ResourceNodeState& n : nodes)
    if (n.id == id && n.remaining != 0) return &n;
  return nullptr;
}

std::optional<std::string_view> placement_error_text(u8 code) {
  // The korvan:: prefix reaches the core's function instead of this one, which has the same name.
  if (code < kLoggedPlacementErrors) return korvan::placement_error_text(static_cast<PlacementError>(code));
  return std::nullopt;
}

std::optional<std::string_view> conveyor_error_text(u8 code) {
  if (code < kLoggedConveyorErrors) return korvan::conveyor_error_text(static_cast<ConveyorError>(code));
  return std::nullopt;
}

std::optional<std::string_view> block_edit_refusal_text(u8 code) {
  if (code < kLoggedBlockEditErrors) return block_edit_error_text(static_cast<BlockEditError>(code));
  return std::nullopt;
}

std::string_view block_display_name(BlockKind block) {
  switch (block) {
    case BlockKind::air: return "Воздух";
    case BlockKind::grass: return "Трава";
    case BlockKind::dirt: return "Блок грунта";
    case BlockKind::stone: return "Каменный блок";
  }
  // Reached only by a value outside the enumerators above; the switch has no default.
  return "—";
}

const BuildingState* first_building(const GameState& s, BuildingType kind) {
  for (const BuildingState& b : s.buildings)
    if (b.kind == kind) return &b;
  return nullptr;
}

}  // namespace korvan::app
