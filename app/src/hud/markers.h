// The kinds the HUD trees put on their nodes, so that the per-frame updates find what they rewrite
// by kind, never by name or by place in the tree. Plain values; none refers to another entity. The
// stage overlay's ContinueButton lives in shared/visual_components.h, as the shell reads it too.
#pragma once

#include <cstddef>

#include "engine/model/ids.h"
#include "gameplay/gameplay_resources.h"

namespace korvan::app {

// The HUD root; its entity is also named "HudRoot".
struct HudRoot {};

enum class HudTextKind : u8 {
  ObjectiveTitle,            // objective index
  ObjectiveHint,             // objective index
  ObjectiveRequirementLine,  // objective index, requirement index
  ObjectiveNote,             // objective index
  ObjectiveCount,
  GridState,
  GridOutput,
  GridLoad,
  GridBuffer,
  GridFuel,
  GridConsumers,
  GridLabs,
  AutoDrills,
  AutoMachines,
  AutoConveyors,
  AutoStorage,
  StorageContents,
  ObjectName,
  ObjectState,
  ObjectProgress,
  ObjectInfo,  // info row 0..4
  ObjectHint,
  BackpackCount,  // resource
  BackpackTotal,
  PromptKey,
  PromptAction,
  PromptDetail,
  BuildHint,
  AimHint,
  OverlayStats,
  SaveState,
  DayClock,
  DayForecast,
  RoverCraftHint,
  RoverSpeed,
  RoverCharge,
  RoverCargo,
  RoverHelp,
  FpsClock,
};
inline constexpr std::size_t kHudTextKindCount = 39;

// A text the HUD rewrites; the payload fields are those its kind uses, zero otherwise.
struct HudText {
  HudTextKind kind{};
  ResourceId resource{};  // BackpackCount
  u32 index = 0;          // the objective (kinds 0 to 3) or the info row (ObjectInfo)
  u32 requirement = 0;    // ObjectiveRequirementLine
  friend bool operator==(const HudText&, const HudText&) = default;
};

inline HudText hud_text(HudTextKind kind, u32 index = 0) { return {kind, {}, index, 0}; }
inline HudText requirement_text(u32 objective, u32 requirement) {
  return {HudTextKind::ObjectiveRequirementLine, {}, objective, requirement};
}
inline HudText backpack_count_text(ResourceId r) { return {HudTextKind::BackpackCount, r, 0, 0}; }

enum class HudStyleKind : u8 {
  PromptRoot,
  PromptKeyBadge,
  HoldTrack,
  HoldFill,
  OverlayPanel,
  ObjectiveFill,  // objective index
  BufferFill,
  ObjectProgressBlock,
  ObjectProgressFill,
  ObjectInfoBlock,  // info row 0..4
  ObjectPanel,
  BuildBar,
  HintBar,
  DrivePanel,
  RoverCraftPanel,
  SpeedFill,
  ChargeFill,
  CargoFill,
};
inline constexpr std::size_t kHudStyleKindCount = 18;

// A layout node whose display, width or colours the HUD sets.
struct HudStyle {
  HudStyleKind kind{};
  u32 index = 0;  // ObjectiveFill, ObjectInfoBlock
  friend bool operator==(const HudStyle&, const HudStyle&) = default;
};

inline HudStyle hud_style(HudStyleKind kind, u32 index = 0) { return {kind, index}; }

// An objective's row and its square marker, by objective index.
struct ObjRow {
  u32 index = 0;
};
struct ObjMarker {
  u32 index = 0;
};

// The cards of the build bar and their price texts.
struct BuildCard {
  BuildingType kind{};
};
struct BuildCardPrice {
  BuildingType kind{};
};
struct BlockCard {
  BlockKind kind{};
};
struct BlockCardPrice {
  BlockKind kind{};
};
struct ConveyorCard {};
struct ConveyorCardPrice {};

// The crosshair: its ring, and the centre dot with the four ticks.
struct CrosshairRing {};
struct CrosshairFill {};
// The box of the hint under the crosshair.
struct AimHintRoot {};

// The column the toasts are added to, a toast, and its text.
struct ToastContainer {};
inline constexpr float kToastLife = 3.4f;
struct ToastItem {
  float remaining = kToastLife;  // seconds
  float life = kToastLife;       // seconds
  ToastKind kind = ToastKind::Info;
};
struct ToastText {};

// The stage-complete overlay's root (with HudStyle OverlayPanel).
struct OverlayRoot {};

}  // namespace korvan::app
