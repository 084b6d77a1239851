// What the research panel shows, worked out from the game once per frame before any node is visited:
// the era, the lab and technology counts, the satellite goal and its four steps, and each technology's
// standing. The panel's rules (research_rules.h) read only this.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/model/ids.h"
#include "engine/model/state.h"
#include "gameplay/gameplay_resources.h"
#include "shared/resources.h"

namespace korvan::app {

// The eras of the technology tree, one per tier; their names are only ever shown in capitals.
inline constexpr std::size_t kEraCount = 4;
inline constexpr std::array<std::string_view, kEraCount> kEraNumerals = {"I", "II", "III", "IV"};
inline constexpr std::array<std::string_view, kEraCount> kEraNames = {"МАСТЕРСКИЕ", "АВТОМАТИЗАЦИЯ", "ЭЛЕКТРОНИКА",
                                                                      "КОСМОНАВТИКА"};

struct TechStanding {
  bool completed = false;
  bool current = false;
  float points = 0;             // gathered so far
  float fraction = 0;           // points over cost, 0..1
  std::vector<TechId> missing;  // prerequisites not yet completed, in table order
};

struct ResearchView {
  const GameState* state = nullptr;
  std::optional<TechId> current;
  float percent = 0;  // of the current technology, 0 without one
  float rate = 0;     // points per second
  std::size_t era = 0;
  u32 labs = 0;
  u32 connected_labs = 0;
  u32 done = 0;
  float goal_progress = 0;
  bool goal_completed = false;
  std::size_t cursor = 0;  // 0..6
  // Research the final technology, build a cosmodrome, start a launch, a satellite in orbit.
  std::array<bool, 4> steps{};
  std::array<TechStanding, kTechCount> techs;
  // The building kind of the tool in hand, when it is the building tool.
  std::optional<BuildingType> building_in_hand;
  bool tree_open = false;
  bool final_visible = false;
};

// The highest tier among the completed technologies; 0 when none is, and never past the last era.
std::size_t era_of(const ResearchState& research);

ResearchView research_view(const GameState& state, const Selection& selection, const ResearchUi& ui,
                           const M4Overlay& m4);

}  // namespace korvan::app
