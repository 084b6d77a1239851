// A load in play clears the shell's transient effects once; start-up and unchanged generations do nothing.
#include "gameplay/world_reset.h"

#include <gtest/gtest.h>

#include <tuple>

#include "main/schedules.h"
#include "shared/state_lists.h"

namespace korvan::app {
namespace {

TEST(WorldReset, ANewGenerationClearsOnceAndKeepsTheCursor) {
  u32 seen = 0;
  VehicleAnim anim{5, 0.2f, -0.1f, 0.5f, true};
  LaunchFx launch{"b2", 3};
  M4Overlay m4{1.0f, true, false};
  ResearchUi research{4, true};
  EXPECT_FALSE(reset_on_new_generation(seen, 0, anim, launch, m4, research));
  EXPECT_TRUE(research.open);
  EXPECT_TRUE(reset_on_new_generation(seen, 2, anim, launch, m4, research));
  EXPECT_EQ(seen, 2u);
  EXPECT_EQ(std::tie(anim.wheel_angle, anim.pitch, anim.roll, anim.dust_timer, anim.initialised),
            std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f, false));
  EXPECT_EQ(launch, LaunchFx{});
  EXPECT_EQ(m4, M4Overlay{});
  EXPECT_EQ(research, (ResearchUi{4, false}));
  research.open = true;
  EXPECT_FALSE(reset_on_new_generation(seen, 2, anim, launch, m4, research));
  EXPECT_TRUE(research.open);
}

// A load swaps the state and raises the generation: the pending final overlay never shows, the stage
// overlay stays, and the state lists follow the loaded state.
TEST(WorldReset, ALoadInPlayIsFollowedByTheSystems) {
  ecs::App app;
  Mode mode;
  mode.bot = true;  // keep the player's save path out of it
  build_app(app, mode, real_sources());
  app.run_frames(2, 1.0f / 60);
  ecs::World& w = app.world();
  w.resource<M4Overlay>()->pending = true;
  w.resource<Overlay>()->visible = true;
  w.resource<ResearchUi>()->open = true;
  GameState loaded = w.resource<Game>()->state;
  BuildingState lab;
  lab.id = "b40";
  lab.kind = BuildingType::lab;
  loaded.buildings.push_back(lab);
  w.resource<Game>()->state = loaded;
  w.resource<WorldReset>()->generation += 1;
  app.run_frames(1, 1.0f / 60);
  EXPECT_EQ(*w.resource<M4Overlay>(), M4Overlay{});
  EXPECT_FALSE(w.resource<ResearchUi>()->open);
  EXPECT_TRUE(w.resource<Overlay>()->visible);
  const auto labs = collect_labs(w.resource<Game>()->state.buildings);
  ASSERT_EQ(labs.size(), 1u);
  EXPECT_EQ(labs[0].get().id, "b40");
  app.run_frames(200, 1.0f / 60);
  EXPECT_FALSE(w.resource<M4Overlay>()->visible);
}

// Effects alive when the load is seen go with that frame's commands; without a load they live on.
TEST(WorldReset, ALoadRemovesEveryParticleAndRing) {
  ecs::App app;
  Mode mode;
  mode.bot = true;
  build_app(app, mode, real_sources());
  app.run_frames(1, 1.0f / 60);
  ecs::World& w = app.world();
  auto spawn = [&](auto effect) {
    const ecs::Entity e = w.spawn();
    w.insert(e, ecs::Transform::from_xyz(0, 30, 0), effect);
  };
  Particle p;
  p.life = p.max_life = 100;
  for (int i = 0; i < 5; ++i) spawn(p);
  spawn(ShockRing{0, 100, 1, 2, {0, 30, 0}});
  auto effects = [&] {
    return ecs::Query<ecs::Entity, ecs::With<Particle>>(w, 0).count() +
           ecs::Query<ecs::Entity, ecs::With<ShockRing>>(w, 0).count();
  };
  app.run_frames(2, 1.0f / 60);
  EXPECT_EQ(effects(), 6u);
  w.resource<WorldReset>()->generation += 1;
  app.run_frames(1, 1.0f / 60);
  EXPECT_EQ(effects(), 0u);
}

}  // namespace
}  // namespace korvan::app
