// Markers on the parts of a building model that change while the game runs. Each carries its own copy
// of the owning building's id, so the animation pairs a part with its game building by id, without
// walking the entity hierarchy. The model builder writes them once; nothing changes them afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/ids.h"

namespace korvan::app {

// Which moving part a MachinePart is. The codes are fixed: 4 to 9 are not used.
enum class MachinePartKind : u8 {
  MinerHead = 0,      // the auto-miner's drill-head pivot
  PressRam = 1,       // the assembler's press ram
  AssemblerGear = 2,  // the assembler's gear
  MinerBeam = 3,      // the auto-miner's beam to its vein
  LabCore = 10,       // the lab's central sphere
  LabDish = 11,       // the lab's tilted ring
  RocketRoot = 12,    // the cosmodrome's rocket pivot
};

struct MachinePart {
  std::string building;
  MachinePartKind kind = MachinePartKind::MinerHead;
};

// Auto-miner slots are numbered from this, so that the display can tell them from assembler slots.
inline constexpr std::uint64_t kMinerSlotBase = 100;

// An item display of an assembler (0 to 3 per side) or an auto-miner (100 to 103).
struct MachineSlot {
  std::string building;
  std::uint64_t index = 0;
  bool output = false;  // shows the output inventory rather than the input; auto-miners always show output
};

// An ingot display of a smelter, 0 to 7.
struct IngotSlot {
  std::string building;
  std::uint64_t index = 0;
};

// An item display of a storage, 0 to 7.
struct StorageSlot {
  std::string building;
  std::uint64_t index = 0;
};

// The status point light that ends every model.
struct BuildingLight {
  std::string building;
  u8 kind = 0;  // the BuildingType code: picks the light's intensity rule
};

}  // namespace korvan::app
