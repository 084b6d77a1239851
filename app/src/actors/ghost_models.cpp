/*
 * Describes each placement ghost as a list of part rows, one function per building kind, with the
 * same three mast rows appended by with_mast. ghost_model builds all the lists on its first call
 * and returns spans into that static storage, so callers may keep a span without owning anything.
 * ghost_name reads a parallel table by the same code. The order of both tables has to follow the
 * BuildingType codes.
 */
#include "actors/ghost_models.h"

#include <array>
#include <cmath>
#include <vector>

#include "actors/model_rows.h"

namespace korvan::app {
namespace {

using namespace rows;

// A ghost part: every one is drawn in the ghost material.
PartRow part(MeshSlot mesh, glm::vec3 at, Turn turn, glm::vec3 scale) {
  // The remaining PartRow fields keep their defaults, so a ghost part has no marker, name or
  // children and is not hidden by itself.
  return {mesh, mat::building_ghost, at, turn, scale};
}

// A thin pole with a gem and a ring high above the ghost, so that it can be found behind hills.
void add_locator_mast(std::vector<PartRow>& p) {
  p.push_back(part(mesh::cylinder, {0, 1.9f, 0}, none, {0.035f, 3.8f, 0.035f}));
  p.push_back(part(mesh::ico_sphere_coarse, {0, 4.15f, 0}, turn_y(0.6f), {0.36f, 0.36f, 0.36f}));
  p.push_back(part(mesh::torus, {0, 3.85f, 0}, none, {0.66f, 0.18f, 0.66f}));
}

// The first row is the base plate, its y half its height scale (0.12 for 0.24), as in the other
// kinds' lists. The three rings around the column sit 0.35 apart. This list also stands in for
// unknown codes.
std::vector<PartRow> generator() {
  return {
      part(mesh::cylinder, {0, 0.12f, 0}, none, {1.32f, 0.24f, 1.32f}),
      part(mesh::cylinder, {0, 0.62f, 0}, none, {0.92f, 0.8f, 0.92f}),
      part(mesh::cylinder, {0, 1.15f, 0}, none, {0.3f, 1.4f, 0.3f}),
      part(mesh::torus, {0, 0.75f, 0}, none, {0.74f, 0.6f, 0.74f}),
      part(mesh::torus, {0, 1.1f, 0}, none, {0.74f, 0.6f, 0.74f}),
      part(mesh::torus, {0, 1.45f, 0}, none, {0.74f, 0.6f, 0.74f}),
      part(mesh::cylinder, {0, 1.82f, 0}, none, {0.98f, 0.2f, 0.98f}),
      part(mesh::cylinder, {0.5f, 2.35f, -0.32f}, none, {0.15f, 1.0f, 0.15f}),
      part(mesh::torus, {0, 0.05f, 0}, none, {1.62f, 0.16f, 1.62f}),
  };
}

std::vector<PartRow> smelter() {
  return {
      part(mesh::cube, {0, 0.13f, 0}, none, {2.36f, 0.26f, 1.88f}),
      part(mesh::cube, {0, 0.88f, 0}, none, {1.58f, 1.26f, 1.38f}),
      part(mesh::cube, {0, 1.56f, 0}, none, {1.74f, 0.12f, 1.54f}),
      part(mesh::cylinder, {-0.48f, 2.1f, -0.3f}, none, {0.25f, 1.38f, 0.25f}),
      part(mesh::cube, {0, 0.74f, 0.71f}, none, {0.82f, 0.56f, 0.08f}),
      part(mesh::cube, {0.66f, 0.32f, 0.94f}, none, {0.84f, 0.12f, 0.54f}),
      part(mesh::torus, {0, 0.05f, 0}, none, {1.78f, 0.16f, 1.78f}),
  };
}

// The two uprights mirror each other at x ±0.38 and share z -0.34 with the crossbeam. The cube at
// {0, 1.3, 0.2} is where press_ram_place rests an idle ram.
std::vector<PartRow> assembler() {
  return {
      part(mesh::cube, {0, 0.07f, 0}, none, {1.52f, 0.14f, 1.42f}),
      part(mesh::cube, {0, 0.62f, 0}, none, {1.22f, 0.9f, 1.14f}),
      part(mesh::cube, {-0.38f, 1.06f, -0.34f}, none, {0.15f, 1.72f, 0.26f}),
      part(mesh::cube, {0.38f, 1.06f, -0.34f}, none, {0.15f, 1.72f, 0.26f}),
      part(mesh::cube, {0, 1.88f, -0.34f}, none, {0.98f, 0.22f, 0.36f}),
      part(mesh::cube, {0, 1.3f, 0.2f}, none, {0.36f, 0.32f, 0.36f}),
      part(mesh::torus, {0, 1.58f, 0.2f}, none, {0.22f, 0.4f, 0.22f}),
  };
}

std::vector<PartRow> auto_miner() {
  return {
      part(mesh::cube, {0, 0.21f, 0}, none, {1.1f, 0.42f, 1.1f}),
      part(mesh::cylinder, {0, 1.02f, -0.28f}, none, {0.13f, 1.24f, 0.13f}),
      part(mesh::sphere, {0, 1.84f, -0.28f}, none, {0.24f, 0.24f, 0.24f}),
      part(mesh::cylinder, {0, 1.0f, 0.24f}, none, {0.3f, 0.42f, 0.3f}),
      part(mesh::torus, {0, 1.24f, 0.24f}, none, {0.46f, 0.55f, 0.46f}),
      part(mesh::ico_sphere_coarse, {0, 0.62f, 0.24f}, turn_y(0.6f), {0.34f, 0.52f, 0.34f}),
  };
}

std::vector<PartRow> storage() {
  return {
      part(mesh::cube, {0, 0.07f, 0}, none, {1.38f, 0.14f, 1.16f}),
      part(mesh::cube, {0, 0.6f, 0}, none, {1.25f, 0.86f, 1.05f}),
      part(mesh::cube, {0, 1.08f, 0}, none, {1.33f, 0.12f, 1.13f}),
      part(mesh::cylinder, {0.34f, 1.28f, -0.1f}, none, {0.2f, 0.24f, 0.2f}),
  };
}

// The sphere's 0.78 equals the resting size that lab_core_scale returns.
std::vector<PartRow> lab() {
  return {
      part(mesh::cylinder, {0, 0.11f, 0}, none, {1.06f, 0.22f, 1.06f}),
      part(mesh::sphere, {0, 0.62f, 0}, none, {0.78f, 0.78f, 0.78f}),
      part(mesh::torus, {0, 1.05f, 0}, none, {0.62f, 0.16f, 0.62f}),
      part(mesh::cylinder, {0, 1.25f, 0}, none, {0.04f, 0.5f, 0.04f}),
  };
}

std::vector<PartRow> cosmodrome() {
  std::vector<PartRow> p = {
      part(mesh::cube, {0, 0.11f, 0}, none, {2.2f, 0.22f, 2.2f}),
      part(mesh::cylinder, {0, 1.24f, 0}, none, {0.64f, 2.0f, 0.64f}),
      part(mesh::cone, {0, 2.54f, 0}, none, {0.62f, 0.62f, 0.62f}),
  };
  for (int i = 0; i < 4; ++i) {
    // Four parts a quarter turn apart, the first near 45 degrees (0.78 rad), the second at about
    // 2.35 rad.
    const float a = 0.78f + static_cast<float>(i) * kHalfPi;
    // A positive turn about +Y carries +X towards -Z, while the position runs towards +Z as a
    // grows. Turning by -a therefore points the part's X axis outward, with the thin 0.1 side
    // radial and the 0.34 side across.
    p.push_back(part(mesh::cube, {0.42f * std::cos(a), 0.66f, 0.42f * std::sin(a)}, turn_y(-a), {0.1f, 0.62f, 0.34f}));
  }
  return p;
}

// Takes the list by value, so the mast goes onto the caller's temporary and ends up after the
// kind's own parts.
std::vector<PartRow> with_mast(std::vector<PartRow> p) {
  add_locator_mast(p);
  return p;
}

}  // namespace

// Built once and shared by all callers. If kBuildingTypeCount grows without a new entry here, the
// code still compiles and the extra kind gets an empty list.
std::span<const PartRow> ghost_model(u8 kind) {
  static const std::array<std::vector<PartRow>, kBuildingTypeCount> models = {
      with_mast(generator()), with_mast(smelter()), with_mast(assembler()),  with_mast(auto_miner()),
      with_mast(storage()),   with_mast(lab()),     with_mast(cosmodrome()),
  };
  return models[kind < models.size() ? kind : 0];
}

const char* ghost_name(u8 kind) {
  static constexpr std::array<const char*, kBuildingTypeCount> names = {
      "GhostGenerator", "GhostSmelter", "GhostAssembler",  "GhostAutoMiner",
      "GhostStorage",   "GhostLab",     "GhostCosmodrome",
  };
  // Same fallback as ghost_model, so an unknown code such as 9 gets the generator's name with the
  // generator's parts.
  return names[kind < names.size() ? kind : 0];
}

}  // namespace korvan::app
