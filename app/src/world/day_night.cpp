/*
 * Turns the game clock into lighting. daylight gives a factor m, day_night_look blends the night
 * and day values at that m, and update_day_night copies the result into the lights, the fog and
 * the shared materials. All of these are overwritten on every run, so a change made to them
 * elsewhere lasts only until the next one.
 */
#include "world/day_night.h"

#include <algorithm>

#include "engine/walk.h"
#include "render/color.h"
#include "world/backdrop.h"
#include "world/daylight.h"

namespace korvan::app {
namespace {

render::float3 linear_from_srgb(glm::vec3 c) { return render::srgb_to_linear(render::float3{c.r, c.g, c.b}); }
render::float4 rgba(glm::vec3 c, float a = 1.0f) { return {c.r, c.g, c.b, a}; }

// The halo colour stays; only its alpha fades, to nothing at night.
render::float4 halo(float full_alpha, float m) { return rgba(kSunHaloColor, DayNight<float>{0.0f, full_alpha}.at(m)); }

// Handles are empty without a renderer. The colour is set on the shared material itself, so every
// entity using it changes at once.
void set_color(const render::MaterialHandle& material, render::float4 color) {
  if (material) material->set_base_color(color);
}

}  // namespace

DayNightLook day_night_look(float m) {
  using namespace daylight_look;
  // Outside 0 … 1 the blend would extrapolate: m = −0.1 would give a sun of 260 − 694 = −434 lux.
  m = std::clamp(m, 0.0f, 1.0f);
  // Light, ambient and fog colours are blended in sRGB and decoded afterwards; decoding first
  // would keep both ends but shift the shades between. The sky and sun disc tables are already
  // linear and are not decoded. At m = 0.5 the sun has 260 + 6940 × 0.5 = 3730 lux.
  return DayNightLook{
      .sun_color = linear_from_srgb(kSunColor.at(m)),
      .sun_lux = kSunLux.at(m),
      .ambient_color = linear_from_srgb(kAmbientColor.at(m)),
      .ambient_brightness = kAmbientBrightness.at(m),
      .fog_color = linear_from_srgb(kFogColor.at(m)),
      .fog_light_color = linear_from_srgb(kFogLightColor.at(m)),
      .fog_start = kFogStart.at(m),
      .fog_end = kFogEnd.at(m),
      .sky = rgba(kSkyTint.at(m)),
      .sun_disc = rgba(kSunDisc.at(m)),
      .sun_halo = halo(kSunHaloAlpha, m),
      .sun_halo_inner = halo(kSunHaloAlpha * kHaloLayers[0].alpha, m),
      .sun_halo_outer = halo(kSunHaloAlpha * kHaloLayers[1].alpha, m),
  };
}

void update_day_night(ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::ResMut<render::AmbientLight> ambient,
                      ecs::Query<render::DirectionalLight, ecs::With<SunLight>> suns,
                      ecs::Query<render::DistanceFog, ecs::With<MainCamera>> fogs) {
  const DayNightLook look = day_night_look(daylight(game->state.time));
  suns.each([&](render::DirectionalLight& light) {
    light.color = look.sun_color;
    light.illuminance = look.sun_lux;
  });
  ambient->color = look.ambient_color;
  ambient->brightness = look.ambient_brightness;
  fogs.each([&](render::DistanceFog& fog) {
    fog.color = look.fog_color;
    fog.directional_light_color = look.fog_light_color;
    fog.start = look.fog_start;
    fog.end = look.fog_end;
  });
  set_color(mats->sky, look.sky);
  set_color(mats->sun, look.sun_disc);
  set_color(mats->sun_halo, look.sun_halo);
  set_color(mats->sun_halo_inner, look.sun_halo_inner);
  set_color(mats->sun_halo_outer, look.sun_halo_outer);
}

}  // namespace korvan::app
