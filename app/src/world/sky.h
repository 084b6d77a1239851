// The sky dome and the star field: two static meshes made once at start-up from fixed numbers, the same
// in every run and every world. The dome's vertex colours carry the gradient, the glow around the sun
// and the haze opposite it; the day-night cycle only tints the dome's material.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "render/mesh_data.h"

namespace korvan::app {

// Where the visible sun stands, as a unit vector. The sky glow, the stars' keep-out zone and the sun disc
// share it; the sun light has a direction of its own.
inline const glm::vec3 kSunDirection{-0.1800226f, 0.055006903f, -0.98212326f};
// The axis of the great circle the star band runs along.
inline const glm::vec3 kStarBandAxis{0.4205681f, 0.720974f, -0.550744f};
inline constexpr std::uint32_t kStarSeed = 99539473;  // 5EEDA11
inline constexpr float kSkyRadius = 380.0f;
inline constexpr float kStarRadius = 345.0f;

// Triangle-list buffers of a sky mesh.
struct SkyBuffers {
  std::vector<render::float3> positions, normals;
  std::vector<render::float4> colors;  // linear RGBA
};

// The sky's colour seen along p (any length), in sRGB before decoding; every channel within [0, 1].
glm::vec3 sky_color(glm::vec3 p);

// Appends the dome triangle a, b, c: each corner with its inward normal and its sky colour, decoded to
// linear.
void sky_vertex_color(SkyBuffers& out, glm::vec3 a, glm::vec3 b, glm::vec3 c);

// Appends one star: an axis-aligned octahedron 345 m along the unit `direction`, its corners `size` m
// from the centre, every vertex facing back along the direction, in `color` as given (HDR allowed).
void push_octahedron(SkyBuffers& out, glm::vec3 direction, float size, glm::vec4 color);

// The dome of radius 380 m: 24 bands × 48 steps, two triangles each, no vertex shared.
render::MeshData sky_dome();

struct StarField {
  render::MeshData mesh;
  int scatter_stars = 0;  // placed by the 620 tries over the upper sky
  int band_stars = 0;     // placed along the band
  int band_tries = 0;     // tries the band took to place them
};

// The stars from kStarSeed: a scatter over the upper sky, then the band.
StarField star_field();

}  // namespace korvan::app
