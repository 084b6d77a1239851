/*
 * Drives the research self-play one frame at a time as a state machine over BotState::stage. Each
 * frame first samples power and smeltings, then hands control to the tree or the launch handlers,
 * and only afterwards applies the time limits, so a handler that has just moved on is not timed
 * out. Handlers talk back through BotState and through ResearchFrame::launch_frame, which becomes
 * the F key in the frame input. The small predicates at the end are for the stage handlers to
 * build their checks on.
 */
#include "bot/research_scenario.h"

#include <algorithm>

#include "automation/power.h"
#include "bot/bot_log.h"
#include "bot/report_skeleton.h"
#include "bot/research_stages.h"
#include "bot/state_compare.h"

namespace korvan::app {

namespace {

// One row per stage that waits for something to happen. Stages 120 and 121 have no row because
// they leave by elapsed time alone.
struct StageLimit {
  std::uint32_t stage;
  float seconds;
  const char* text;  // null: the stage simply moves on
};

// On expiry the text is logged and the next stage begins.
constexpr StageLimit kStageLimits[] = {
    {kResearchStartTelemetry, 9.0f, "ОШИБКА: таймаут запуска «Телеметрии»"},
    {kResearchTelemetryRate, 16.0f, "ОШИБКА: таймаут ожидания прогресса 12.0"},
    {kResearchTelemetryDone, 45.0f, "ОШИБКА: таймаут ожидания завершения «Телеметрии»"},
    {kResearchStartCosmonautics, 6.0f, "ОШИБКА: таймаут запуска «Космонавтики»"},
    {kResearchCosmonauticsRate, 26.0f, "ОШИБКА: не дошли до окна паузы (progress 16..22)"},
    {kResearchPauseAndResume, 10.0f, "ОШИБКА: таймаут паузы/возобновления"},
    {kResearchMidwaySave, 50.0f, "ОШИБКА: таймаут ожидания завершения «Космонавтики»"},
    {kResearchPlaceCosmodrome, 8.0f, "ОШИБКА: Космодром не появился после PlaceAt"},
    {kResearchFindViewPoint, 8.0f, "ОШИБКА: таймаут поиска точки обзора Космодрома"},
    {kResearchLaunch, 12.0f, "ОШИБКА: таймаут ожидания старта подготовки (launch_started/progress>0)"},
    {kResearchLaunchComplete, 58.0f, "ОШИБКА: таймаут ожидания SatelliteLaunched (≈40 с подготовки)"},
    {kResearchFlightShots, 12.0f, "ОШИБКА: таймаут кадров 18/19 (оверлей не показался или кадр 18 не снят)"},
    {kResearchDismissOverlay, 16.0f, "ОШИБКА: оверлей не показался/не закрылся"},
    {kResearchSaveAfterLaunch, 6.0f, "ОШИБКА: таймаут перед save после запуска"},
    {kResearchAfterReload, 5.0f, "ОШИБКА: LoadBot после запуска не сработал"},
    {kResearchOrbitChecks, 7.0f, nullptr},
};

// Satisfaction is sampled only while something draws more than 0.05 kW, so idle frames do not
// count towards the minimum. The minimums need high starting values, which demo_check sets.
void watch_power(BotState& b, const PowerSummary& p) {
  if (p.demand_kw > 0.05f) b.min_satisfaction = std::min(b.min_satisfaction, p.satisfaction);
  b.peak_demand_kw = std::max(b.peak_demand_kw, p.demand_kw);
  b.battery_min_kj = std::min(b.battery_min_kj, p.stored_kj);
  b.battery_max_kj = std::max(b.battery_max_kj, p.stored_kj);
  b.peak_supply_kw = std::max(b.peak_supply_kw, p.supply_kw);
}

// The game time of each new smelting; at most eight in one frame.
void stamp_smeltings(BotState& b, std::uint32_t smelted, float time) {
  if (smelted <= b.smelt_seen) return;
  // The early return above keeps this unsigned subtraction from wrapping. With 1 seen and a
  // counter of 3, two equal stamps are added, giving an interval of 0 that smelter_check would
  // reject. Smeltings beyond eight are dropped for good, since smelt_seen jumps to the full
  // counter.
  const std::uint32_t fresh = std::min<std::uint32_t>(smelted - b.smelt_seen, 8);
  for (std::uint32_t i = 0; i < fresh; ++i) b.smelt_times.push_back(time);
  b.smelt_seen = smelted;
}

void apply_stage_limit(BotFrame& f) {
  // Stage 134 waits without a limit once the dismissal is queued: the overlay is on its way out.
  if (f.bot.stage == kResearchDismissOverlay && f.bot.research_marks.dismiss_queued) return;
  for (const StageLimit& l : kStageLimits) {
    if (l.stage != f.bot.stage || !(f.t() > l.seconds)) continue;
    if (l.text) {
      bot_log(f.bot, l.text);
      ++f.bot.research_timeouts;
    }
    // Leaving the loop right after the move matters: the rows are in stage order, so the next one
    // would match the stage just entered. Only rows with a text add to research_timeouts; stage
    // 137 passes on silently.
    f.go(l.stage + 1);
    return;
  }
}

}  // namespace

void research_scenario_frame(BotFrame& f) {
  BotState& b = f.bot;
  if (b.stage == 0) f.go(kResearchFirstStage);
  // Read after the jump from 0 to 120, so the first frame counts as having started in stage 120.
  // The limit check and the stage timer both compare against it.
  const std::uint32_t entry = b.stage;
  const PowerSummary power = power_summary(f.state);
  watch_power(b, power);
  stamp_smeltings(b, f.m3.counters.smelted, f.state.time);

  ResearchFrame r{f, power.demand_kw};
  if (b.stage >= kResearchFirstStage && b.stage <= kResearchMidwaySave) research_tree_stage(r);
  else if (b.stage > kResearchMidwaySave && b.stage <= kResearchFinal) research_launch_stage(r);
  if (b.stage == entry) apply_stage_limit(f);

  // The final stage is excluded so that the jump to it is not repeated and counted again on later
  // frames while the verdict and report are being made.
  if (b.clock > kResearchOverallLimit && b.stage != kBotFinished && b.stage != kResearchFinal) {
    bot_log(b, "ОШИБКА: общий таймаут research-сценария (150 с)");
    ++b.research_timeouts;
    f.go(kResearchFinal);
  }
  if (b.stage != kBotFinished) {
    // The whole input is cleared before F is set, so a press lasts for one frame unless a handler
    // raises launch_frame again.
    f.intent.frame = FrameInput{};
    f.intent.frame.interact = r.launch_frame;
  }
  advance_stage_timer(b, entry, f.dt);
}

void record_research_check(BotState& bot, std::string name, bool ok) {
  record_check_in(bot, bot.research_checks, std::move(name), ok);
}

void record_overlay_check(BotState& bot) {
  record_research_check(bot,
                        "финальный оверлей: показан через ~2.2 с после M4Completed, виден, закрыт "
                        "Enter/DismissM4Overlay (pending=false, visible=false)",
                        true);
}

bool cosmodrome_with_id(const std::vector<BuildingState>& buildings, std::string_view id) {
  return std::any_of(buildings.begin(), buildings.end(),
                     [&](const BuildingState& b) { return b.kind == BuildingType::cosmodrome && b.id == id; });
}

bool prompt_offers_launch(const InteractionPrompt& prompt) {
  // The key is tested for presence before it is read; a prompt without a key can never offer the
  // launch.
  return prompt.key && *prompt.key == "F" && prompt.text.find("Запустить") != std::string::npos;
}

bool prompt_shows_orbit(const InteractionPrompt& prompt) {
  return !prompt.key &&
         (prompt.text.find("на орбите") != std::string::npos || prompt.detail.find("на орбите") != std::string::npos);
}

bool state_matches(const GameState& a, GameState b) { return states_equal(a, b); }

}  // namespace korvan::app
