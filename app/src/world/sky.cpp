/*
 * Computes the dome and the stars as unindexed triangles with a colour per vertex. Both builders
 * fill a SkyBuffers, whose three arrays must stay the same length, and move it into
 * render::triangle_list. sky_dome walks a latitude-longitude grid and colours each corner through
 * sky_color. star_field runs scatter_stars and then band_stars on one running seed, so a change in
 * the scatter's draws also moves the band. kSunDirection links the two meshes: the glow centres on
 * it and stars close to it are left out.
 */
#include "world/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/color.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;

render::float3 f3(glm::vec3 v) { return {v.x, v.y, v.z}; }

float smoothstep(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// One elevation band of the gradient: from `lower` at weight 0 to `upper` at weight 1.
struct Band {
  glm::vec3 lower, upper;
};
// Each band starts at the colour where its neighbour ends, which keeps the gradient free of seams;
// a shared colour has to be changed in both bands.
const Band kBelowHorizon{{0.13f, 0.34f, 0.46f}, {0.03f, 0.07f, 0.14f}};
const Band kHorizon{{0.13f, 0.34f, 0.46f}, {0.075f, 0.2f, 0.35f}};
const Band kLow{{0.075f, 0.2f, 0.35f}, {0.04f, 0.11f, 0.24f}};
const Band kHigh{{0.04f, 0.11f, 0.24f}, {0.015f, 0.032f, 0.085f}};

glm::vec3 mix_band(const Band& band, float w) { return band.lower - (band.lower - band.upper) * std::min(1.0f, w); }

// A point on the upper sky at height y and turn theta.
glm::vec3 on_sphere(float y, float theta) {
  // Rounding can carry y slightly above 1, and the max keeps the square root from turning that
  // into NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  return {r * std::cos(theta), y, r * std::sin(theta)};
}

void scatter_stars(SkyBuffers& out, std::uint32_t& seed, StarField& field) {
  for (int attempt = 0; attempt < 620; ++attempt) {
    const float u1 = next_random(seed), u2 = next_random(seed);
    // Drawing the height evenly spreads the stars evenly over the sphere's area; drawing the
    // elevation angle evenly would crowd them at the zenith.
    const glm::vec3 dir = on_sphere(0.03f + 0.97f * u1, kTau * u2);
    // The limit is the cosine of about 10°. A dropped attempt has used two draws instead of seven
    // and is not repeated, so fewer than 620 stars may be placed.
    if (glm::dot(dir, kSunDirection) > 0.985f) continue;  // lost in the sun's glare
    const bool big = next_random(seed) > 0.93f;
    const float u4 = next_random(seed);
    const float size = big ? 1.2f + 0.79999995f * u4 : 0.45f + 0.5f * u4;
    const float u5 = next_random(seed);
    const float v = big ? 3.2f + 1.8f * u5 : 0.9f + 1.6999999f * u5;
    const bool warm = next_random(seed) < 0.18f;
    // Drawn even for a warm star, which ignores it, so every kept star uses the same number of
    // draws.
    const bool blue = next_random(seed) < 0.3f;
    const glm::vec4 color = warm   ? glm::vec4(v, 0.78f * v, 0.56f * v, 1.0f)
                            : blue ? glm::vec4(0.72f * v, 0.9f * v, v, 1.0f)
                                   : glm::vec4(v, v, v, 1.0f);
    push_octahedron(out, dir, size, color);
    ++field.scatter_stars;
  }
}

void band_stars(SkyBuffers& out, std::uint32_t& seed, StarField& field) {
  // The cap on tries ends the loop even if too few directions fall inside the band.
  while (field.band_tries < 4000 && field.band_stars < 380) {
    ++field.band_tries;
    const float u1 = next_random(seed), u2 = next_random(seed);
    const glm::vec3 dir = on_sphere(0.02f + 0.98f * u1, kTau * u2);
    // Keeps directions within about 7.5° of the band's great circle and at least about 14° from
    // the sun.
    if (std::abs(glm::dot(dir, kStarBandAxis)) > 0.13f || glm::dot(dir, kSunDirection) > 0.97f) continue;
    const float size = 0.32f + 0.38f * next_random(seed);
    const float v = 0.45f + 0.75000006f * next_random(seed);
    push_octahedron(out, dir, size, {0.85f * v, 0.9f * v, v, 1.0f});
    ++field.band_stars;
  }
}

}  // namespace

glm::vec3 sky_color(glm::vec3 p) {
  const float inv = 1.0f / glm::length(p);
  // A zero-length p has an infinite inverse and becomes the zero vector, which gives the plain
  // horizon colour with no glow or haze.
  const glm::vec3 n = std::isfinite(inv) && inv > 0.0f ? p * inv : glm::vec3(0.0f);
  const float t = n.y;
  const float d = glm::dot(n, kSunDirection);

  glm::vec3 c0;
  float e = t;  // how high the haze opposite the sun stands
  if (t < 0.0f) {
    // The colour below the horizon is fully reached at t of about −0.385; at t = −0.2 the weight
    // is 0.52.
    c0 = mix_band(kBelowHorizon, std::min(1.0f, -2.6f * t));
    e = 0.0f;
  } else if (t < 0.2f) {
    c0 = mix_band(kHorizon, smoothstep(t / 0.2f));
  } else if (t < 0.55f) {
    // At t = 0.375 the weight is smoothstep(0.5) = 0.5, halfway between the band's two colours.
    c0 = mix_band(kLow, smoothstep((t - 0.2f) / 0.35f));
  } else {
    c0 = mix_band(kHigh, smoothstep((t - 0.55f) / 0.45f));
  }

  const float s = std::clamp(d, 0.0f, 1.0f);
  // The high power makes a tight core and the lower ones a wide falloff. Straight at the sun the
  // sum is 1.43: red saturates, while green gains only about 0.74 and blue 0.34, so the glow is
  // warm.
  const float glow = 0.95f * std::pow(s, 24.0f) + 0.38f * std::pow(s, 6.0f) + 0.1f * (s * s);
  const float r = std::min(1.0f, c0.r + glow);
  const float g = std::min(1.0f, glow * 0.56f * 0.92f + c0.g);
  const float b = std::min(1.0f, glow * 0.33f * 0.72f + c0.b);

  const float away = std::clamp(-d, 0.0f, 1.0f);
  // Directly opposite the sun, where e is 0, k is 0.35 and adds 0.14 red, 0.084 green and about
  // 0.28 blue. The cube narrows the haze, and height halves it towards the zenith.
  const float k = (1.0f - 0.5f * std::min(1.0f, e)) * (away * away * away) * 0.35f;
  return {std::min(1.0f, r + 0.4f * k), std::min(1.0f, g + 0.24f * k), std::min(1.0f, b + 0.62f * 1.3f * k)};
}

void sky_vertex_color(SkyBuffers& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  for (const glm::vec3& p : {a, b, c}) {
    out.positions.push_back(f3(p));
    out.normals.push_back(f3(-p / glm::length(p)));
    out.colors.push_back(render::srgb_to_linear(render::float4(f3(sky_color(p)), 1.0f)));
  }
}

void push_octahedron(SkyBuffers& out, glm::vec3 direction, float size, glm::vec4 color) {
  static const glm::vec3 kCorners[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  // Indices into kCorners, where 0 and 1 are the top and bottom tips; eight faces give 24 vertices
  // per star.
  static const int kFaces[8][3] = {{0, 2, 4}, {0, 4, 3}, {0, 3, 5}, {0, 5, 2},
                                   {1, 4, 2}, {1, 3, 4}, {1, 5, 3}, {1, 2, 5}};
  const glm::vec3 centre = kStarRadius * direction;
  for (const auto& face : kFaces)
    for (int corner : face) {
      out.positions.push_back(f3(centre + size * kCorners[corner]));
      out.normals.push_back(f3(-direction));
      out.colors.push_back({color.r, color.g, color.b, color.a});
    }
}

render::MeshData sky_dome() {
  // One row and column more than there are bands and steps: column 48 lands on column 0 again and
  // closes the dome.
  glm::vec3 p[25][49];
  for (int i = 0; i <= 24; ++i) {
    const float phi = static_cast<float>(i) * kPi / 24.0f;
    for (int j = 0; j <= 48; ++j) {
      const float theta = static_cast<float>(j) * kTau / 48.0f;
      p[i][j] = kSkyRadius * glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    }
  }
  SkyBuffers out;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 48; ++j) {
      // At the top pole the corners of row 0 coincide, so this triangle has no area there; at the
      // bottom pole the same happens to the second one. The dome has 24 × 48 × 6 = 6912 vertices.
      sky_vertex_color(out, p[i][j], p[i][j + 1], p[i + 1][j]);
      sky_vertex_color(out, p[i][j + 1], p[i + 1][j + 1], p[i + 1][j]);
    }
  return render::triangle_list(std::move(out.positions), std::move(out.normals), std::move(out.colors));
}

StarField star_field() {
  StarField field;
  SkyBuffers out;
  std::uint32_t seed = kStarSeed;
  scatter_stars(out, seed, field);
  band_stars(out, seed, field);
  field.mesh = render::triangle_list(std::move(out.positions), std::move(out.normals), std::move(out.colors));
  return field;
}

}  // namespace korvan::app
