/*
 * The rover's body is described here as a table of part rows, built in code once and then turned
 * into entities under a root that the caller owns. Fixed rows come first, then rows that carry a
 * marker: lenses, wheels and cargo boxes, which other systems later find and switch or turn. The
 * two spot lights have no row and are spawned directly afterwards. Lenses and lights share the
 * same x offsets, and each light's position and aim start from the same constants.
 */
#include "actors/rover_model.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "actors/model_rows.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "world/look_along.h"

namespace korvan::app {
namespace {

using namespace rows;

constexpr float kHeadlightX[] = {-0.4f, 0.4f};
// Only y and z are used; each lamp supplies its own x.
constexpr glm::vec3 kHeadlightAt{0, 0.82f, 1.02f};

// Takes the row by value and hands it back, so a row written inline can get its marker inside one
// push_back.
PartRow with_marker(PartRow row, PartMarker marker, bool hidden = false) {
  row.marker = std::move(marker);
  row.hidden = hidden;
  return row;
}

// A tyre on its side (the cylinder's axis along X), with the hub through it and an orange block off the
// axle that shows the wheel turning.
PartRow wheel(float x, float z, bool front) {
  // The quarter turn about Z lays the cylinder's own Y axis along X. The centre at 0.3 is half the
  // 0.6 diameter, so the tyre just touches the root's ground plane; change both together. In the
  // children below, local y therefore runs along the axle and local x points away from it.
  PartRow row{mesh::cylinder, mat::suit_dark, {x, 0.3f, z}, turn_z(kHalfPi), {0.6f, 0.24f, 0.6f}};
  row.marker = VehicleWheel{x, front};
  row.children = {
      {mesh::cylinder, mat::suit_metal, {0, 0, 0}, none, {0.24f, 1.06f, 0.24f}},
      {mesh::cube, mat::accent_orange, {0.24f, 0, 0}, none, {0.1f, 0.34f, 0.34f}},
  };
  return row;
}

std::vector<PartRow> rover_rows() {
  std::vector<PartRow> p = {
      // Hull, trim and cab.
      {mesh::cube, mat::dark_metal, {0, 0.52f, 0}, none, {1.3f, 0.26f, 2.05f}},
      {mesh::cube, mat::steel, {0, 0.72f, 0}, none, {1.18f, 0.22f, 1.55f}},
      {mesh::cube, mat::accent_orange, {0, 0.6f, 0}, none, {1.24f, 0.07f, 1.98f}},
      {mesh::cube, mat::steel, {0, 1.0f, 0.12f}, none, {0.82f, 0.38f, 0.8f}},
      {mesh::cube, mat::visor, {0, 1.03f, 0.54f}, none, {0.7f, 0.24f, 0.06f}},
      {mesh::cube, mat::dark_metal, {0, 1.21f, 0.16f}, none, {0.9f, 0.06f, 0.84f}},
      // Roll bar behind the cab.
      {mesh::cube, mat::dark_metal, {-0.43f, 1.16f, -0.28f}, none, {0.08f, 0.42f, 0.08f}},
      {mesh::cube, mat::dark_metal, {0.43f, 1.16f, -0.28f}, none, {0.08f, 0.42f, 0.08f}},
      {mesh::cube, mat::dark_metal, {0, 1.36f, -0.28f}, none, {0.94f, 0.08f, 0.08f}},
      // Cargo bed.
      {mesh::cube, mat::dark_metal, {0, 0.9f, -0.8f}, none, {1.04f, 0.07f, 0.52f}},
      {mesh::cube, mat::suit_metal, {-0.5f, 0.98f, -0.8f}, none, {0.05f, 0.18f, 0.52f}},
      {mesh::cube, mat::suit_metal, {0.5f, 0.98f, -0.8f}, none, {0.05f, 0.18f, 0.52f}},
      // Antenna, bumper, tail lights.
      {mesh::cylinder, mat::suit_metal, {0, 1.42f, -0.56f}, none, {0.036f, 0.85f, 0.036f}},
      {mesh::sphere, mat::spark_ingot, {0, 1.87f, -0.56f}, none, {0.1f, 0.1f, 0.1f}},
      {mesh::cube, mat::dark_metal, {0, 0.46f, 1.04f}, none, {1.3f, 0.14f, 0.12f}},
      {mesh::cube, mat::suit_orange, {-0.5f, 0.66f, -1.02f}, none, {0.16f, 0.08f, 0.04f}},
      {mesh::cube, mat::suit_orange, {0.5f, 0.66f, -1.02f}, none, {0.16f, 0.08f, 0.04f}},
  };
  for (float x : kHeadlightX)
    p.push_back(
        with_marker({mesh::cube, mat::suit_glow, {x, 0.78f, 1.03f}, none, {0.16f, 0.1f, 0.04f}}, VehicleLens{}));
  // Front row first, left before right in each row.
  constexpr std::array<std::pair<float, bool>, 3> kWheelRows{{{0.7f, true}, {0.0f, false}, {-0.7f, false}}};
  for (const auto& [z, front] : kWheelRows)
    for (float x : {-0.7f, 0.7f}) p.push_back(wheel(x, z, front));
  // The boxes start hidden and are told apart by index, 0 at x −0.28 and 1 at 0.28. Their
  // undersides lie at 1.06 − 0.13 = 0.93, just below the bed's top at 0.935, so no gap shows.
  for (std::uint64_t i = 0; i < 2; ++i)
    p.push_back(with_marker(
        {mesh::cube, mat::accent_orange, {i == 0 ? -0.28f : 0.28f, 1.06f, -0.8f}, none, {0.34f, 0.26f, 0.42f}},
        VehicleCargoBox{i}, true));
  return p;
}

// Dark and hidden until the headlights are switched on.
render::SpotLight headlight() {
  render::SpotLight l;
  l.color = render::srgb_to_linear(render::float3{1.0f, 0.93f, 0.74f});
  l.intensity = 0;
  l.range = 28;
  l.inner_angle = 0.26f;
  l.outer_angle = 0.42f;
  return l;
}

}  // namespace

// For x = 0.4 the direction is (0.55 − 0.4, 0.3 − 0.82, 14 − 1.02) = (0.15, −0.52, 12.98), about
// 0.7° outwards and 2.3° down. The target's x scales with x, so the other lamp mirrors it.
glm::quat headlight_rotation(float x) {
  const glm::vec3 from{x, kHeadlightAt.y, kHeadlightAt.z};
  const glm::vec3 to{1.375f * x, 0.3f, 14.0f};
  return look_along(to - from);
}

void spawn_vehicle_parts(ecs::ChildSpawner& children, const Meshes3d& meshes, const Mats& mats) {
  static const std::vector<PartRow> rows = rover_rows();
  static const std::string no_building;
  spawn_parts(children, rows, PartAssets{meshes, mats, no_building});
  for (float x : kHeadlightX)
    children.spawn(headlight(), ecs::Transform{{x, kHeadlightAt.y, kHeadlightAt.z}, headlight_rotation(x)},
                   ecs::Visibility::Hidden, VehicleHeadlight{});
}

}  // namespace korvan::app
