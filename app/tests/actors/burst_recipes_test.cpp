// The event recipes: seeds from positions (same event, same place, same picture), the bursts' counts
// and materials, and their rings.
#include "actors/burst_recipes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/effects_fixture.h"

namespace korvan::app {
namespace {

using testing::EffectsScene;
using Counts = std::map<const render::Material*, int>;

// Row by row this pins how a float becomes a 32-bit seed term: NaN and anything below zero give 0,
// fractions are cut off (3.7 becomes 3), and values past the range stop at 4294967295. C++ leaves
// a plain cast of an out-of-range float undefined, so these edges need a rule of their own.
TEST(BurstRecipes, SeedTermsSaturateAndTruncate) {
  struct Row {
    float v;
    std::uint32_t want;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 4294967040 is the largest float below 2^32, since floats there are 256 apart, and it must pass
  // through unchanged. The next float, 4294967296, is the first that has to saturate.
  for (const Row& r : {Row{std::nanf(""), 0},
                       {-3.5f, 0},
                       {-0.0f, 0},
                       {0.99f, 0},
                       {3.7f, 3},
                       {4294967040.0f, 4294967040u},
                       {4294967296.0f, 4294967295u},
                       {inf, 4294967295u}})
    EXPECT_EQ(u32s(r.v), r.want) << r.v;
}

// Two separate scenes get the same calls in the same order. The results are compared with exact
// equality, because equal seeds must give equal draws and not merely similar ones.
TEST(BurstRecipes, TheSameEventAtTheSamePlaceLooksTheSame) {
  EffectsScene a, b;
  auto ca = a.commands(), cb = b.commands();
  fx_smelted(ca, a.meshes(), a.mats(), {3.2f, 1.1f, -4.0f}, {3.8f, 0.7f, -4.0f});
  fx_smelted(cb, b.meshes(), b.mats(), {3.2f, 1.1f, -4.0f}, {3.8f, 0.7f, -4.0f});
  fx_block_dug(ca, a.meshes(), a.mats(), {1.25f, 2.0f, 3.0f}, 3);
  fx_block_dug(cb, b.meshes(), b.mats(), {1.25f, 2.0f, 3.0f}, 3);
  const auto pa = a.particles(), pb = b.particles();
  // Smelting gives 16 + 12 particles and the dug block 12 + 8 + 8, 56 together. The smelting ring
  // is not a particle and is not counted.
  ASSERT_EQ(pa.size(), 16u + 12u + 12u + 8u + 8u);
  ASSERT_EQ(pa.size(), pb.size());
  for (std::size_t i = 0; i < pa.size(); ++i) {
    EXPECT_EQ(pa[i].first.velocity, pb[i].first.velocity) << i;
    EXPECT_EQ(pa[i].first.life, pb[i].first.life) << i;
    EXPECT_EQ(pa[i].second.rotation, pb[i].second.rotation) << i;
  }
}

// A negative x of -7.5 counts as 0 in the seed, and the test expects nothing of the position to be
// left in it, although y and z are positive.
TEST(BurstRecipes, GatherAtNegativeXSeedsFromTheResourceAlone) {
  EffectsScene fx, manual;
  auto c = fx.commands();
  fx_gather(c, fx.meshes(), fx.mats(), {-7.5f, 2.0f, 9.0f}, 1, false);
  // The first burst alone, spawned by hand from the seed the recipe should use.
  std::uint32_t seed = 1u * 2654435761u ^ 0x51F15Eu;
  auto m = manual.commands();
  spawn_burst(m, manual.meshes(), item_material(manual.mats(), 1), {-7.5f, 2.0f, 9.0f},
              {13, 0.9f, 3.0f, 1.4f, 4.2f, 8.5f, 0.45f, 0.95f, 0.07f, 0.17f, 0.4f, 0, ParticleShape::Shard}, seed);
  const auto got = fx.particles(), want = manual.particles();
  ASSERT_EQ(want.size(), 13u);
  // The gather spawns more than this one burst, so the loop runs over the 13 wanted particles and
  // compares them with the first 13 of the recipe.
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].first.velocity, want[i].first.velocity) << i;
}

TEST(BurstRecipes, CountsMaterialsAndRings) {
  EffectsScene fx;
  const Mats& m = fx.mats();
  auto c = fx.commands();
  auto mat = [](const render::MaterialHandle& h) { return h.get(); };
  const auto ore = item_material(m, 0);

  struct Row {
    const char* what;
    std::function<void(ecs::Commands&)> run;
    // Particles are summed by material over the whole event, so two bursts in one material show up
    // as a single number.
    Counts want;
    // Compared as a list, so the order in which the rings come out matters as well as their radii.
    std::vector<std::pair<float, float>> rings;  // start and end radius
  };
  const std::vector<Row> rows = {
      {"ordinary pick",
       [&](auto& c) {
         fx_gather(c, fx.meshes(), m, {1, 2, 3}, 0, false);
       },
       {{mat(ore), 20}},
       {}},
      {"last pick",
       [&](auto& c) {
         fx_gather(c, fx.meshes(), m, {1, 2, 3}, 0, true);
       },
       {{mat(ore), 29}, {mat(m.dust), 10}},
       {}},
      {"stone dug",
       [&](auto& c) {
         // Block 3 uses one material for both of its debris bursts, so 12 + 8 appear as 20. The
         // grass row below shows the same two bursts apart.
         fx_block_dug(c, fx.meshes(), m, {1, 2, 3}, 3);
       },
       {{mat(m.spark_stone), 20}, {mat(m.dust), 8}},
       {}},
      {"grass dug",
       [&](auto& c) {
         fx_block_dug(c, fx.meshes(), m, {1, 2, 3}, 1);
       },
       {{mat(m.lamp_lime), 12}, {mat(m.spark_soil), 8}, {mat(m.dust), 8}},
       {}},
      {"air dug",
       [&](auto& c) {
         // Block 0 has no debris material of its own: all three bursts fall back to dust, 12 + 8 +
         // 8 = 28.
         fx_block_dug(c, fx.meshes(), m, {1, 2, 3}, 0);
       },
       {{mat(m.dust), 28}},
       {}},
      {"smelted",
       [&](auto& c) {
         fx_smelted(c, fx.meshes(), m, {1, 2, 3}, {2, 2, 3});
       },
       {{mat(m.lamp_orange), 16}, {mat(m.spark_ingot), 12}},
       {{0.25f, 1.9f}}},
      {"assembled gear",
       [&](auto& c) {
         fx_assembled(c, fx.meshes(), m, {1, 2, 3}, 9);
       },
       {{mat(m.spark_gear), 10}, {mat(m.dust), 6}},
       {}},
      {"mined copper",
       [&](auto& c) {
         fx_mined(c, fx.meshes(), m, {1, 2, 3}, 1);
       },
       {{mat(m.spark_copper_ore), 6}},
       {}},
      {"technology",
       [&](auto& c) {
         fx_tech_unlocked(c, fx.meshes(), m, {1, 2, 3});
       },
       {{mat(m.lamp_teal), 16}, {mat(m.spark_copper_wire), 10}, {mat(m.lamp_amber), 6}},
       {{0.4f, 3.2f}}},
      {"satellite",
       [&](auto& c) {
         fx_satellite_launched(c, fx.meshes(), m, {1, 2, 3});
       },
       {{mat(m.flame), 26}, {mat(m.spark_ingot), 16}, {mat(m.lamp_orange), 14}},
       {{0.8f, 7.5f}, {0.5f, 5.0f}}},
      {"cycle",
       [&](auto& c) {
         fx_cycle_complete(c, fx.meshes(), m, {1, 2, 3});
       },
       {{mat(m.spark_ingot), 26}, {mat(m.lamp_green), 18}, {mat(m.lamp_orange), 14}},
       {{0.8f, 6.5f}, {0.4f, 4.6f}}},
      {"cosmodrome placed",
       [&](auto& c) {
         // Kind 6 differs from kind 0 in the last row only by the ring's end radius, 2.5 against
         // 2.2.
         fx_building_placed(c, fx.meshes(), m, {1, 2, 3}, 6);
       },
       {{mat(m.dust), 30}, {mat(m.spark_ingot), 14}},
       {{0.7f, 2.5f}}},
      {"generator placed",
       [&](auto& c) {
         fx_building_placed(c, fx.meshes(), m, {1, 2, 3}, 0);
       },
       {{mat(m.dust), 30}, {mat(m.spark_ingot), 14}},
       {{0.7f, 2.2f}}},
  };
  for (const Row& r : rows) {
    // Without this the particles and rings of earlier rows would be added to the counts of the
    // next.
    fx.clear_effects();
    r.run(c);
    // The whole map is compared, so a burst in an unexpected material fails the row just as a
    // wrong count does.
    EXPECT_EQ(fx.particles_by_material(), r.want) << r.what;
    std::vector<std::pair<float, float>> rings;
    for (const ShockRing& ring : fx.rings()) rings.emplace_back(ring.start_radius, ring.end_radius);
    EXPECT_EQ(rings, r.rings) << r.what;
  }
}

TEST(BurstRecipes, TheLandingRingOfACosmodromeGrowsToTwoAndAHalfMetres) {
  EffectsScene fx;
  auto c = fx.commands();
  fx_building_placed(c, fx.meshes(), fx.mats(), {0, 1, 0}, 6);
  const auto rings = fx.rings();
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].life, 0.55f);
  // The ring is given a point 0.05 above the building's y. This is the stored origin, not the
  // drawn height, which spawn_shock_ring raises further.
  EXPECT_EQ(rings[0].origin, glm::vec3(0, 1.05f, 0));
}

}  // namespace
}  // namespace korvan::app
