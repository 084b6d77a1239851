// The research self-play scenario, from the core's research demo: opens the technology tree, researches
// «Телеметрия» and «Космонавтика» through the core's own start, pause and tick, pauses and resumes,
// saves and reloads halfway, places the cosmodrome, launches «Заря-1» with one frame of F, dismisses the
// final overlay, saves and reloads after the launch, takes six screenshots, records its checks and writes
// "bot-research-report.txt".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_frame.h"
#include "engine/status_texts.h"

namespace korvan::app {

// Stages 120 to 138 in order, then 99, each named for what it does.
inline constexpr std::uint32_t kResearchFirstStage = 120;  // the demo checked
inline constexpr std::uint32_t kResearchOpenTree = 121;
inline constexpr std::uint32_t kResearchStartTelemetry = 122;
inline constexpr std::uint32_t kResearchTelemetryRate = 123;
inline constexpr std::uint32_t kResearchTelemetryDone = 124;
inline constexpr std::uint32_t kResearchStartCosmonautics = 125;
inline constexpr std::uint32_t kResearchCosmonauticsRate = 126;
inline constexpr std::uint32_t kResearchPauseAndResume = 127;
inline constexpr std::uint32_t kResearchMidwaySave = 128;  // and the completion of «Космонавтика»
inline constexpr std::uint32_t kResearchPlaceCosmodrome = 129;
inline constexpr std::uint32_t kResearchFindViewPoint = 130;
inline constexpr std::uint32_t kResearchLaunch = 131;
inline constexpr std::uint32_t kResearchLaunchComplete = 132;
inline constexpr std::uint32_t kResearchFlightShots = 133;
inline constexpr std::uint32_t kResearchDismissOverlay = 134;
inline constexpr std::uint32_t kResearchSaveAfterLaunch = 135;
inline constexpr std::uint32_t kResearchAfterReload = 136;
inline constexpr std::uint32_t kResearchOrbitChecks = 137;
inline constexpr std::uint32_t kResearchFinal = 138;    // the verdict, the report, the exit
inline constexpr float kResearchOverallLimit = 150.0f;  // bot seconds
inline constexpr std::size_t kResearchMinChecks = 18;

inline constexpr std::array<GroundPoint, 4> COSMODROME_SPOTS = {
    {{2.5f, -1.5f}, {5.5f, -1.5f}, {8.5f, -1.5f}, {6.5f, -1.5f}}};
// Where the player looks for the launch prompt, as offsets from the placed cosmodrome.
inline constexpr std::array<GroundPoint, 4> kCosmodromeViews = {
    {{0.0f, 1.8f}, {1.6f, 1.2f}, {-1.6f, 1.2f}, {0.0f, -1.8f}}};

inline const std::vector<std::string_view> RESEARCH_SHOTS = {
    "15-research-tree.png",   "16-research-progress.png", "17-research-cosmodrome.png",
    "18-research-launch.png", "19-research-complete.png", "20-research-save-load.png",
};

// One frame: the power watch, the smelting stamps, the stage, the overall limit, the frame input and
// the stage timer.
void research_scenario_frame(BotFrame& f);

// Logs "[OK] name" / "[FAIL] name" and keeps the check.
void record_research_check(BotState& bot, std::string name, bool ok);
void record_overlay_check(BotState& bot);

bool cosmodrome_with_id(const std::vector<BuildingState>& buildings, std::string_view id);
// F is offered and would launch.
bool prompt_offers_launch(const InteractionPrompt& prompt);
// The satellite is up and F does nothing more.
bool prompt_shows_orbit(const InteractionPrompt& prompt);
bool state_matches(const GameState& a, GameState b);

}  // namespace korvan::app
