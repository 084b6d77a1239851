// The automation self-play scenario, from the core's automation demo: an assembler loaded and run by
// hand, its recipes cycled, the conveyor ghost turned East, then the line auto-miner → belts → smelter →
// belts → storage laid and run on the real core, saved and reloaded, and still running. Five screenshots,
// twelve checks, "bot-automation-report.txt".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bot/bot_frame.h"

namespace korvan::app {

// Stages 100 to 111 in order, then 99, each named for what it does.
inline constexpr std::uint32_t kAutomationFirstStage = 100;  // the demo's start
inline constexpr std::uint32_t kAutomationPlaceAssembler = 101;
inline constexpr std::uint32_t kAutomationRunAssembler = 102;
inline constexpr std::uint32_t kAutomationCollectAndCycle = 103;
inline constexpr std::uint32_t kAutomationConveyorGhost = 104;
inline constexpr std::uint32_t kAutomationLayLine = 105;
inline constexpr std::uint32_t kAutomationExtraLoad = 106;
inline constexpr std::uint32_t kAutomationLineRunning = 107;
inline constexpr std::uint32_t kAutomationStorageCard = 108;
inline constexpr std::uint32_t kAutomationSaveAndReload = 109;
inline constexpr std::uint32_t kAutomationRefill = 110;
inline constexpr std::uint32_t kAutomationFinal = 111;  // the checks, the report, the exit
inline constexpr std::size_t kAutomationChecks = 12;    // recorded at the end, the first one the screenshots

inline const std::vector<std::string_view> AUTOMATION_SHOTS = {
    "10-automation-ghost.png",   "11-automation-line.png",      "12-automation-press.png",
    "13-automation-storage.png", "14-automation-save-load.png",
};

// One frame: the power extremes, the stage with its F window, the frame input and the stage timer.
void run_automation_scenario(BotFrame& f);

// Ingots in all storages together.
struct StorageTotals {
  std::uint32_t total = 0, fe = 0, cu = 0;
};
StorageTotals storage_totals(const GameState& s);
// Items on all belts together.
std::uint32_t belt_item_count(const GameState& s);

}  // namespace korvan::app
