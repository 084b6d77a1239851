// What the window tests of the scene bring themselves: a camera and the scene's sun and ambient light
// while the game has none of its own, and the HUD hidden, since their pictures are of the scene; tests
// of the models hide the backdrop too.
#pragma once

#include <set>
#include <string>

#include "ecs/ecs.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "ui/style.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app::testing {

// Every parentless UI node gets display None: the HUD's panels would cover the scene at the edges.
inline void hide_hud(const ecs::Query<ui::Style, ecs::Without<ecs::Parent>>& hud_roots) {
  hud_roots.each([](ui::Style& style) {
    if (style.display != ui::Display::None) style.display = ui::Display::None;
  });
}

// The sky, the bodies in it, the sea and the motes hidden: behind the models they would leave no pixel at
// the clear colour, and smoke or a moving part would stand out far less against them.
inline void hide_backdrop(ecs::Commands& commands,
                          const ecs::Query<ecs::Entity, const ecs::Name, ecs::Without<ecs::Visibility>>& named) {
  static const std::set<std::string> kBackdrop = {"SkyDome",       "Stars",      "Sun",  "SunHalo", "FarPlanet",
                                                  "FarPlanetBand", "PlanetRing", "Moon", "Ocean",   "Mote"};
  named.each([&](ecs::Entity e, const ecs::Name& n) {
    if (kBackdrop.contains(n.value)) commands.entity(e).insert(ecs::Visibility::Hidden);
  });
}

// A MainCamera when the game has no camera, and the scene's sun and ambient light when it has no sun: by
// day, or as the day-night cycle sets them at night.
inline void bring_camera_and_sun(ecs::Commands& commands, bool has_camera, bool has_sun, bool night = false) {
  if (!has_camera) commands.spawn(render::Camera3d{}, ecs::Transform{}, MainCamera{}, ecs::Name{"MainCamera"});
  if (has_sun) return;
  render::DirectionalLight sun;
  sun.color = night ? render::srgb_to_linear(render::float3{0.55f, 0.68f, 1.0f})
                    : render::srgb_to_linear(render::float3{1.0f, 0.9f, 0.78f});
  sun.illuminance = night ? 260 : 7200;
  sun.shadows_enabled = true;
  commands.spawn(sun, ecs::Transform{{0, 0, 0}, look_along({0.5214621f, -0.7420808f, -0.4211810f})}, SunLight{},
                 ecs::Name{"SunLight"});
  const render::float3 ambient = night ? render::float3{0.26f, 0.34f, 0.72f} : render::float3{0.52f, 0.66f, 0.95f};
  commands.insert_resource(render::AmbientLight{render::srgb_to_linear(ambient), night ? 70.0f : 300.0f});
}

}  // namespace korvan::app::testing
