// The kinds the research panel puts on the nodes its per-frame update rewrites: texts (SciText),
// backgrounds (SciColor), bar widths (SciBar) and what is shown at all (SciVis). A kind that belongs
// to one technology row carries the technology's index 0..6 in TechId order; a building tile's kinds
// carry the building. Plain values; none refers to another entity.
#pragma once

#include <cstddef>

#include "engine/model/ids.h"

namespace korvan::app {

enum class SciTextKind : u8 {
  Era,
  ActiveTech,
  ActiveProgress,
  ResearchHint,
  LabsSummary,
  M4Steps12,
  M4Steps34,
  M4Complete,
  TreeSummary,
  TechName,         // technology
  TechDescription,  // technology
  TechState,        // technology
  TechMarker,       // technology
  TechDetails,
  BuildingCost,    // building
  BuildingStatus,  // building
  BuildingName,    // building
  FinalStats,
};
inline constexpr std::size_t kSciTextKindCount = 18;

// The payload fields are those the kind uses, zero otherwise.
struct SciText {
  SciTextKind kind{};
  u8 tech = 0;
  BuildingType building{};
  friend bool operator==(const SciText&, const SciText&) = default;
};

enum class SciColorKind : u8 {
  ResearchFill,
  GoalFill,
  TechRow,        // technology
  TechStripe,     // technology
  TechMarkerBox,  // technology
  BuildingTile,   // building
  TechFill,       // technology
};
inline constexpr std::size_t kSciColorKindCount = 7;

struct SciColor {
  SciColorKind kind{};
  u8 tech = 0;
  BuildingType building{};
  friend bool operator==(const SciColor&, const SciColor&) = default;
};

enum class SciBarKind : u8 { ResearchBar, GoalBar, TechBar /* technology */ };
inline constexpr std::size_t kSciBarKindCount = 3;

struct SciBar {
  SciBarKind kind{};
  u8 tech = 0;
  friend bool operator==(const SciBar&, const SciBar&) = default;
};

enum class SciVisKind : u8 { TreeOverlay, FinalOverlay, GoalDoneLine, TechTrack /* technology */ };
inline constexpr std::size_t kSciVisKindCount = 4;

struct SciVis {
  SciVisKind kind{};
  u8 tech = 0;
  friend bool operator==(const SciVis&, const SciVis&) = default;
};

inline SciText sci_text(SciTextKind kind) { return {kind, 0, {}}; }
inline SciText tech_text(SciTextKind kind, u8 tech) { return {kind, tech, {}}; }
inline SciText building_text(SciTextKind kind, BuildingType b) { return {kind, 0, b}; }
inline SciColor sci_color(SciColorKind kind) { return {kind, 0, {}}; }
inline SciColor tech_color(SciColorKind kind, u8 tech) { return {kind, tech, {}}; }
inline SciColor building_color(SciColorKind kind, BuildingType b) { return {kind, 0, b}; }

}  // namespace korvan::app
