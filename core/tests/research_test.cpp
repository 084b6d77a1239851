// Research: choosing, pausing, the lab rate, milestones and completion, launches and the
// technology effects.
#include <gtest/gtest.h>

#include <cmath>

#include "automation/machines.h"
#include "automation/power.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "research/research.h"
#include "save/finish_load.h"

namespace korvan {
namespace {

using T = TechId;

// The fixed seed makes repeated calls give equal states, which lets tests compare a whole state
// against another fresh one.
GameState fresh() { return new_game(20261221); }

// Ids come from the state's counter, so the first building is b1 and the next b2, as the launch
// events expect. The power fraction is written by hand because no test here runs tick_machines.
// The returned reference points into the vector: finish with it before adding another building,
// since push_back may move the elements.
BuildingState& add_building(GameState& s, BuildingType kind, float power_fraction = 0.0f) {
  BuildingState b;
  b.id = building_id(s.next_building_id++);
  b.kind = kind;
  b.x = static_cast<float>(s.buildings.size()) * 4.0f;
  b.power_fraction = power_fraction;
  s.buildings.push_back(b);
  return s.buildings.back();
}

// Marks technologies as done without checking prerequisites or producing events. The points are
// set to the full cost as well, so that list and points agree.
void complete(GameState& s, std::initializer_list<TechId> techs) {
  for (TechId t : techs) {
    s.research.completed.push_back(t);
    s.research.progress[t] = static_cast<float>(tech_def(t).cost);
  }
}

TEST(Research, DefaultStateAndFill) {
  const ResearchState d = default_research_state();
  EXPECT_TRUE(d.completed.empty());
  EXPECT_FALSE(d.current);
  ASSERT_EQ(d.progress.size(), kTechCount);
  for (TechId t : kAllTechs) EXPECT_EQ(d.progress.at(t), 0.0f);
  EXPECT_EQ(fresh().research, d);

  // Filling adds the missing entries at 0 and leaves points already there untouched.
  ResearchState r;
  r.progress[T::telemetry] = 12.5f;
  fill_research_progress(r);
  ASSERT_EQ(r.progress.size(), kTechCount);
  for (TechId t : kAllTechs) EXPECT_EQ(r.progress.at(t), t == T::telemetry ? 12.5f : 0.0f);
}

TEST(Research, CanResearchAndMissingPrerequisites) {
  GameState s = fresh();
  EXPECT_EQ(can_research(s, T::thermal_processing), std::nullopt);
  EXPECT_EQ(can_research(s, T::deep_drilling), std::nullopt);
  EXPECT_EQ(can_research(s, T::printed_circuits), ResearchError::PrerequisitesMissing);
  EXPECT_EQ(missing_prerequisites(s, T::printed_circuits), std::vector<TechId>{T::assembly_robotics});
  EXPECT_EQ(missing_prerequisites(s, T::cosmonautics), (std::vector<TechId>{T::power_storage, T::telemetry}));
  EXPECT_TRUE(start_research(s, T::printed_circuits).empty());
  // A refused start must change nothing at all, so the whole state is compared and not just the
  // current technology.
  EXPECT_EQ(s, fresh());

  complete(s, {T::thermal_processing, T::power_storage});
  EXPECT_EQ(can_research(s, T::thermal_processing), ResearchError::AlreadyCompleted);
  EXPECT_EQ(missing_prerequisites(s, T::cosmonautics), std::vector<TechId>{T::telemetry});
  EXPECT_TRUE(start_research(s, T::thermal_processing).empty());
  EXPECT_FALSE(s.research.current);

  // The current technology still answers allowed.
  ASSERT_EQ(start_research(s, T::assembly_robotics).size(), 1u);
  EXPECT_EQ(can_research(s, T::assembly_robotics), std::nullopt);
  EXPECT_TRUE(start_research(s, T::assembly_robotics).empty());  // already current: nothing
}

TEST(Research, TwoLabsFinishThermalProcessingInOneLongTick) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 1.0f);
  add_building(s, BuildingType::lab, 1.0f);
  ASSERT_EQ(start_research(s, T::thermal_processing), Events{ev::ResearchStarted{T::thermal_processing}});
  // Two labs for 10 s earn exactly the 20 points needed. A single tick that passes several quarter
  // marks reports each one in rising order, and the last is reported as completion, not as 100
  // percent.
  const Events out = tick_research(s, 10.0f);
  EXPECT_EQ(out,
            (Events{ev::ResearchProgress{T::thermal_processing, 25}, ev::ResearchProgress{T::thermal_processing, 50},
                    ev::ResearchProgress{T::thermal_processing, 75}, ev::ResearchCompleted{T::thermal_processing}}));
  EXPECT_FALSE(s.research.current);
  EXPECT_EQ(s.research.progress.at(T::thermal_processing), 20.0f);
  EXPECT_EQ(s.research.completed, std::vector<TechId>{T::thermal_processing});
  // Labs show the progress of the current technology, so they fall back to 0 once completion
  // clears it.
  for (const BuildingState& b : s.buildings) EXPECT_EQ(b.progress, 0.0f);
  EXPECT_EQ(research_rate(s), 0.0f);
}

// One lab at full power on the 30-point deep drilling, frames of 0.05 s. In single precision the
// points reach 29.9998 after 600 frames, short of the 0.0001 slack, so the research completes on
// frame 601; the quarter marks fall on frames 150, 300 and 451.
TEST(Research, ThirtyPointsWithOneLabAtFrameRate) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 1.0f);
  start_research(s, T::deep_drilling);
  // Each event is stored with its frame, so one comparison checks both timing and order.
  std::vector<std::pair<int, EngineEvent>> seen;
  // The limit of 700 frames only ends the loop if the research never completes.
  for (int frame = 1; frame <= 700 && s.research.current; ++frame)
    for (EngineEvent& e : tick_research(s, 0.05f)) seen.emplace_back(frame, std::move(e));
  const std::vector<std::pair<int, EngineEvent>> expected = {
      {150, ev::ResearchProgress{T::deep_drilling, 25}},
      {300, ev::ResearchProgress{T::deep_drilling, 50}},
      {451, ev::ResearchProgress{T::deep_drilling, 75}},
      {601, ev::ResearchCompleted{T::deep_drilling}},
  };
  EXPECT_EQ(seen, expected);
  // Completion sets the points to the exact cost, which removes the rounding error of the summed
  // frames.
  EXPECT_EQ(s.research.progress.at(T::deep_drilling), 30.0f);
}

TEST(Research, Rate) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 0.5f);
  EXPECT_EQ(research_rate(s), 0.0f);  // nothing current
  start_research(s, T::deep_drilling);
  EXPECT_EQ(research_rate(s), 0.5f);
  complete(s, {T::telemetry});
  // Telemetry multiplies the lab rate by 1.5, so the half-powered lab now earns 0.5 × 1.5 = 0.75
  // points a second.
  EXPECT_EQ(effective_lab_rate(s), 1.5f);
  EXPECT_EQ(research_rate(s), 0.75f);

  // Fractions are clamped, a NaN counts as none; other buildings do not research.
  add_building(s, BuildingType::lab, 2.0f);
  add_building(s, BuildingType::lab, NAN);
  add_building(s, BuildingType::smelter, 1.0f);
  // The lab fractions count as 0.5 + 1 + 0 = 1.5, and telemetry multiplies that by 1.5, giving
  // 2.25.
  EXPECT_EQ(research_rate(s), 1.5f * 1.5f);
}

TEST(Research, UnpoweredLabEarnsNothing) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 0.0f);
  // 7.5 of 30 points is exactly the 25 percent mark. Since no points are earned, standing on a
  // mark must not report it again.
  s.research.progress[T::deep_drilling] = 7.5f;
  start_research(s, T::deep_drilling);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(tick_research(s, 0.05f).empty());
  EXPECT_EQ(s.research.progress.at(T::deep_drilling), 7.5f);
  EXPECT_EQ(s.buildings[0].progress, 0.25f);  // still shows the kept points
}

TEST(Research, SwitchingPausesAndResumesWithKeptPoints) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 1.0f);
  add_building(s, BuildingType::lab, 1.0f);
  start_research(s, T::deep_drilling);
  tick_research(s, 7.5f);  // 15 of 30 points
  EXPECT_EQ(s.buildings[0].progress, 0.5f);

  // Starting another technology pauses the current one by itself, and the pause is reported before
  // the start.
  EXPECT_EQ(start_research(s, T::thermal_processing),
            (Events{ev::ResearchPaused{T::deep_drilling}, ev::ResearchStarted{T::thermal_processing}}));
  EXPECT_EQ(s.buildings[0].progress, 0.0f);  // thermal processing has no points yet
  tick_research(s, 2.5f);                    // 5 of 20

  EXPECT_EQ(start_research(s, T::deep_drilling),
            (Events{ev::ResearchPaused{T::thermal_processing}, ev::ResearchStarted{T::deep_drilling}}));
  EXPECT_EQ(s.buildings[0].progress, 0.5f);
  // Both labs show the same half because the value is the technology's share of its cost, not the
  // work of one lab.
  EXPECT_EQ(s.buildings[1].progress, 0.5f);
  EXPECT_EQ(progress_of(s.research, T::thermal_processing), 5.0f);
  EXPECT_EQ(fraction_of(s.research, T::thermal_processing), 0.25f);
}

TEST(Research, Pause) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 1.0f);
  EXPECT_TRUE(pause_research(s).empty());
  // Pausing with nothing current must leave the state as it was, so it is compared with a second
  // one built in the same way.
  EXPECT_EQ(s, [] {
    GameState f = fresh();
    add_building(f, BuildingType::lab, 1.0f);
    return f;
  }());
  start_research(s, T::deep_drilling);
  tick_research(s, 3.0f);
  EXPECT_EQ(pause_research(s), Events{ev::ResearchPaused{T::deep_drilling}});
  EXPECT_FALSE(s.research.current);
  EXPECT_EQ(s.research.progress.at(T::deep_drilling), 3.0f);
  // The lab's display goes to 0 with no current technology, but the 3 points stay in the research
  // state and later ticks add nothing to them.
  EXPECT_EQ(s.buildings[0].progress, 0.0f);
  EXPECT_TRUE(tick_research(s, 1.0f).empty());
  EXPECT_EQ(s.research.progress.at(T::deep_drilling), 3.0f);
}

TEST(Research, InvalidStepDoesNothing) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 1.0f);
  start_research(s, T::deep_drilling);
  // Taken after the start, so that it includes the current technology and the loop would notice if
  // a bad step dropped it.
  const GameState before = s;
  for (float dt : {0.0f, -1.0f, NAN, INFINITY, -INFINITY}) {
    EXPECT_TRUE(tick_research(s, dt).empty());
    EXPECT_EQ(s, before);
  }
  // A huge but finite step completes the research without overshooting its cost.
  tick_research(s, 3.0e38f);
  EXPECT_EQ(s.research.progress.at(T::deep_drilling), 30.0f);
}

// The current technology comes first, then an open one. With everything completed the answer falls
// back to thermal processing, so a caller cannot read it as a sign that research remains.
TEST(Research, SuggestedTech) {
  GameState s = fresh();
  EXPECT_EQ(suggested_tech(s), T::thermal_processing);
  complete(s, {T::thermal_processing, T::deep_drilling});
  EXPECT_EQ(suggested_tech(s), T::assembly_robotics);
  start_research(s, T::power_storage);
  EXPECT_EQ(suggested_tech(s), T::power_storage);
  // Without this pause power storage would still be current and would hide the fallback checked
  // below.
  pause_research(s);
  complete(s, {T::assembly_robotics, T::power_storage, T::printed_circuits, T::telemetry, T::cosmonautics});
  EXPECT_EQ(suggested_tech(s), T::thermal_processing);
}

TEST(Research, Effects) {
  GameState s = fresh();
  EXPECT_EQ(smelt_time(s), 4.2f);
  EXPECT_EQ(miner_cycle_factor(s), 1.0f);
  EXPECT_EQ(generator_buffer_kj(s), 24.0f);
  EXPECT_EQ(effective_lab_rate(s), 1.0f);
  // Output per cycle, indexed by recipe. Only the last entry changes with the technologies, from 1
  // to 2.
  const u32 before[] = {2, 2, 1, 1};
  const u32 after[] = {2, 2, 1, 2};
  for (std::size_t i = 0; i < kAssemblyRecipeCount; ++i)
    EXPECT_EQ(assembly_output_amount(s, static_cast<AssemblyRecipeId>(i)), before[i]);
  EXPECT_FALSE(building_unlocked(s, BuildingType::cosmodrome));
  // The cosmodrome is the only building that starts locked.
  for (BuildingType k : kAllBuildingTypes)
    if (k != BuildingType::cosmodrome) {
      EXPECT_TRUE(building_unlocked(s, k));
    }

  complete(s, {T::thermal_processing, T::deep_drilling, T::assembly_robotics, T::power_storage, T::printed_circuits,
               T::telemetry, T::cosmonautics});
  EXPECT_EQ(smelt_time(s), 4.2f * 0.8f);  // single precision, about 3.36 s
  EXPECT_NEAR(smelt_time(s), 3.36f, 1e-6f);
  EXPECT_EQ(miner_cycle_factor(s), 0.8f);
  EXPECT_EQ(generator_buffer_kj(s), 36.0f);
  EXPECT_EQ(effective_lab_rate(s), 1.5f);
  for (std::size_t i = 0; i < kAssemblyRecipeCount; ++i)
    EXPECT_EQ(assembly_output_amount(s, static_cast<AssemblyRecipeId>(i)), after[i]);
  EXPECT_TRUE(building_unlocked(s, BuildingType::cosmodrome));
}

TEST(Research, FractionOf) {
  ResearchState r;
  EXPECT_EQ(fraction_of(r, T::cosmonautics), 0.0f);  // no entry
  r.progress[T::cosmonautics] = 20.0f;
  // The cost is 80 points, so 20 give 0.25. The cases below show the result held between 0 and 1,
  // with NaN counted as 0.
  EXPECT_EQ(fraction_of(r, T::cosmonautics), 0.25f);
  r.progress[T::cosmonautics] = 200.0f;
  EXPECT_EQ(fraction_of(r, T::cosmonautics), 1.0f);
  r.progress[T::cosmonautics] = -3.0f;
  EXPECT_EQ(fraction_of(r, T::cosmonautics), 0.0f);
  r.progress[T::cosmonautics] = NAN;
  EXPECT_EQ(fraction_of(r, T::cosmonautics), 0.0f);
  EXPECT_FALSE(is_completed(r, T::cosmonautics));
  r.completed.push_back(T::cosmonautics);
  // Completion is read from the list alone: this holds although the points are still NaN.
  EXPECT_TRUE(is_completed(r, T::cosmonautics));
}

// At full power a launch takes 800 frames of 0.05 s: 40 s.
TEST(Research, LaunchesAndTheFirstSatellite) {
  GameState s = fresh();
  // This reference is used only before the second add_building, which may move the buildings.
  BuildingState& first = add_building(s, BuildingType::cosmodrome, 1.0f);
  first.launch_started = true;
  BuildingState& idle = add_building(s, BuildingType::cosmodrome, 1.0f);  // never started
  (void)idle;
  int frames = 0;
  Events out;
  // Stops at the first event; the limit of 1000 keeps a launch that never ends from hanging the
  // test.
  while (out.empty() && frames < 1000) {
    out = tick_research(s, 0.05f);
    ++frames;
  }
  EXPECT_EQ(frames, 800);
  // The first satellite also produces M4Completed. The second launch below reports only itself.
  EXPECT_EQ(out, (Events{ev::SatelliteLaunched{"b1"}, ev::M4Completed{}}));
  EXPECT_EQ(s.buildings[0].progress, 1.0f);
  EXPECT_EQ(s.buildings[1].progress, 0.0f);
  EXPECT_EQ(s.stats.satellites_launched, 1u);
  EXPECT_TRUE(tick_research(s, 0.05f).empty());  // a launched cosmodrome is done

  s.buildings[1].launch_started = true;
  // One second adds 1/40 = 0.025, enough to pass 1 and launch in a single tick.
  s.buildings[1].progress = 0.999f;
  EXPECT_EQ(tick_research(s, 1.0f), Events{ev::SatelliteLaunched{"b2"}});
  EXPECT_EQ(s.stats.satellites_launched, 2u);
}

TEST(Research, LaunchHoldsWithoutPower) {
  GameState s = fresh();
  BuildingState& c = add_building(s, BuildingType::cosmodrome, 1.0f);
  c.launch_started = true;
  // 10 s of the 40 s launch gives 0.25. Without power the progress is held and not reset, and at
  // half power the same 10 s adds only 0.125.
  tick_research(s, 10.0f);
  EXPECT_EQ(s.buildings[0].progress, 0.25f);
  s.buildings[0].power_fraction = 0.0f;  // the generator ran out of coal
  tick_research(s, 10.0f);
  EXPECT_EQ(s.buildings[0].progress, 0.25f);
  s.buildings[0].power_fraction = 0.5f;
  tick_research(s, 10.0f);
  EXPECT_EQ(s.buildings[0].progress, 0.375f);
}

TEST(Research, MilestonesAndCompletionComeBeforeLaunches) {
  GameState s = fresh();
  add_building(s, BuildingType::lab, 1.0f);
  BuildingState& c = add_building(s, BuildingType::cosmodrome, 1.0f);
  c.launch_started = true;
  // One tick finishes both: 0.99 + 0.025 passes 1 for the launch, and 19 + 1 reaches the 20 points
  // of the research.
  c.progress = 0.99f;
  // Satellites already launched keep M4Completed out of the expected events.
  s.stats.satellites_launched = 3;
  // 19 points are past the 75 percent mark at 15, so completion is the only research event left.
  s.research.progress[T::thermal_processing] = 19.0f;
  start_research(s, T::thermal_processing);
  EXPECT_EQ(tick_research(s, 1.0f),
            (Events{ev::ResearchCompleted{T::thermal_processing}, ev::SatelliteLaunched{"b2"}}));
}

// Each technology changes exactly its own number, whatever else is done.
TEST(Research, EffectsFollowTheirTechnologies) {
  // Each bit of the mask is one technology; mask 5, for example, completes the first and the
  // third. Steps of 5 try a spread of combinations instead of all of them. Prerequisites are
  // ignored, because the effects depend only on the completed list.
  for (std::size_t mask = 0; mask < (1u << kTechCount); mask += 5) {
    GameState s = fresh();
    for (std::size_t i = 0; i < kTechCount; ++i)
      if (mask & (1u << i)) s.research.completed.push_back(kAllTechs[i]);
    // Bits are set by position in kAllTechs but read through idx, so both must follow the same
    // order.
    auto has = [&](T t) { return (mask & (1u << idx(t))) != 0; };
    EXPECT_EQ(smelt_time(s), has(T::thermal_processing) ? 4.2f * 0.8f : 4.2f) << mask;
    EXPECT_EQ(miner_cycle_factor(s), has(T::deep_drilling) ? 0.8f : 1.0f) << mask;
    EXPECT_EQ(assembler_cycle_seconds(s, AssemblyRecipeId::gear), has(T::assembly_robotics) ? 3.0f * 0.8f : 3.0f);
    EXPECT_EQ(generator_buffer_kj(s), has(T::power_storage) ? 36.0f : 24.0f) << mask;
    EXPECT_EQ(assembly_output_amount(s, AssemblyRecipeId::circuit), has(T::printed_circuits) ? 2u : 1u) << mask;
    // Iron plates are the control: their output stays at 2 whichever technologies are done.
    EXPECT_EQ(assembly_output_amount(s, AssemblyRecipeId::iron_plate), 2u) << mask;
  }
}

// A loaded state gets 0 points for every technology its file leaves out.
TEST(Research, LoadedStateGetsEveryTechnology) {
  GameState s = fresh();
  // Replaces the whole map, leaving a single entry as a file with missing technologies would.
  s.research.progress = {{T::telemetry, 12.5f}};
  finish_loaded_state(s);
  ASSERT_EQ(s.research.progress.size(), kTechCount);
  EXPECT_EQ(s.research.progress.at(T::telemetry), 12.5f);
  EXPECT_EQ(s.research.progress.at(T::thermal_processing), 0.0f);
}

}  // namespace
}  // namespace korvan
