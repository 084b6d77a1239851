// The F key: what it acts on, and what it does there.
#pragma once

#include <optional>
#include <string>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

enum class InteractTargetKind : u8 { Node = 0, Facility = 1, Vehicle = 2 };

// The nearest thing F would act on.
struct InteractTarget {
  InteractTargetKind kind = InteractTargetKind::Node;
  BuildingType building_kind = BuildingType::generator;  // only for Facility
  float distance = 0;                                    // x-z metres from the player, or from the rover while driving
  std::string id;
  friend bool operator==(const InteractTarget&, const InteractTarget&) = default;
};

// Normal is F; Half is Shift+F (half a storage, or loading the rover).
enum class InteractMode : u8 { Normal = 0, Half = 1 };

namespace interact {
inline constexpr double kNodeReach = 3.25;
inline constexpr float kBuildingReach = 3.45f;
inline constexpr double kVehicleReach = 3.0 + 1e-9;
inline constexpr float kDrillReach = 3.6f;
inline constexpr float kCooldown = 0.36f;
inline constexpr u32 kHoldCapacity = 60;
}  // namespace interact

// "Node", "Facility" or "Vehicle".
std::string_view target_kind_name(InteractTargetKind kind);

std::optional<InteractTarget> find_interact_target(const GameState& s);

// Acts on the current target; an empty list means nothing happened and nothing changed.
Events perform_interaction(GameState& s, InteractMode mode);

// What one press would move from the backpack into the assembler at this index.
Inventory assembler_load_plan(const GameState& s, std::size_t building_index);

}  // namespace korvan
