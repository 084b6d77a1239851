// The default self-play scenario: the whole first stage from a new game, played as a player would. It
// gathers ore by hand at five deposits, builds and fuels a coal generator, builds a smelter in its grid,
// loads ore, waits for the first ingot and the cycle overlay and takes the ingot; then digs a 1/6 m
// micro-block, places a dirt and a stone block and digs the stone again; saves and reloads through the
// bot save file, writes "bot-report.txt" and ends the run.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "bot/bot_frame.h"

namespace korvan::app {

struct GatherTarget {
  std::string_view node;
  ResourceId resource;
  std::uint32_t need;  // of that resource in the gathered statistics
};

inline constexpr std::array<GatherTarget, 5> GATHER_TARGETS = {{
    {"stone-a", ResourceId::stone, 4},
    {"stone-b", ResourceId::stone, 8},
    {"iron-a", ResourceId::iron_ore, 4},
    {"copper-a", ResourceId::copper_ore, 2},
    {"coal-a", ResourceId::coal, 3},
}};

inline constexpr std::array<GroundPoint, 4> kGeneratorSites = {
    {{0.6f, -2.2f}, {-0.9f, -2.6f}, {1.5f, -1.7f}, {-0.4f, -1.2f}}};
inline constexpr std::array<GroundPoint, 4> kSmelterSites = {
    {{-2.8f, 1.2f}, {2.7f, 1.1f}, {-3.1f, 0.5f}, {2.4f, 2.2f}}};
inline constexpr std::array<GroundPoint, 4> kAimStands = {{{5.0f, 4.6f}, {4.7f, 4.2f}, {5.3f, 4.9f}, {4.2f, 4.0f}}};
inline constexpr GroundPoint kPitStand = {5.0f, 2.1f};
inline constexpr std::array<GroundPoint, 4> kStoneStands = {{{4.6f, 2.1f}, {4.0f, 2.1f}, {5.0f, 2.1f}, {4.3f, 2.6f}}};

inline const std::vector<std::string_view> EXPECTED_SHOTS = {
    "01-start.png",       "02-gather.png",      "03-build-generator.png", "03b-build-smelter.png",
    "04-smelt.png",       "05-complete.png",    "06-ingot-collected.png", "07-dig-voxel.png",
    "08-place-block.png", "09-voxel-build.png",
};

// Stages: 0, then 1–3 once per gathering target, 10–23 for the machines, 30–41 for the voxels, 24 for
// the save check, 25 for the report, 99 finished. Each is named for what it does; the numbers are the
// ones the log and the tests go by.
inline constexpr std::uint32_t kFullLookAround = 0;
inline constexpr std::uint32_t kFullPickGatherTarget = 1;
inline constexpr std::uint32_t kFullWalkToDeposit = 2;
inline constexpr std::uint32_t kFullGather = 3;
inline constexpr std::uint32_t kFullHeadForGeneratorSite = 10;
inline constexpr std::uint32_t kFullSelectGenerator = 11;
inline constexpr std::uint32_t kFullConfirmGenerator = 12;
inline constexpr std::uint32_t kFullAwaitGenerator = 13;
inline constexpr std::uint32_t kFullWalkToGenerator = 14;
inline constexpr std::uint32_t kFullFuelGenerator = 15;
inline constexpr std::uint32_t kFullHeadForSmelterSite = 16;
inline constexpr std::uint32_t kFullSelectSmelter = 17;
inline constexpr std::uint32_t kFullConfirmSmelter = 18;
inline constexpr std::uint32_t kFullAwaitSmelter = 19;
inline constexpr std::uint32_t kFullWalkToSmelter = 20;
inline constexpr std::uint32_t kFullLoadSmelter = 21;
inline constexpr std::uint32_t kFullAwaitIngot = 22;
inline constexpr std::uint32_t kFullTakeIngot = 23;
inline constexpr std::uint32_t kFullSaveCheck = 24;
inline constexpr std::uint32_t kFullReport = 25;
inline constexpr std::uint32_t kFullWalkToAimStand = 30;
inline constexpr std::uint32_t kFullAimAndDig = 31;
inline constexpr std::uint32_t kFullCheckDig = 32;
inline constexpr std::uint32_t kFullWalkToPit = 33;
inline constexpr std::uint32_t kFullPlaceDirt = 34;
inline constexpr std::uint32_t kFullCheckDirt = 35;
inline constexpr std::uint32_t kFullPlaceStone = 36;
inline constexpr std::uint32_t kFullCheckStone = 37;
inline constexpr std::uint32_t kFullPhotographBuild = 38;
inline constexpr std::uint32_t kFullWalkToStoneStand = 39;  // before 36: the stone is placed from its own stand
inline constexpr std::uint32_t kFullDigStone = 40;
inline constexpr std::uint32_t kFullCheckStoneDig = 41;

// One frame of the script: the current stage's step, then the frame input and the stage timer.
void full_scenario_frame(BotFrame& f);

// The step alone, filling `input`; false when this frame's input must not be written.
bool full_scenario_step(BotFrame& f, FrameInput& input);

// The centre of a voxel, ((i + 0.5) / 6 per axis), and the ground height of its column.
std::tuple<float, float, float> voxel_centre(const VoxelCell& c);
float column_height(const GameState& s, const VoxelCell& c);

}  // namespace korvan::app
