/*
 * Feeds fixed frame times to FrameStats and checks that averages appear once the window reaches a
 * quarter second, and that negative or NaN times still count as frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/frame_stats.h"

using korvan::render::FrameStats;

TEST(FrameStats, AveragesOverQuarterSecondWindows) {
  FrameStats s;
  for (int i = 0; i < 4; ++i) s.add(0.05);
  EXPECT_EQ(s.fps(), 0);  // window still open at 0.2 s
  s.add(0.05);
  EXPECT_NEAR(s.fps(), 20.0, 1e-9);
  EXPECT_NEAR(s.frame_ms(), 50.0, 1e-9);
  EXPECT_EQ(s.frames(), 5u);
}

TEST(FrameStats, BadDeltasCountAsZero) {
  FrameStats s;
  s.add(-1);
  s.add(std::nan(""));
  EXPECT_EQ(s.last_dt(), 0);
  EXPECT_EQ(s.frames(), 2u);
}
