// The few resources that the modules below gameplay read too (the world, the actors, the factory and the
// voxels): the game itself, the tool in hand, the building ghost's verdict, the reset generation and the
// launch's effect. Start-up inserts all of them except Game; none is ever removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/model/ids.h"
#include "engine/model/state.h"

namespace korvan::app {

// The whole simulation for the run; inserted by the first start-up step.
struct Game {
  GameState state;
};

enum class ToolKind : u8 { Building = 0, Block = 1, Conveyor = 2 };
inline constexpr u8 kNoTool = 255;

struct Selection {
  u8 tool = kNoTool;  // a ToolKind code or kNoTool
  u8 kind = 0;        // building kind with the building tool, block kind with the block tool
  Dir conveyor_dir = Dir::north;
  friend bool operator==(const Selection&, const Selection&) = default;
};

struct GhostInfo {
  float x = 0, z = 0, yaw = 0;
  u32 seed = 0;
  u8 reason = kAllowed;  // placement refusal code; 255 when allowed
  u8 kind = 255;         // 255 when no building tool is in hand
  bool valid = false;
  friend bool operator==(const GhostInfo&, const GhostInfo&) = default;
};

// Raised by every successful load; systems that mirror the state rebuild when it differs from theirs.
struct WorldReset {
  u32 generation = 0;
};

struct LaunchFx {
  std::optional<std::string> building;
  float timer = 0;
  friend bool operator==(const LaunchFx&, const LaunchFx&) = default;
};

}  // namespace korvan::app
