// The application as start-up builds it: the resources' first values, the Startup chain and the Update
// sets, checked headless against the game's full lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "actors/actor_resources.h"
#include "bot/bot_state.h"
#include "factory/factory_resources.h"
#include "main/schedules.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "shared/resources.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {
namespace {

// The complete lists. Systems built by later work are listed in kStillMissing until they are
// registered; when one lands it must leave that list, so the final registration cannot drift.
const std::vector<std::string> kStartupChain = {
    "load_initial_state", "setup_world",          "setup_camera_and_lights", "setup_font", "setup_player",
    "setup_ghost",        "setup_voxel_overlays", "setup_conveyor_ghost",    "setup_hud",  "setup_research_hud",
};

// The order of the sets is binding, the order of names inside a set is not. A system added to,
// moved between or removed from the Update sets has to be changed here as well.
const std::vector<std::pair<std::string, std::vector<std::string>>> kUpdateSetsFull = {
    {"Bot", {"update_frame_stats", "bot_window_watchdog", "bot_driver"}},
    {"Input", {"collect_input"}},
    {"Actions", {"apply_actions"}},
    {"Sim", {"advance_simulation"}},
    {"Events",
     {"handle_engine_events", "energy_watch", "update_ghost", "update_block_ghost", "update_conveyor_ghost", "autosave",
      "tick_overlay", "tick_m4_overlay", "reset_world_visuals"}},
    {"Visuals",
     {"animate_environment",
      "update_day_night",
      "sync_voxel_chunks",
      "sync_conveyors",
      "update_belt_visuals",
      "update_conveyor_ghost_visual",
      "sync_ore_visuals",
      "update_ore_visuals",
      "sync_buildings",
      "animate_buildings",
      "animate_m4",
      "sync_satellites",
      "animate_satellites",
      "fx_launch_trail",
      "sync_vehicle",
      "animate_vehicle",
      "animate_vehicle_agents",
      "animate_player",
      "update_camera",
      "update_voxel_aim",
      "update_aim_visuals",
      "update_block_ghost_visual",
      "update_ghost_visual",
      "update_particles"}},
    {"Hud",
     {"update_hud_texts", "update_hud_prompt_layout", "update_hud_bars", "update_hud_objective_colors",
      "update_build_cards", "update_build_prices", "update_block_cards", "update_block_prices", "update_conveyor_card",
      "update_aim_hud", "update_continue_button", "update_research_hud", "spawn_toasts", "update_toasts",
      "process_screenshots"}},
};

// Empty, so both layout tests demand the full lists. A name entered here is taken out of the
// expected list, and the test then fails if that system is registered after all.
const std::set<std::string> kStillMissing = {};

// Starts from the real sources and replaces two of them: every probed path is reported as absent,
// and creating directories does nothing and returns no error. Building the app in a test therefore
// neither finds a save through the probe nor makes directories through this hook.
StartSources quiet_sources() {
  StartSources s = real_sources();
  s.probe = [](const std::filesystem::path&) { return PathProbe::Absent; };
  s.create_dirs = [](const std::filesystem::path&) { return std::optional<std::string>(); };
  return s;
}

// Keeps the order of the input, which the Startup comparison depends on.
std::vector<std::string> without_missing(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names)
    if (!kStillMissing.contains(n)) out.push_back(n);
  return out;
}

TEST(AppLayout, StartupChainOrder) {
  ecs::App app;
  build_app(app, Mode{}, quiet_sources());
  std::vector<std::string> registered;
  for (const auto& set : app.startup().sets()) {
    // The chain is expressed as one set per step, which is what fixes the order. An ASSERT,
    // because the next line takes the first system of the set.
    ASSERT_EQ(set.systems.size(), 1u) << "one system per step";
    registered.push_back(set.systems[0].system->name());
  }
  EXPECT_EQ(registered, without_missing(kStartupChain));
  std::string missing;
  for (const std::string& n : kStartupChain)
    if (kStillMissing.contains(n)) missing += " " + n;
  // Information for the test log only; it does not affect the result.
  if (!missing.empty()) std::cout << "[ still missing ] Startup:" << missing << "\n";
}

TEST(AppLayout, UpdateSetsOrderAndMembership) {
  ecs::App app;
  build_app(app, Mode{}, quiet_sources());
  const auto& sets = app.schedule(ecs::Stage::Update).sets();
  // Must stop the test on a mismatch, since the loop uses the same index for both lists.
  ASSERT_EQ(sets.size(), kUpdateSetsFull.size());
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const auto& [name, members] = kUpdateSetsFull[i];
    EXPECT_EQ(sets[i].label.name(), name);
    EXPECT_TRUE(sets[i].conditions.empty()) << "no set has a run condition";
    std::vector<std::string> registered;
    for (const auto& e : sets[i].systems) {
      registered.push_back(e.system->name());
      // bot_driver alone runs only in self-play.
      if (e.system->name() == "bot_driver") {
        // Stops before conditions[0] is read from an empty list.
        ASSERT_EQ(e.conditions.size(), 1u);
        EXPECT_EQ(e.conditions[0]->name(), "bot_enabled");
      } else {
        EXPECT_TRUE(e.conditions.empty()) << e.system->name();
      }
    }
    // Inside a set no order is promised: compare as sets.
    std::vector<std::string> expected = without_missing(members);
    // Sorted vectors still contain duplicates, so a system registered twice in a set fails the
    // comparison, which a std::set would hide.
    std::sort(expected.begin(), expected.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, expected) << "set " << name;
    std::string missing;
    for (const std::string& n : members)
      if (kStillMissing.contains(n)) missing += " " + n;
    if (!missing.empty()) std::cout << "[ still missing ] " << name << ":" << missing << "\n";
  }
}

TEST(AppLayout, BotEnabledFollowsTheMode) {
  ecs::World w;
  Mode m;
  w.insert_resource(m);
  auto c = ecs::condition<bot_enabled>();
  EXPECT_FALSE(c.system_->run(w));
  // Changes the Mode held by the world, not the local m. The same condition object then gives a
  // new answer, so it has to read the resource on each run and not remember the first result.
  w.resource<Mode>()->bot = true;
  EXPECT_TRUE(c.system_->run(w));
}

// Checks the registration by itself, without building an application, so a lost condition is
// reported here apart from the layout of the sets.
TEST(AppLayout, TheDriversRegistrationRunsOnlyInSelfPlay) {
  const ecs::SystemConfig c = bot_driver_config();
  EXPECT_EQ(c.system_->name(), "bot_driver");
  ASSERT_EQ(c.conditions_.size(), 1u);
  EXPECT_EQ(c.conditions_[0]->name(), "bot_enabled");
}

TEST(AppLayout, BotWatchEnabledIsReadOnce) {
  ::setenv("KORVAN_BOT_WATCH", " 0 ", 1);
  // The first call in the process fixes the answer, so the variable has to be set before it. The
  // value " 0 " also shows that surrounding blanks do not turn the watch on; changing it to "1"
  // afterwards must have no effect.
  const bool first = bot_watch_enabled();
  ::setenv("KORVAN_BOT_WATCH", "1", 1);
  EXPECT_EQ(bot_watch_enabled(), first);
  EXPECT_FALSE(first);
  ::unsetenv("KORVAN_BOT_WATCH");
}

TEST(AppLayout, ResourcesStartWithTheirFirstValues) {
  ecs::App app;
  Mode mode;
  // Values other than the defaults, so that finding them in the world later proves build_app
  // passed this mode on and did not insert a fresh one.
  mode.save_path = "/s/savegame.json";
  mode.bot = true;
  mode.scenario = BotScenario::Research;
  build_app(app, mode, quiet_sources());
  ecs::World& w = app.world();

  const render::ClearColor* clear = w.resource<render::ClearColor>();
  ASSERT_TRUE(clear);
  // sRGB (0.008, 0.016, 0.036) held linear: all three lie on the curve's straight part (÷ 12.92).
  EXPECT_NEAR(clear->color.r, 0.008 / 12.92, 1e-8);
  // The straight part of the sRGB curve ends at about 0.04, so even the largest channel, 0.036, is
  // simply divided: 0.036 / 12.92 is about 0.00279. A brighter colour would need the power formula
  // in this check.
  EXPECT_NEAR(clear->color.g, 0.016 / 12.92, 1e-8);
  EXPECT_NEAR(clear->color.b, 0.036 / 12.92, 1e-8);
  EXPECT_EQ(clear->color.a, 1.0f);
  EXPECT_EQ(w.resource<render::Msaa>()->samples, 4);
  EXPECT_EQ(w.resource<render::DirectionalShadowMap>()->size, 2048u);
  EXPECT_EQ(w.resource<Mode>()->save_path, "/s/savegame.json");
  EXPECT_EQ(w.resource<Mode>()->scenario, BotScenario::Research);

  const Selection& sel = *w.resource<Selection>();
  EXPECT_EQ(sel.tool, 255);
  EXPECT_EQ(sel.kind, 0);
  EXPECT_EQ(sel.conveyor_dir, Dir::north);
  EXPECT_TRUE(w.resource<Intent>()->actions.empty());
  EXPECT_EQ(w.resource<Intent>()->frame, FrameInput{});
  // Compared as a whole through operator==, with the values given in member order. Where only some
  // members matter, or a type is spelled out below, single checks or std::tie are used instead.
  EXPECT_EQ(*w.resource<GhostInfo>(), (GhostInfo{0, 0, 0, 0, 255, 255, false}));
  EXPECT_EQ(*w.resource<Overlay>(), (Overlay{0, false}));
  const SaveStatus& save = *w.resource<SaveStatus>();
  EXPECT_FALSE(save.last_saved);
  EXPECT_FALSE(save.last_error);
  EXPECT_EQ(save.timer.period, 5.0f);
  // Nothing has elapsed at start-up, so a full 5 s period has to pass before the timer first
  // fires.
  EXPECT_EQ(save.timer.elapsed, 0.0f);
  EXPECT_EQ(save.saves, 0u);
  EXPECT_FALSE(save.autosave_held);
  EXPECT_TRUE(w.resource<EngineEvents>()->events.empty());
  EXPECT_EQ(*w.resource<ScreenshotQueue>(), ScreenshotQueue{});
  EXPECT_EQ(*w.resource<FrameStats>(), FrameStats{});
  EXPECT_EQ(w.resource<WorldReset>()->generation, 0u);
  const CameraRig& rig = *w.resource<CameraRig>();
  EXPECT_EQ(rig.position, glm::vec3(0.0f));
  EXPECT_EQ(rig.pivot, glm::vec3(0.0f));
  EXPECT_EQ(rig.shake, 0.0f);
  EXPECT_FALSE(rig.initialised);
  const PlayerAnim& anim = *w.resource<PlayerAnim>();
  // The tied members and the tuple values pair up by position, so both lists have to be changed
  // together.
  EXPECT_EQ(std::tie(anim.phase, anim.speed, anim.yaw, anim.air, anim.last_x, anim.last_z, anim.initialised),
            std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false));
  EXPECT_EQ(w.resource<BotState>()->stage, 0u);
  EXPECT_TRUE(w.resource<BotState>()->log.empty());
  EXPECT_EQ(*w.resource<StartupLoad>(), StartupLoad{});
  EXPECT_EQ(w.resource<DigCooldown>()->seconds, 0.0f);
  EXPECT_TRUE(w.resource<VoxelDirty>()->chunks.empty());
  // No single chunk is listed, but the full rebuild is requested, so the start state does not mean
  // that there is nothing to do.
  EXPECT_TRUE(w.resource<VoxelDirty>()->full_rebuild);
  const AimState& aim = *w.resource<AimState>();
  EXPECT_EQ(aim.block, 255);
  EXPECT_EQ(aim.distance, 0.0f);
  EXPECT_EQ(aim.origin, (std::array<float, 3>{}));
  EXPECT_EQ(aim.dir, (std::array<float, 3>{}));
  EXPECT_FALSE(aim.in_reach);
  const BlockGhost& bg = *w.resource<BlockGhost>();
  EXPECT_EQ(std::tie(bg.x, bg.y, bg.z, bg.reason, bg.block, bg.active, bg.valid),
            std::make_tuple(0, 0, 0, u8{255}, u8{0}, false, false));
  const ConveyorGhost& cg = *w.resource<ConveyorGhost>();
  EXPECT_EQ(std::tie(cg.x, cg.z, cg.reason, cg.dir, cg.active, cg.valid),
            std::make_tuple(0, 0, u8{255}, Dir::north, false, false));
  EXPECT_EQ(*w.resource<EnergyWatch>(), (EnergyWatch{-100.0f, false}));
  EXPECT_EQ(*w.resource<EventCounters>(), EventCounters{});
  // Ties the type to exactly 24 counters of u32 size. Adding one stops the build here until the
  // number is updated.
  static_assert(sizeof(EventCounters) == 24 * sizeof(u32));
  EXPECT_FALSE(w.resource<LastLoaded>()->state);
  EXPECT_EQ(*w.resource<ResearchUi>(), (ResearchUi{0, false}));
  EXPECT_EQ(*w.resource<M4Overlay>(), (M4Overlay{0, false, false}));
  EXPECT_EQ(*w.resource<LaunchFx>(), (LaunchFx{std::nullopt, 0}));
  const VehicleAnim& rover = *w.resource<VehicleAnim>();
  EXPECT_EQ(std::tie(rover.wheel_angle, rover.pitch, rover.roll, rover.dust_timer, rover.initialised),
            std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f, false));
  EXPECT_TRUE(w.has_resource<ecs::Events<ToastEvent>>());
  // Only build_app has run at this point, not the Startup chain, so code that needs Game must not
  // run before the first step.
  EXPECT_FALSE(w.has_resource<Game>()) << "the first Startup step makes Game";
}

TEST(AppLayout, FirstStartupStepInsertsGameBeforeTheNext) {
  ecs::App app;
  build_app(app, Mode{}, quiet_sources());
  bool seen = false;
  // Added after build_app has registered its own chain, and it asks for Game as a resource, which
  // must exist by the time the probe runs. The flag stays false unless the probe really ran and
  // found the expected seed.
  app.add_startup(ecs::system("probe", [&](ecs::Res<Game> g) { seen = g->state.seed == 20261221u; }));
  app.run_startup();
  EXPECT_TRUE(seen);
}

// Whole periods are counted and the remainder is carried over. 4.0 s gives none; 1.5 s more makes
// 5.5, which is one period with 0.5 left; 10 s more makes 10.5, which is two. A zero or negative
// step must count nothing.
TEST(AppLayout, RepeatingTimerCountsWholePeriods) {
  RepeatingTimer t{5.0f, 0.0f};
  EXPECT_EQ(t.tick(4.0f), 0u);
  EXPECT_EQ(t.tick(1.5f), 1u);
  EXPECT_FLOAT_EQ(t.elapsed, 0.5f);
  EXPECT_EQ(t.tick(10.0f), 2u);
  EXPECT_EQ(t.tick(0.0f), 0u);
  EXPECT_EQ(t.tick(-1.0f), 0u);
}

}  // namespace
}  // namespace korvan::app
