/*
 * Gathers the engine's resources into one BotFrame and hands it to the script that matches the
 * run's scenario. The script's phase decides the path: a BeforeClock script runs instead of the
 * shared bookkeeping, while an AfterBookkeeping script runs once the clock, the frame-rate samples
 * and the screenshot queues have moved on. Both see the clamped delta in f.dt.
 */
#include "bot/bot_driver.h"

#include <algorithm>
#include <cmath>

#include "bot/automation_scenario.h"
#include "bot/full_scenario.h"
#include "bot/migrate_scenario.h"
#include "bot/research_scenario.h"
#include "bot/shots.h"
#include "bot/transport_scenario.h"
#include "winwatch/primary_window.h"
#include "winwatch/winwatch.h"

namespace korvan::app {

namespace {

// One line per scenario; a scenario without a line only keeps the shared bookkeeping going.
constexpr ScenarioScript kScripts[] = {
    {BotScenario::Full, ScenarioPhase::AfterBookkeeping, full_scenario_frame},
    {BotScenario::Research, ScenarioPhase::AfterBookkeeping, research_scenario_frame},
    {BotScenario::Automation, ScenarioPhase::AfterBookkeeping, run_automation_scenario},
    {BotScenario::Transport, ScenarioPhase::AfterBookkeeping, run_transport_scenario},
    {BotScenario::Migrate, ScenarioPhase::BeforeClock, migrate_v1_scenario},
    {BotScenario::MigrateV2, ScenarioPhase::BeforeClock, migrate_v2_scenario},
};

float clamped_frame(float raw) {
  // Negated because comparisons with NaN are false: a test for raw <= 0 would let NaN through, and
  // it would stay in the clock's sum.
  if (!(raw > 0.0f)) return 0.0f;  // negative and NaN alike
  return std::min(raw, kBotMaxFrame);
}

}  // namespace

// The result points into a constant table with static lifetime, so callers may keep it.
const ScenarioScript* scenario_script(BotScenario scenario) {
  for (const ScenarioScript& s : kScripts)
    if (s.scenario == scenario) return &s;
  return nullptr;
}

void bot_bookkeeping(BotFrame& f, ScreenshotQueue& shots, const BotWatch& watch) {
  BotState& b = f.bot;
  b.clock += f.dt;
  b.fps_timer += f.dt;
  if (b.fps_timer >= kFpsSampleEvery) {
    // Restarts from zero without carrying the remainder, so samples lie at least 0.5 s apart; the
    // timer also restarts when the sample is dropped as too early or zero.
    b.fps_timer = 0;
    if (f.stats.last_fps > 0 && b.clock > kFpsSamplesFrom) b.fps_samples.push_back(f.stats.last_fps);
  }
  // The flag first: the switch is then read only once the watchdog has seen the window minimised.
  hand_over_due_shots(b, shots, f.dt, WINDOW_ICONIC.load() && watch.enabled());
  verify_shots(b, f.dt);
}

void run_bot_frame(BotFrame& f, ScreenshotQueue& shots, const BotWatch& watch, float raw_dt) {
  f.dt = clamped_frame(raw_dt);
  const ScenarioScript* script = scenario_script(f.mode.scenario);
  // The early return leaves the clock and the screenshot pipeline unadvanced by the driver.
  if (script && script->phase == ScenarioPhase::BeforeClock) {
    script->frame(f);
    return;
  }
  bot_bookkeeping(f, shots, watch);
  if (script) script->frame(f);
}

void bot_driver(ecs::Res<ecs::Time> time, ecs::Res<Mode> mode, ecs::Res<Game> game, ecs::Res<GhostInfo> ghost,
                ecs::Res<Overlay> overlay, ecs::Res<AimState> aim, ecs::Res<BlockGhost> block_ghost,
                ecs::Res<StartupLoad> startup, ecs::ResMut<ConveyorGhost> conveyor_ghost,
                ecs::ResMut<EventCounters> counters, ecs::ResMut<LastLoaded> last_loaded,
                ecs::ResMut<ResearchUi> research_ui, ecs::ResMut<M4Overlay> m4_overlay, ecs::ResMut<Intent> intent,
                ecs::ResMut<ScreenshotQueue> shots, ecs::ResMut<BotState> bot, ecs::Res<FrameStats> stats,
                ecs::Res<BotWatch> watch, ecs::EventWriter<ecs::AppExit> exit) {
  // Filled by position, so the order must follow BotFrame's members. Its references make it valid
  // for this call only; the final zero is dt, set in run_bot_frame.
  BotFrame f{*bot,         *mode,    game->state,
             *ghost,       *overlay, *aim,
             *block_ghost, *startup, BotM3Inputs{*conveyor_ghost, *counters, *last_loaded, *research_ui, *m4_overlay},
             *intent,      *stats,   exit,
             0.0f};
  run_bot_frame(f, *shots, *watch, time->delta);
}

}  // namespace korvan::app
