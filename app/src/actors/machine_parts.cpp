/*
 * Computes the poses of moving building parts from the building's state, the clock and the launch
 * effect, without touching entities. The functions keep no state, so an angle follows from the
 * time passed in. VeinLookup is the exception: it caches the vein assignment of one state, and its
 * vein_of finds the vein that miner_beam aims at.
 */
#include "actors/machine_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/building_status.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kDrillHead{0, 1.02f, 0.24f};  // where the beam starts, in the miner's frame
constexpr float kBeamWidth = 0.035f;
constexpr float kRocketRest = 0.24f;
constexpr float kRocketClimb = 7.5f;
constexpr float kClimbSeconds = 2.4f;

// The shortest turn carrying +Y onto the unit vector u; straight down turns half round +X.
glm::quat turn_up_onto(glm::vec3 u) {
  if (u.y < -0.999999f) return glm::quat(0, 1, 0, 0);
  // Built from w = 1 + dot(+Y, u) and the cross product of +Y and u, then normalized. Straight
  // down makes all four terms zero, which cannot be normalized, hence the branch above.
  return glm::normalize(glm::quat(1.0f + u.y, u.z, 0.0f, -u.x));
}

}  // namespace

std::optional<glm::quat> miner_head_turn(const BuildingState& b, float t) {
  if (!(b.connected && b.power_fraction > 0.01f && b.progress > 0.0f)) return std::nullopt;
  // Full power turns at 5.5 rad/s, half power at about 3.71. The position terms put miners at
  // different places out of step.
  const float theta = t * 5.5f * (0.35f + 0.65f * std::min(b.power_fraction, 1.0f)) + 1.7f * b.x + 2.3f * b.z;
  return glm::angleAxis(theta, kUp);
}

glm::vec3 press_ram_place(const BuildingState& b) {
  if (!assembler_working(b)) return {0, 1.3f, 0.2f};
  // Progress 0.25 gives stroke 0, the ram up at 1.3; progress 0.75 gives stroke 1, down at 1.04.
  const float stroke = 0.5f + 0.5f * std::sin(-2.0f * std::numbers::pi_v<float> * b.progress);
  return {0, 1.3f - 0.26f * stroke, 0.2f};
}

glm::quat assembler_gear_turn(const BuildingState& b, float t) {
  const float theta = assembler_working(b) ? 2.6f * t * (0.4f + 0.6f * std::min(b.power_fraction, 1.0f)) : 0.35f;
  return glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(1, 0, 0)) * glm::angleAxis(theta, kUp);
}

float lab_core_scale(const BuildingState& b, bool research_current, float t) {
  const bool full = b.connected && b.power_fraction > 0.999f && research_current;
  return full ? 0.78f * (1.0f + 0.05f * std::sin(b.x + 3.0f * t)) : 0.78f;
}

glm::quat lab_dish_turn(const BuildingState& b, bool research_current, float t) {
  const float w =
      lab_researching(b, research_current) ? 1.2f * (0.35f + 0.65f * std::min(b.power_fraction, 1.0f)) : 0.0f;
  // Without research w is 0, so the dish rests at a heading set by its x, still tilted.
  const float theta = w * t + 1.3f * b.x;
  return glm::angleAxis(theta, kUp) * glm::angleAxis(0.35f, glm::vec3(1, 0, 0));
}

const ResourceNodeState* VeinLookup::vein_of(const BuildingState& miner) {
  if (miner.kind != BuildingType::auto_miner) return nullptr;
  if (!veins_) veins_ = assign_miner_veins(*state_);
  // The index comes from the address, so the argument must be a reference into the state's list,
  // not a copy.
  const auto i = static_cast<std::size_t>(&miner - state_->buildings.data());
  const VeinIndex v = i < veins_->size() ? (*veins_)[i] : std::nullopt;
  return v ? &state_->nodes[*v] : nullptr;
}

BeamPose miner_beam(const GameState& state, const BuildingState& b, const ResourceNodeState* vein) {
  if (!vein) return {};
  BeamPose pose;
  pose.shown = b.connected && b.power_fraction > 0.02f && inventory_total(b.output) <= 7 && b.progress > 0.0f;
  // The vein's top, seen from the model's root (which stands 0.07 m below the ground).
  const glm::vec3 d{vein->x - b.x,
                    (ground_height(state, vein->x, vein->z) + 0.95f) - (ground_height(state, b.x, b.z) - 0.07f),
                    vein->z - b.z};
  // Undoing the building's yaw brings the world offset into the model's frame, where kDrillHead is
  // given.
  const glm::vec3 l = glm::angleAxis(-b.yaw, kUp) * d;
  const glm::vec3 r = l - kDrillHead;
  const float length = glm::length(r);
  const glm::vec3 u = length > 0.0f ? r / length : kUp;
  // Centred midway between drill head and vein and stretched along Y; the 0.01 minimum keeps the
  // scale from reaching zero.
  pose.transform =
      ecs::Transform{(kDrillHead + l) * 0.5f, turn_up_onto(u), {kBeamWidth, std::max(length, 0.01f), kBeamWidth}};
  return pose;
}

RocketPose rocket_pose(const BuildingState& b, const LaunchFx& launch) {
  const bool launched = b.launch_started && b.progress >= 1.0f;
  if (!(launch.building && *launch.building == b.id)) return {!launched, kRocketRest};
  const float tau = launch.timer;
  // After the climb, or with another building's launch, only launched decides: a rocket that has
  // flown stays hidden.
  if (tau >= kClimbSeconds) return {!launched, kRocketRest};
  const float s = clamp01(tau / kClimbSeconds);
  const float rest = 1.0f - s;
  return {true, kRocketRest + kRocketClimb * (1.0f - rest * rest * rest)};
}

}  // namespace korvan::app
