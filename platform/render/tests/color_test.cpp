/*
 * Pins the colour decoding and camera exposure formulas to precomputed numbers, so an accidental
 * change to either one fails here instead of shifting the brightness of everything drawn.
 */
#include <gtest/gtest.h>

#include "render/color.h"
#include "render/exposure.h"

using namespace korvan::render;

TEST(Color, SrgbDecodingPinnedValues) {
  // (c + 0.055)/1.055)^2.4 above the knee, c/12.92 below it.
  EXPECT_FLOAT_EQ(srgb_to_linear(0.f), 0.f);
  EXPECT_FLOAT_EQ(srgb_to_linear(1.f), 1.f);
  // 0.04 lies just under the knee and takes the linear branch: 0.04 / 12.92 ≈ 0.0031.
  EXPECT_NEAR(srgb_to_linear(0.04f), 0.04f / 12.92f, 1e-7);
  EXPECT_NEAR(srgb_to_linear(0.5f), 0.2140411f, 1e-6);
  EXPECT_NEAR(srgb_to_linear(143.f / 255.f), 0.2746773f, 1e-6);
  float4 c = srgb(0.5f, 0.f, 1.f, 0.84f);
  EXPECT_FLOAT_EQ(c.a, 0.84f);  // alpha is not a colour channel
}

TEST(Exposure, CalibrationIsEv100NinePointSeven) {
  EXPECT_FLOAT_EQ(kSceneEv100, 9.7f);
  EXPECT_NEAR(exposure_from_ev100(kSceneEv100), 1.0 / (1.2 * std::pow(2.0, 9.7)), 1e-9);
  EXPECT_NEAR(1.0f / exposure_from_ev100(kSceneEv100), 997.9, 0.2);
}
