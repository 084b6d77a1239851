// The terrain's colours against values worked out separately, step by step in emulated single precision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voxel/terrain_colors.h"

namespace korvan::app {
namespace {

// Checks the terrain colours from the bottom up: the integer hash, the value noise made from it, a
// column's base colours, then the linear colours of its voxels. The seed gives the streams, the
// streams with x and z give a column's colours, and those colours, with a layer or a jitter where
// needed, give the final shade. The colour tables belong to this seed, so changing it means
// working them out again.
constexpr u32 kSeed = 20261221;

void expect_colour(float3 got, float3 want, const std::string& what) {
  // EXPECT_FLOAT_EQ allows 4 units in the last place, and a failed channel does not stop the other
  // two from being reported.
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

TEST(TerrainColors, HashSpreadsOverTheUnitInterval) {
  const std::vector<std::pair<u32, float>> cases = {
      {0u, 0.0f}, {1u, 0.94464975595f}, {0xDEADBEEFu, 0.18634684384f}, {0xFFFFFFFFu, 0.96882587671f}};
  for (const auto& [v, want] : cases) EXPECT_FLOAT_EQ(hash01(v), want) << v;
}

TEST(TerrainColors, ValueNoiseMeetsTheLatticeAtWholeCoordinates) {
  // At a lattice point the smoothstep weights are 0: the noise is the hash of that point alone.
  const u32 stream = color_streams(kSeed).field2;
  for (const auto& [i, k] : std::vector<std::pair<i32, i32>>{{0, 0}, {3, -2}, {-17, 40}}) {
    // The casts wrap negative coordinates modulo 2^32, so -2 enters the product as 0xFFFFFFFE. At
    // (0, 0) both products vanish and the hash sees the stream alone.
    const float want = hash01((static_cast<u32>(i) * 0x165667B1u) ^ (static_cast<u32>(k) * 0x27D4EB2Fu) ^ stream);
    EXPECT_FLOAT_EQ(value_noise_2d(static_cast<float>(i), static_cast<float>(k), stream), want) << i << "," << k;
  }
  // Halfway between two lattice points along u the weight is exactly one half.
  const float a = value_noise_2d(5.0f, 1.0f, stream), b = value_noise_2d(6.0f, 1.0f, stream);
  // Smoothstep at one half is 0.25 · (3 − 1) = 0.5, the plain midpoint. The second coordinate
  // stays whole, so the neighbouring row adds nothing.
  EXPECT_FLOAT_EQ(value_noise_2d(5.5f, 1.0f, stream), a + (b - a) * 0.5f);
}

TEST(TerrainColors, ColumnColoursOfTheDefaultWorld) {
  struct Case {
    i32 x, z;
    float3 grass_top, grass_side, dirt, stone;
  };
  // The columns mix both signs of x and z, so an error in handling negative coordinates shows up
  // here.
  const std::vector<Case> cases = {
      {0,
       0,
       {0.241585791f, 0.644798458f, 0.384041399f},
       {0.191438273f, 0.539796054f, 0.326464236f},
       {0.607160628f, 0.419981718f, 0.27515763f},
       {0.547872484f, 0.573584378f, 0.633611202f}},
      {-384,
       383,
       {0.248305708f, 0.639050603f, 0.379209757f},
       {0.195616961f, 0.5366081f, 0.323128879f},
       {0.591483355f, 0.40927726f, 0.268050462f},
       {0.57708472f, 0.602005064f, 0.657880127f}},
      {137,
       -52,
       {0.154005229f, 0.529198945f, 0.322216153f},
       {0.134379968f, 0.454271972f, 0.281824291f},
       {0.481477082f, 0.328150123f, 0.218284532f},
       {0.473363429f, 0.498221725f, 0.559071898f}},
      {383,
       -384,
       {0.237850666f, 0.622169495f, 0.369810849f},
       {0.187018096f, 0.51938355f, 0.313371688f},
       {0.553271294f, 0.381643176f, 0.250754148f},
       {0.528526843f, 0.552926779f, 0.609460235f}},
  };
  const ColorStreams streams = color_streams(kSeed);
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.z);
    const ColumnColors got = column_colors(streams, c.x, c.z);
    expect_colour(got.grass_top, c.grass_top, "grass top " + at);
    expect_colour(got.grass_side, c.grass_side, "grass side " + at);
    expect_colour(got.dirt, c.dirt, "dirt " + at);
    expect_colour(got.stone, c.stone, "stone " + at);
  }
}

TEST(TerrainColors, VoxelColoursAreJitteredShadedAndLinear) {
  const ColorStreams streams = color_streams(kSeed);
  const ColumnColors column = column_colors(streams, 10, -7);
  // The jitter depends on the layer as well as the column, which is why it is passed separately;
  // the side colour below needs the column alone.
  expect_colour(grass_top_linear(column, voxel_jitter(streams, 10, 20, -7)),
                {0.0335606821f, 0.295773387f, 0.0992983505f}, "grass top at layer 20");
  expect_colour(grass_side_linear(column), {0.0228675418f, 0.203013137f, 0.072049737f}, "grass side");
  // Dirt darkens with its depth below the layer under the grass (level 20: grass 19, then 18, 17 ...).
  expect_colour(dirt_linear(column, 20, 17), {0.204395711f, 0.0916269198f, 0.0403340012f}, "dirt at depth 1");
  // Depth is level − 2 − layer, here 20 − 2 − 5 = 13. The darkening is no common factor on the
  // linear channels: from depth 1 to 13 red keeps about 0.835 and blue about 0.852.
  expect_colour(dirt_linear(column, 20, 5), {0.170661807f, 0.077145502f, 0.0343663655f}, "dirt at depth 13");
  // Layer 19 would have depth −1, which must clamp to the 0 of layer 18 and not brighten the dirt.
  expect_colour(dirt_linear(column, 20, 19), dirt_linear(column, 20, 18), "the grass layer's dirt, at depth 0");
  // Layer 20 has depth 40 − 2 − 20 = 18 and layer 0 has 38; equal colours show that the darkening
  // stops at 18.
  expect_colour(dirt_linear(column, 40, 0), dirt_linear(column, 40, 20), "dirt 18 layers down and deeper");
  // Stone is darker near the bottom and reaches its full colour from layer 36 on.
  expect_colour(stone_linear(column, 3), {0.142147675f, 0.15714924f, 0.19620049f}, "stone at layer 3");
  expect_colour(stone_linear(column, 40), {0.217739403f, 0.24123165f, 0.302505285f}, "stone at layer 40");
  expect_colour(stone_linear(column, 36), stone_linear(column, 40), "stone from 6 m up");
}

}  // namespace
}  // namespace korvan::app
