// The milestone overlays' timers and the launch clock.
#include "overlays.h"

#include <gtest/gtest.h>

namespace korvan::app {
namespace {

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

}  // namespace
}  // namespace korvan::app
