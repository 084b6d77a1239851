// The day-night cycle: the game clock turned into the sun light, the ambient light, the camera's fog
// and the tint of the sky, the sun disc and its halos. A pure function of the game time, so it follows
// saves, loads and pauses without any state of its own.
#pragma once

#include <glm/glm.hpp>

#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "shared/resources.h"
#include "world/assets.h"
#include "world/camera_lights.h"
#include "world/main_camera.h"

namespace korvan::app {

// Everything the cycle writes, ready to write: light, ambient and fog colours linear; material colours
// linear RGBA.
struct DayNightLook {
  render::float3 sun_color;
  float sun_lux = 0;
  render::float3 ambient_color;
  float ambient_brightness = 0;
  render::float3 fog_color, fog_light_color;
  float fog_start = 0, fog_end = 0;
  render::float4 sky, sun_disc, sun_halo, sun_halo_inner, sun_halo_outer;
};

// The look at daylight factor m (clamped to 0 … 1): night at 0, full day at 1.
DayNightLook day_night_look(float m);

// Every frame, from the game time's daylight factor: the SunLight lights, the ambient light, the
// MainCamera fogs, then the sky, sun, sun_halo and both halo layer materials.
void update_day_night(ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::ResMut<render::AmbientLight> ambient,
                      ecs::Query<render::DirectionalLight, ecs::With<SunLight>> suns,
                      ecs::Query<render::DistanceFog, ecs::With<MainCamera>> fogs);

}  // namespace korvan::app
