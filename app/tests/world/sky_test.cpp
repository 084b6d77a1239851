// The sky dome and the star field as built, checked against the numbers they must come to.
#include "world/sky.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/color.h"

namespace korvan::app {
namespace {

glm::vec3 v3(render::float3 v) { return {v.x, v.y, v.z}; }

TEST(SkyDome, HasItsVertexCountAndEveryPointOnTheSphereFacingIn) {
  const render::MeshData dome = sky_dome();
  ASSERT_EQ(dome.vertex_count(), 6912u);
  EXPECT_EQ(dome.triangle_count(), 2304u);
  EXPECT_TRUE(dome.indices.empty()) << "no vertex is shared";
  EXPECT_EQ(dome.check(), "");
  int at_zenith = 0;
  for (std::size_t i = 0; i < dome.vertex_count(); ++i) {
    const glm::vec3 p = v3(dome.positions[i]), n = v3(dome.normals[i]);
    EXPECT_NEAR(glm::length(p), kSkyRadius, 1e-3);
    EXPECT_NEAR(glm::dot(n, -p / kSkyRadius), 1.0f, 1e-5) << "normal points inwards";
    if (p == glm::vec3(0, kSkyRadius, 0)) ++at_zenith;
    const render::float4 c = dome.colors[i];
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(c[k], 0.0f);
      EXPECT_LE(c[k], 1.0f);
    }
    EXPECT_EQ(c.a, 1.0f);
  }
  // The top ring is one point: three of the six corners of each of the first band's 48 cells.
  EXPECT_EQ(at_zenith, 48 * 3);
  // The first vertex is the zenith, coloured as the zenith is, decoded to linear.
  const glm::vec3 zenith = sky_color({0, 1, 0});
  EXPECT_FLOAT_EQ(dome.colors[0].r, render::srgb_to_linear(zenith.r));
  EXPECT_FLOAT_EQ(dome.colors[0].b, render::srgb_to_linear(zenith.b));
}

TEST(SkyDome, ColourAlongSingleDirections) {
  struct Case {
    const char* where;
    glm::vec3 direction, srgb;
  };
  const Case cases[] = {
      {"zenith", {0, 1, 0}, {0.0153f, 0.0322f, 0.0851f}},
      {"nadir", {0, -1, 0}, {0.0300f, 0.0700f, 0.1400f}},
      {"horizon away from the sun", {0, 0, 1}, {0.2626f, 0.4196f, 0.7272f}},
      {"the sun itself", kSunDirection, {1.0f, 1.0f, 0.779f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Any length gives the same colour.
    for (float scale : {1.0f, kSkyRadius}) {
      const glm::vec3 got = sky_color(c.direction * scale);
      EXPECT_NEAR(got.r, c.srgb.r, 6e-5);
      EXPECT_NEAR(got.g, c.srgb.g, 6e-5);
      EXPECT_NEAR(got.b, c.srgb.b, 6e-4);
    }
  }
}

TEST(StarField, FixedSeedPlacesItsCounts) {
  const StarField field = star_field();
  EXPECT_EQ(field.scatter_stars, 610) << "10 of the 620 tries fall in the sun's glare";
  EXPECT_EQ(field.band_stars, 380);
  EXPECT_EQ(field.band_tries, 2656);
  EXPECT_EQ(field.mesh.vertex_count(), 23760u);
  EXPECT_EQ(field.mesh.vertex_count(), 990u * 24);
  EXPECT_EQ(field.mesh.check(), "");
}

// A star's direction is its vertices' reversed normal; its centre 345 m out along it.
struct Star {
  glm::vec3 direction, centre;
  float size;
  render::float4 color;
};
Star star(const render::MeshData& m, std::size_t index) {
  const std::size_t v = index * 24;
  Star s;
  s.direction = -v3(m.normals[v]);
  // The first face starts at the top corner (0, +size, 0); the fifth at the bottom one.
  const glm::vec3 top = v3(m.positions[v]), bottom = v3(m.positions[v + 12]);
  s.centre = (top + bottom) / 2.0f;
  s.size = (top.y - bottom.y) / 2.0f;
  s.color = m.colors[v];
  return s;
}

TEST(StarField, FirstStarFromTheSeed) {
  const render::MeshData m = star_field().mesh;
  const Star first = star(m, 0);
  EXPECT_NEAR(first.direction.x, -0.0754636750f, 1e-7);
  EXPECT_NEAR(first.direction.y, 0.0304114223f, 1e-7);
  EXPECT_NEAR(first.direction.z, 0.9966846704f, 1e-7);
  EXPECT_NEAR(first.size, 0.5614592f, 2e-5);
  EXPECT_NEAR(glm::length(first.centre - kStarRadius * first.direction), 0.0f, 1e-4);
  // A normal white star (u6 = 0.288, u7 = 0.380) of brightness 0.9 + 1.6999999 × u5.
  EXPECT_FLOAT_EQ(first.color.r, 1.6727546f);
  EXPECT_FLOAT_EQ(first.color.g, 1.6727546f);
  EXPECT_FLOAT_EQ(first.color.b, 1.6727546f);
  EXPECT_EQ(first.color.a, 1.0f);
}

TEST(StarField, NoStarInTheSunsGlareAndTheBandOnItsCircle) {
  const render::MeshData m = star_field().mesh;
  float brightest = 0;
  for (std::size_t i = 0; i < 990; ++i) {
    const Star s = star(m, i);
    const float toward_sun = glm::dot(s.direction, kSunDirection);
    if (i < 610) {
      EXPECT_LE(toward_sun, 0.985f) << i;
      EXPECT_GE(s.direction.y, 0.03f - 1e-6f) << "upper sky only";
    } else {
      EXPECT_LE(toward_sun, 0.97f) << i;
      EXPECT_LE(std::abs(glm::dot(s.direction, kStarBandAxis)), 0.13f) << i;
      EXPECT_GE(s.size, 0.32f - 1e-5f);
      EXPECT_LE(s.size, 0.70f + 1e-5f);
    }
    brightest = std::max({brightest, s.color.r, s.color.g, s.color.b});
  }
  EXPECT_GT(brightest, 3.2f) << "big stars glow beyond 1";
  EXPECT_LE(brightest, 5.0f);
}

TEST(StarField, OctahedronCornersAndNormals) {
  SkyBuffers out;
  push_octahedron(out, {0, 0, 1}, 2.0f, {3, 2, 1, 1});
  ASSERT_EQ(out.positions.size(), 24u);
  // Face (0, 2, 4): up, +X, +Z from the centre at (0, 0, 345).
  EXPECT_EQ(v3(out.positions[0]), glm::vec3(0, 2, 345));
  EXPECT_EQ(v3(out.positions[1]), glm::vec3(2, 0, 345));
  EXPECT_EQ(v3(out.positions[2]), glm::vec3(0, 0, 347));
  // Last face (1, 2, 5): down, +X, −Z.
  EXPECT_EQ(v3(out.positions[21]), glm::vec3(0, -2, 345));
  EXPECT_EQ(v3(out.positions[23]), glm::vec3(0, 0, 343));
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(v3(out.normals[i]), glm::vec3(0, 0, -1));
    EXPECT_EQ(out.colors[i], (render::float4{3, 2, 1, 1})) << "colour kept as given";
  }
}

}  // namespace
}  // namespace korvan::app
