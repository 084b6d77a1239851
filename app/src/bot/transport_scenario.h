// The transport self-play scenario, from the core's transport demo: the rover «Странник» built (B),
// loaded (Shift+F), boarded (V), driven to the far deposit "wild-iron-1", drilling there by day and by
// night with its headlights (H), driven back, left, saved and reloaded, unloaded (F) and recharging at
// the base. Five screenshots, its checks, "bot-transport-report.txt".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_frame.h"
#include "engine/status_texts.h"

namespace korvan::app {

// Stages 200 to 217 (215 unused), then 99, each named for what it does.
inline constexpr std::uint32_t kTransportFirstStage = 200;  // the demo checked
inline constexpr std::uint32_t kTransportBuildRover = 201;
inline constexpr std::uint32_t kTransportLookAtRover = 202;
inline constexpr std::uint32_t kTransportLoadCargo = 203;
inline constexpr std::uint32_t kTransportShowCargo = 204;
inline constexpr std::uint32_t kTransportBoard = 205;
inline constexpr std::uint32_t kTransportDriveOut = 206;
inline constexpr std::uint32_t kTransportDayDrill = 207;
inline constexpr std::uint32_t kTransportWaitForNight = 208;
inline constexpr std::uint32_t kTransportHeadlights = 209;
inline constexpr std::uint32_t kTransportNightDrill = 210;
inline constexpr std::uint32_t kTransportDriveBack = 211;
inline constexpr std::uint32_t kTransportLeaveRover = 212;
inline constexpr std::uint32_t kTransportAfterExit = 213;
inline constexpr std::uint32_t kTransportSaveAndReload = 214;
inline constexpr std::uint32_t kTransportUnload = 216;
inline constexpr std::uint32_t kTransportFinal = 217;   // the charging and final checks, the verdict, the report
inline constexpr std::size_t kTransportMinChecks = 13;  // more than 12 checks recorded
inline constexpr float kTransportFinalLimit = 30.0f;    // seconds in the final stage before the run gives up

inline constexpr GroundPoint kBaseParking = {2.0f, 2.5f};
inline constexpr float kBaseRadius = 2.2f, kDepositRadius = 3.2f;
inline constexpr std::string_view kFarDeposit = "wild-iron-1";

inline const std::vector<std::string_view> TRANSPORT_SHOTS = {
    "21-rover-base.png", "22-rover-cargo.png", "23-rover-drive.png", "24-rover-night.png", "25-rover-unload.png",
};

// Of the 300 s day: below 195 s Day, below 210 s Dusk, below 255 s Night, else Dawn.
enum class DayPhase : std::uint8_t { Day, Dusk, Night, Dawn };
DayPhase day_phase(float time);
std::string_view diag_name(DayPhase phase);

// One frame: the frame-rate dip log, the speed figures, the stage, the whole frame input, the timer.
void run_transport_scenario(BotFrame& f);

// Logs "[OK] text" / "[FAIL] text", keeps the check and returns ok.
bool record_check(BotState& bot, std::string text, bool ok);

const ResourceNodeState* find_wild_iron_1(const std::vector<ResourceNodeState>& nodes);
bool prompt_unloads_39(const InteractionPrompt& prompt);
bool prompt_drills_iron(const InteractionPrompt& prompt);
bool prompt_unloads_53(const InteractionPrompt& prompt);

}  // namespace korvan::app
