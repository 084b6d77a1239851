#include "world/camera_lights.h"

#include "render/color.h"
#include "render/ecs_components.h"
#include "world/daylight.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

render::float3 linear(glm::vec3 srgb) { return render::srgb_to_linear(render::float3{srgb.r, srgb.g, srgb.b}); }

// Three cascades whose far bounds grow geometrically from 26 m to 120 m. Filament has neither a near
// bound for the first cascade nor blending between cascades: the 8 m becomes the distance shadows are
// sharpest from, and the cascades meet without overlap.
render::CascadeShadowConfig sun_cascades() {
  render::CascadeShadowConfig c = render::CascadeShadowConfig::geometric(3, 26.0f, 120.0f);
  c.min_distance = 8.0f;
  return c;
}

}  // namespace

void setup_camera_and_lights(ecs::Commands commands) {
  using namespace daylight_look;
  const render::DirectionalLight sun{.color = linear(kSunColor.day),
                                     .illuminance = kSunLux.day,
                                     .shadows_enabled = true,
                                     .shadow_depth_bias = 0.025f,
                                     .shadow_normal_bias = 1.4f};
  commands.spawn(sun, sun_cascades(), ecs::Transform{kSunLightPosition}.with_rotation(look_along(-kSunLightPosition)),
                 ecs::Name{"SunLight"}, SunLight{});

  const render::DistanceFog fog{.color = linear(kFogColor.day),
                                .directional_light_color = linear(kFogLightColor.day),
                                .directional_light_exponent = 20.0f,
                                .start = kFogStart.day,
                                .end = kFogEnd.day};
  commands.spawn(render::Camera3d{.fov_y = 0.9075712f, .near = 0.1f, .far = 900.0f}, fog, MainCamera{},
                 ecs::Name{"MainCamera"}, ecs::Transform{kCameraStart}.with_rotation(look_along(kCameraStartLook)));

  commands.insert_resource(render::AmbientLight{linear(kAmbientColor.day), kAmbientBrightness.day});
}

}  // namespace korvan::app
