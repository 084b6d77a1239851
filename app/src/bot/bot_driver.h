// The self-play driver: plays the game instead of the keyboard, once per frame in the Update set Bot. It
// never changes the game state itself: it queues the actions keys would queue, writes the frame input,
// asks for screenshots, logs, writes the report at the end and asks the engine to exit.
#pragma once

#include "bot/bot_frame.h"
#include "winwatch/primary_window.h"

namespace korvan::app {

inline constexpr float kBotMaxFrame = 0.05f;  // a slower frame slows the game, not the outcome
inline constexpr float kFpsSampleEvery = 0.5f;
inline constexpr float kFpsSamplesFrom = 3.0f;

// The scripts and where they run in the frame: the save-migration checks before the bot clock, the
// playing scenarios after the shared bookkeeping.
enum class ScenarioPhase { BeforeClock, AfterBookkeeping };
struct ScenarioScript {
  BotScenario scenario;
  ScenarioPhase phase;
  void (*frame)(BotFrame&);
};
// The script for a scenario, or null while it has none.
const ScenarioScript* scenario_script(BotScenario scenario);

// The clock, the frame-rate samples and the screenshot pipeline, shared by the playing scenarios.
void bot_bookkeeping(BotFrame& f, ScreenshotQueue& shots, const BotWatch& watch);

// One frame of the driver with the frame's delta before clamping.
void run_bot_frame(BotFrame& f, ScreenshotQueue& shots, const BotWatch& watch, float raw_dt);

void bot_driver(ecs::Res<ecs::Time> time, ecs::Res<Mode> mode, ecs::Res<Game> game, ecs::Res<GhostInfo> ghost,
                ecs::Res<Overlay> overlay, ecs::Res<AimState> aim, ecs::Res<BlockGhost> block_ghost,
                ecs::Res<StartupLoad> startup, ecs::ResMut<ConveyorGhost> conveyor_ghost,
                ecs::ResMut<EventCounters> counters, ecs::ResMut<LastLoaded> last_loaded,
                ecs::ResMut<ResearchUi> research_ui, ecs::ResMut<M4Overlay> m4_overlay, ecs::ResMut<Intent> intent,
                ecs::ResMut<ScreenshotQueue> shots, ecs::ResMut<BotState> bot, ecs::Res<FrameStats> stats,
                ecs::Res<BotWatch> watch, ecs::EventWriter<ecs::AppExit> exit);

}  // namespace korvan::app
