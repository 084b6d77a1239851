/*
 * Spawns the model table's parts and then a point light, all as children of the building's root,
 * so the light's position is in the model's frame and turns with it.
 */
#include "actors/building_builder.h"

#include "actors/building_markers.h"
#include "actors/building_models.h"
#include "actors/model_parts.h"
#include "render/color.h"
#include "render/ecs_components.h"

namespace korvan::app {

void spawn_building_model(ecs::ChildSpawner& children, const BuildingState& building, const Meshes3d& meshes,
                          const Mats& mats) {
  const BuildingModel& model = building_model(building.kind);
  spawn_parts(children, model.parts, PartAssets{meshes, mats, building.id});

  // Dark until the animation gives it the intensity the building's state calls for.
  const StatusLight& l = model.light;
  render::PointLight light;
  // The table states light colours in sRGB, while the light is given them in linear form.
  light.color = render::srgb_to_linear(render::float3{l.color_srgb.r, l.color_srgb.g, l.color_srgb.b});
  light.intensity = 0;
  light.range = l.range;
  children.spawn(light, ecs::Transform::from_xyz(l.at.x, l.at.y, l.at.z), ecs::Visibility::Inherited,
                 BuildingLight{building.id, static_cast<u8>(building.kind)});
}

}  // namespace korvan::app
