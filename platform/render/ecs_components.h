#pragma once
// Components and resources through which ECS entities become renderables, lights and the
// camera. Colours are linear RGB (convert sRGB values with srgb()/srgb_to_linear()).
// An entity is drawn when it has Mesh3d, MeshMaterial3d and a GlobalTransform; it is
// shown when its InheritedVisibility says so (no visibility components: shown).
#include <cmath>
#include <cstdint>
#include <string>

#include <math/vec3.h>
#include <math/vec4.h>

#include "ecs/name.h"
#include "render/material.h"
#include "render/mesh.h"

namespace korvan::render {

class Renderer;

struct Mesh3d {
  MeshHandle mesh;
};

struct MeshMaterial3d {
  MaterialHandle material;
};

struct NotShadowCaster {};
struct NotShadowReceiver {};

using ecs::Name;

struct CascadeShadowConfig {
  int cascades = 3;
  float bounds[3] = {26.f, 55.857f, 120.f};  // far bound of each cascade, metres
  // Where the first cascade's detail is meant to start, metres. Filament has no near bound for
  // cascades; this becomes its shadow near hint (shadows nearer are drawn, less sharply).
  float min_distance = 1.f;

  // Far bounds growing geometrically from `first_far` to `max_distance`:
  // bound i = first_far × (max_distance / first_far)^(i / (cascades − 1)).
  static CascadeShadowConfig geometric(int cascades, float first_far, float max_distance) {
    CascadeShadowConfig c;
    c.cascades = cascades < 1 ? 1 : (cascades > 3 ? 3 : cascades);
    for (int i = 0; i < 3; ++i) {
      const int k = i < c.cascades ? i : c.cascades - 1;
      c.bounds[i] = c.cascades == 1 ? max_distance
                                    : first_far * std::pow(max_distance / first_far, float(k) / float(c.cascades - 1));
    }
    return c;
  }
};

struct DirectionalLight {
  float3 color{1, 1, 1};
  float illuminance = 10000;  // lux
  bool shadows_enabled = false;
  float shadow_depth_bias = 0.02f;
  float shadow_normal_bias = 1.8f;
};

// Point and spot lights never cast shadows here.
struct PointLight {
  float3 color{1, 1, 1};
  float intensity = 0;  // lumens
  float range = 20;     // metres, where the light fades out
};

struct SpotLight {
  float3 color{1, 1, 1};
  float intensity = 0;  // lumens
  float range = 20;
  float inner_angle = 0;  // radians from the axis (local −Z)
  float outer_angle = 0.785f;
};

struct Camera3d {
  float fov_y = 0.9075712f;  // radians
  float near = 0.1f;
  float far = 900.f;
};

// Linear distance fog, on the camera entity.
struct DistanceFog {
  float3 color{0, 0, 0};
  float3 directional_light_color{0, 0, 0};
  float directional_light_exponent = 20;
  float start = 0, end = 100;
};

// Resources.
struct AmbientLight {
  float3 color{1, 1, 1};
  float brightness = 80;
};

struct ClearColor {
  float4 color{0, 0, 0, 1};  // linear
};

struct Msaa {
  uint8_t samples = 4;
};

// Size of each shadow-map cascade of the sun, in texels (a power of two).
struct DirectionalShadowMap {
  uint32_t size = 2048;
};

// The renderer the sync system writes to (not owned).
struct RenderContext {
  Renderer* renderer = nullptr;
};

// Event: a frame reached the screen. `time` in seconds on the renderer's clock; `interval` the
// seconds since the frame before it (0 for the first). Sent in the update after the renderer saw it.
struct FramePresented {
  double time = 0;
  float interval = 0;
};

}  // namespace korvan::render
