// The milestone overlays' timers and the launch clock.
#include "gameplay/overlays.h"

#include <gtest/gtest.h>

namespace korvan::app {
namespace {

enum class TestSet { Events };

TEST(Overlays, StageOverlayLastsMoreThanFourteenSeconds) {
  Overlay o{0, true};
  for (int i = 0; i < 56; ++i) tick_stage_overlay(o, 0.25f);
  EXPECT_TRUE(o.visible);
  EXPECT_EQ(o.timer, 14.0f);
  tick_stage_overlay(o, 0.25f);
  EXPECT_FALSE(o.visible);
  // Hidden, it no longer counts.
  tick_stage_overlay(o, 0.25f);
  EXPECT_EQ(o.timer, 14.25f);
}

TEST(Overlays, FinalOverlayShowsAfterItsDelayAndClosesTheTree) {
  M4Overlay m{0, true, false};
  ResearchUi r{3, true};
  LaunchFx l;
  for (int i = 0; i < 8; ++i) tick_final_overlay(m, r, l, 0.25f);  // 2.0 s
  EXPECT_TRUE(m.pending);
  EXPECT_TRUE(r.open);
  tick_final_overlay(m, r, l, 0.25f);  // 2.25 s: shown, its own clock from 0 (not 0.05)
  EXPECT_EQ(m, (M4Overlay{0, false, true}));
  EXPECT_EQ(r, (ResearchUi{3, false}));
  for (int i = 0; i < 47; ++i) tick_final_overlay(m, r, l, 0.25f);  // 11.75 s
  EXPECT_TRUE(m.visible);
  tick_final_overlay(m, r, l, 0.25f);
  EXPECT_FALSE(m.visible);
  EXPECT_EQ(l, LaunchFx{});  // no launch: its clock stands
}

TEST(Overlays, LaunchClockRunsOnceALaunchIsSet) {
  M4Overlay m;
  ResearchUi r;
  LaunchFx l{"b3", 0};
  for (int i = 0; i < 4; ++i) tick_final_overlay(m, r, l, 0.5f);
  EXPECT_EQ(l.timer, 2.0f);
}

// The continue button acts in the frame its interaction changes to pressed, even before the 14 s are up,
// and a button held down across frames acts only once.
TEST(Overlays, TheContinueButtonHidesTheStageOverlayWhenPressed) {
  ecs::App app;
  app.configure_sets(ecs::Stage::Update, {TestSet::Events});
  app.add_systems(ecs::Stage::Update, TestSet::Events, ecs::system<tick_overlay>());
  app.insert_resource(Overlay{0, true});
  ecs::World& w = app.world();
  const ecs::Entity button = w.spawn();
  w.insert(button, ContinueButton{}, ui::Interaction::Hovered);
  const ecs::Entity other = w.spawn();  // a pressed button that is not the continue button
  w.insert(other, ui::Interaction::Pressed);
  auto overlay = [&] { return *w.resource<Overlay>(); };

  app.update(0.5f);
  EXPECT_TRUE(overlay().visible);
  w.insert(button, ui::Interaction::Pressed);
  app.update(0.5f);
  EXPECT_FALSE(overlay().visible);
  EXPECT_EQ(overlay().timer, 1.0f);

  *w.resource<Overlay>() = Overlay{0, true};  // shown again while the button is still held
  app.update(0.5f);
  EXPECT_TRUE(overlay().visible);
  w.insert(button, ui::Interaction::None);
  app.update(0.5f);
  EXPECT_TRUE(overlay().visible);
}

}  // namespace
}  // namespace korvan::app
