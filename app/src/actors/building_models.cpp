#include "actors/building_models.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "actors/model_rows.h"

namespace korvan::app {
namespace {

using namespace rows;

PartRow hidden(PartRow row, PartMarker marker) {
  row.hidden = true;
  row.marker = std::move(marker);
  return row;
}

PartRow marked(PartRow row, MachinePartKind kind) {
  row.marker = MachinePart{{}, kind};
  return row;
}

// A mesh-less group that the animation moves as one.
PartRow pivot(glm::vec3 at, MachinePartKind kind, const char* name, std::vector<PartRow> children) {
  PartRow row;
  row.at = at;
  row.marker = MachinePart{{}, kind};
  row.name = name;
  row.children = std::move(children);
  return row;
}

// A cylindrical machine on a plinth: a glowing core ringed by three coils and caged by six posts, a
// domed top with a lamp, a chimney towards +X −Z, and a fuel hopper with vents and a feed pipe at −X.
BuildingModel generator() {
  std::vector<PartRow> p = {
      {mesh::cylinder, mat::dark_metal, {0, 0.11f, 0}, none, {1.34f, 0.22f, 1.34f}},
      {mesh::torus, mat::accent_orange, {0, 0.235f, 0}, none, {1.26f, 0.55f, 1.26f}},
      {mesh::cylinder, mat::steel, {0, 0.42f, 0}, none, {0.98f, 0.3f, 0.98f}},
      {mesh::cylinder, mat::core_glow, {0, 1.02f, 0}, none, {0.27f, 1.22f, 0.27f}},
  };
  for (float h : {0.62f, 0.95f, 1.28f})
    p.push_back({mesh::torus, mat::coil_glow, {0, h, 0}, none, {0.66f, 0.62f, 0.66f}});
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 6.2831855f / 6.0f + 0.26f;
    p.push_back({mesh::cylinder,
                 mat::dark_metal,
                 {0.84f * std::cos(a), 1.0f, 0.84f * std::sin(a)},
                 none,
                 {0.07f, 1.24f, 0.07f}});
  }
  const std::vector<PartRow> top = {
      {mesh::cylinder, mat::steel, {0, 1.72f, 0}, none, {0.98f, 0.18f, 0.98f}},
      {mesh::torus, mat::accent_orange, {0, 1.83f, 0}, none, {0.98f, 0.5f, 0.98f}},
      {mesh::sphere, mat::dark_metal, {0, 1.84f, 0}, none, {0.55f, 0.24f, 0.55f}},
      {mesh::cylinder, mat::cyan_glow, {0, 1.9f, 0}, none, {0.2f, 0.06f, 0.2f}},
      {mesh::cylinder, mat::dark_metal, {0.5f, 2.28f, -0.32f}, none, {0.155f, 0.98f, 0.155f}},
      {mesh::torus, mat::accent_orange, {0.5f, 2.77f, -0.32f}, none, {0.22f, 0.55f, 0.22f}},
      {mesh::cylinder, mat::coil_glow, {0.5f, 2.8f, -0.32f}, none, {0.1f, 0.1f, 0.1f}},
      {mesh::cube, mat::steel, {-0.98f, 0.4f, 0.34f}, turn_y(0.22f), {0.56f, 0.58f, 0.62f}},
      {mesh::cube, mat::dark_metal, {-0.98f, 0.72f, 0.34f}, turn_y(0.22f), {0.6f, 0.08f, 0.66f}},
      {mesh::cube, mat::cyan_glow, {-1.255f, 0.27f, 0.33f}, turn_y(0.22f), {0.035f, 0.075f, 0.36f}},
      {mesh::cube, mat::cyan_glow, {-1.25f, 0.4f, 0.33f}, turn_y(0.22f), {0.035f, 0.075f, 0.36f}},
      {mesh::cube, mat::cyan_glow, {-1.245f, 0.53f, 0.33f}, turn_y(0.22f), {0.035f, 0.075f, 0.36f}},
      {mesh::cylinder, mat::accent_orange, {-0.62f, 0.58f, 0.2f}, turn_z(1.05f), {0.065f, 0.46f, 0.065f}},
  };
  p.insert(p.end(), top.begin(), top.end());
  return {std::move(p), {{0, 1.25f, 0.35f}, {1, 0.58f, 0.24f}, 11}};
}

// A box furnace on a wide foundation with a framed glowing mouth, a pour spout into an ingot tray
// holding eight ingot displays at the front +X, a chimney at −X −Z, two ore tanks at −X, vents at +X.
BuildingModel smelter() {
  std::vector<PartRow> p = {
      {mesh::cube, mat::dark_metal, {0, 0.11f, 0}, none, {2.42f, 0.22f, 1.92f}},
      {mesh::cube, mat::copper_metal, {0, 0.235f, 0}, none, {2.52f, 0.05f, 2.02f}},
      {mesh::cube, mat::furnace_shell, {0, 0.86f, 0}, none, {1.58f, 1.24f, 1.38f}},
      {mesh::cube, mat::copper_metal, {0, 1.535f, 0}, none, {1.72f, 0.12f, 1.52f}},
      {mesh::cube, mat::dark_metal, {0, 0.34f, 0}, none, {1.68f, 0.14f, 1.48f}},
      {mesh::cube, mat::dark_metal, {0, 1.07f, 0.71f}, none, {0.96f, 0.1f, 0.14f}},
      {mesh::cube, mat::dark_metal, {0, 0.44f, 0.71f}, none, {0.96f, 0.1f, 0.16f}},
      {mesh::cube, mat::dark_metal, {-0.46f, 0.75f, 0.71f}, none, {0.1f, 0.56f, 0.14f}},
      {mesh::cube, mat::dark_metal, {0.46f, 0.75f, 0.71f}, none, {0.1f, 0.56f, 0.14f}},
      {mesh::cube, mat::furnace_glow, {0, 0.755f, 0.7f}, none, {0.8f, 0.54f, 0.06f}},
      {mesh::cube, mat::furnace_glow, {0.5f, 0.4f, 0.84f}, turn_x(0.45f), {0.14f, 0.06f, 0.42f}},
      {mesh::cube, mat::dark_metal, {0.66f, 0.315f, 0.94f}, none, {0.84f, 0.11f, 0.54f}},
      {mesh::cube, mat::copper_metal, {0.66f, 0.265f, 0.94f}, none, {0.9f, 0.04f, 0.6f}},
  };
  // Two rows of four in the tray, each ingot turned a little more than the one before.
  for (std::uint64_t i = 0; i < 8; ++i) {
    const float r = static_cast<float>(i / 4), c = static_cast<float>(i % 4);
    const glm::vec3 at{0.66f + (c - 1.5f) * 0.165f, 0.42f + 0.085f * r, 0.94f + (r - 0.5f) * 0.18f};
    const float turn = (static_cast<float>(i) - 3.0f) * 0.06f;
    p.push_back(hidden({mesh::cube, mat::ingot_iron, at, turn_y(turn), {0.13f, 0.065f, 0.24f}}, IngotSlot{{}, i}));
  }
  const std::vector<PartRow> rest = {
      {mesh::cylinder, mat::dark_metal, {-0.48f, 2.08f, -0.3f}, none, {0.25f, 1.36f, 0.25f}},
      {mesh::torus, mat::copper_metal, {-0.48f, 2.74f, -0.3f}, none, {0.31f, 0.6f, 0.31f}},
      {mesh::cylinder, mat::copper_metal, {-0.48f, 2.8f, -0.3f}, none, {0.34f, 0.16f, 0.34f}},
      {mesh::cylinder, mat::furnace_glow, {-0.48f, 2.89f, -0.3f}, none, {0.2f, 0.05f, 0.2f}},
      {mesh::cylinder, mat::steel, {-1.1f, 0.62f, -0.3f}, none, {0.2f, 0.86f, 0.2f}},
      {mesh::torus, mat::accent_orange, {-1.1f, 1.03f, -0.3f}, none, {0.24f, 0.5f, 0.24f}},
      {mesh::cylinder, mat::steel, {-1.1f, 0.62f, 0.34f}, none, {0.2f, 0.86f, 0.2f}},
      {mesh::torus, mat::accent_orange, {-1.1f, 1.03f, 0.34f}, none, {0.24f, 0.5f, 0.24f}},
      {mesh::cylinder, mat::accent_orange, {-0.98f, 1.18f, 0.02f}, turn_x(1.57f), {0.06f, 0.46f, 0.06f}},
      {mesh::cube, mat::furnace_glow, {0.795f, 0.86f, -0.36f}, none, {0.035f, 0.46f, 0.1f}},
      {mesh::cube, mat::furnace_glow, {0.795f, 0.86f, 0}, none, {0.035f, 0.46f, 0.1f}},
      {mesh::cube, mat::furnace_glow, {0.795f, 0.86f, 0.36f}, none, {0.035f, 0.46f, 0.1f}},
      {mesh::cylinder, mat::steel, {0.3f, 1.78f, -0.32f}, none, {0.09f, 0.38f, 0.09f}},
      {mesh::cylinder, mat::steel, {0.56f, 1.78f, -0.32f}, none, {0.09f, 0.38f, 0.09f}},
  };
  p.insert(p.end(), rest.begin(), rest.end());
  return {std::move(p), {{0, 0.95f, 1.25f}, {1, 0.52f, 0.2f}, 9}};
}

// Four item displays in a 2 × 2 square around (cx, 0.2, 0.74): index 0 at the smaller x and z.
void assembler_slots(std::vector<PartRow>& p, float cx, MatSlot material, bool output) {
  for (std::uint64_t i = 0; i < 4; ++i) {
    const glm::vec3 at{cx + (static_cast<float>(i % 2) - 0.5f) * 0.17f, 0.2f,
                       0.68f + static_cast<float>(i / 2) * 0.16f};
    p.push_back(hidden({mesh::cube, material, at, none, {0.14f, 0.14f, 0.14f}}, MachineSlot{{}, i, output}));
  }
}

// A box machine with a framed screen, a gantry at the back, a press ram over a work table, a gear on the
// front at +X, and two trays in front: inputs at −X, outputs at +X.
BuildingModel assembler() {
  std::vector<PartRow> p = {
      {mesh::cube, mat::dark_metal, {0, 0.07f, 0}, none, {1.52f, 0.14f, 1.42f}},
      {mesh::cube, mat::accent_orange, {0, 0.15f, 0}, none, {1.6f, 0.035f, 1.5f}},
      {mesh::cube, mat::steel, {0, 0.62f, 0}, none, {1.22f, 0.9f, 1.14f}},
      {mesh::cube, mat::dark_metal, {0, 0.28f, 0}, none, {1.3f, 0.12f, 1.22f}},
      {mesh::cube, mat::accent_orange, {0, 1.09f, 0}, none, {1.3f, 0.06f, 1.22f}},
      {mesh::cube, mat::dark_metal, {0, 0.58f, 0.575f}, none, {0.74f, 0.5f, 0.06f}},
      {mesh::cube, mat::screen_glow, {0, 0.58f, 0.592f}, none, {0.6f, 0.36f, 0.045f}},
      {mesh::cube, mat::dark_metal, {-0.38f, 1.06f, -0.34f}, none, {0.15f, 1.72f, 0.26f}},
      {mesh::cube, mat::accent_orange, {-0.38f, 1.94f, -0.34f}, none, {0.19f, 0.08f, 0.3f}},
      {mesh::cube, mat::dark_metal, {0.38f, 1.06f, -0.34f}, none, {0.15f, 1.72f, 0.26f}},
      {mesh::cube, mat::accent_orange, {0.38f, 1.94f, -0.34f}, none, {0.19f, 0.08f, 0.3f}},
      {mesh::cube, mat::steel, {0, 1.88f, -0.34f}, none, {0.98f, 0.22f, 0.36f}},
      {mesh::cube, mat::dark_metal, {0, 1.74f, -0.34f}, none, {0.62f, 0.1f, 0.3f}},
      {mesh::cube, mat::dark_metal, {0, 0.82f, 0.2f}, none, {0.56f, 0.16f, 0.4f}},
      {mesh::cube, mat::steel, {0, 0.92f, 0.2f}, none, {0.46f, 0.06f, 0.32f}},
      marked({mesh::cube, mat::accent_orange, {0, 1.3f, 0.2f}, none, {0.36f, 0.32f, 0.36f}}, MachinePartKind::PressRam),
      {mesh::cylinder, mat::steel, {0, 1.62f, 0.2f}, none, {0.085f, 0.36f, 0.085f}},
      marked({mesh::torus, mat::accent_orange, {0.5f, 0.62f, 0.605f}, turn_x(kHalfPi), {0.34f, 0.6f, 0.34f}},
             MachinePartKind::AssemblerGear),
      {mesh::cylinder, mat::steel, {0.5f, 0.62f, 0.59f}, turn_x(kHalfPi), {0.11f, 0.06f, 0.11f}},
      {mesh::cube, mat::dark_metal, {-0.42f, 0.075f, 0.76f}, none, {0.46f, 0.07f, 0.38f}},
      {mesh::cube, mat::dark_metal, {0.42f, 0.075f, 0.76f}, none, {0.46f, 0.07f, 0.38f}},
  };
  assembler_slots(p, -0.42f, item(ResourceId::stone), false);
  assembler_slots(p, 0.42f, item(ResourceId::iron_plate), true);
  return {std::move(p), {{0, 0.95f, 0.95f}, {0.55f, 0.85f, 1}, 7}};
}

// A square base with bolts, a mast at −Z with a beacon, an arm to the drill head (housing, collar and
// bit turning together under one pivot), a hidden beam to the vein, and an output tray with four slots.
BuildingModel auto_miner() {
  std::vector<PartRow> p = {
      {mesh::cube, mat::dark_metal, {0, 0.21f, 0}, none, {1.1f, 0.42f, 1.1f}},
      {mesh::cube, mat::accent_orange, {0, 0.435f, 0}, none, {1.16f, 0.045f, 1.16f}},
  };
  for (auto [x, z] :
       std::array<std::pair<float, float>, 4>{{{-0.46f, -0.46f}, {0.46f, -0.46f}, {-0.46f, 0.46f}, {0.46f, 0.46f}}})
    p.push_back({mesh::cylinder, mat::steel, {x, 0.47f, z}, none, {0.09f, 0.05f, 0.09f}});
  const std::vector<PartRow> mast = {
      {mesh::cylinder, mat::steel, {0, 1.02f, -0.28f}, none, {0.13f, 1.24f, 0.13f}},
      {mesh::torus, mat::accent_orange, {0, 1.58f, -0.28f}, none, {0.2f, 0.5f, 0.2f}},
      {mesh::cylinder, mat::dark_metal, {0, 1.68f, -0.28f}, none, {0.34f, 0.14f, 0.34f}},
      {mesh::sphere, mat::amber_glow, {0, 1.84f, -0.28f}, none, {0.24f, 0.24f, 0.24f}},
      {mesh::cylinder, mat::accent_orange, {0, 2.0f, -0.28f}, none, {0.05f, 0.16f, 0.05f}},
      pivot({0, 1.0f, 0.24f}, MachinePartKind::MinerHead, nullptr,
            {
                {mesh::cylinder, mat::steel, {0, 0, 0}, none, {0.3f, 0.42f, 0.3f}},
                {mesh::torus, mat::accent_orange, {0, 0.24f, 0}, none, {0.46f, 0.55f, 0.46f}},
                {mesh::ico_sphere_coarse, mat::steel, {0, -0.38f, 0}, turn_y(0.6f), {0.34f, 0.52f, 0.34f}},
            }),
      {mesh::cube, mat::dark_metal, {0, 1.34f, -0.06f}, none, {0.22f, 0.1f, 0.58f}},
      {mesh::cube, mat::dark_metal, {0, 0.5f, 0.42f}, none, {0.52f, 0.08f, 0.26f}},
  };
  p.insert(p.end(), mast.begin(), mast.end());
  for (std::uint64_t i = 0; i < 4; ++i) {
    const glm::vec3 at{-0.18f + static_cast<float>(i % 2) * 0.36f, 0.62f, 0.37f + static_cast<float>(i / 2) * 0.16f};
    p.push_back(hidden({mesh::cube, item(ResourceId::stone), at, none, {0.15f, 0.15f, 0.15f}},
                       MachineSlot{{}, kMinerSlotBase + i, true}));
  }
  p.push_back(hidden({mesh::cylinder, mat::lamp_gold, {0, 1.2f, 0.24f}, none, {0.035f, 0.1f, 0.035f}},
                     MachinePart{{}, MachinePartKind::MinerBeam}));
  return {std::move(p), {{0, 1.9f, -0.2f}, {1, 0.62f, 0.22f}, 7}};
}

// A banded box with side plates and a lid, a roof vent, a window with eight item displays in front of it
// (two rows of four), four fill lamps above it and a hand wheel at −X.
BuildingModel storage() {
  std::vector<PartRow> p = {
      {mesh::cube, mat::dark_metal, {0, 0.07f, 0}, none, {1.38f, 0.14f, 1.16f}},
      {mesh::cube, mat::accent_orange, {0, 0.15f, 0}, none, {1.44f, 0.035f, 1.22f}},
      {mesh::cube, mat::steel, {0, 0.6f, 0}, none, {1.25f, 0.86f, 1.05f}},
  };
  for (float h : {0.34f, 0.62f, 0.88f})
    p.push_back({mesh::cube, mat::dark_metal, {0, h, 0}, none, {1.29f, 0.055f, 1.09f}});
  const std::vector<PartRow> shell = {
      {mesh::cube, mat::accent_orange, {-0.63f, 0.6f, 0}, none, {0.045f, 0.9f, 1.1f}},
      {mesh::cube, mat::accent_orange, {0.63f, 0.6f, 0}, none, {0.045f, 0.9f, 1.1f}},
      {mesh::cube, mat::dark_metal, {0, 1.08f, 0}, none, {1.33f, 0.12f, 1.13f}},
      {mesh::cube, mat::accent_orange, {0, 1.15f, 0}, none, {1.38f, 0.035f, 1.18f}},
      {mesh::cylinder, mat::steel, {0.34f, 1.28f, -0.1f}, none, {0.2f, 0.24f, 0.2f}},
      {mesh::torus, mat::accent_orange, {0.34f, 1.4f, -0.1f}, none, {0.26f, 0.55f, 0.26f}},
      {mesh::cube, mat::dark_metal, {0, 0.62f, 0.53f}, none, {0.82f, 0.52f, 0.08f}},
  };
  p.insert(p.end(), shell.begin(), shell.end());
  for (std::uint64_t i = 0; i < 8; ++i) {
    const glm::vec3 at{-0.285f + static_cast<float>(i % 4) * 0.19f, 0.48f + static_cast<float>(i / 4) * 0.22f, 0.575f};
    p.push_back(
        hidden({mesh::cube, item(ResourceId::iron_ingot), at, none, {0.16f, 0.16f, 0.16f}}, StorageSlot{{}, i}));
  }
  for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
    p.push_back({mesh::cube, mat::teal_glow, {x, 0.95f, 0.53f}, none, {0.14f, 0.045f, 0.035f}});
  p.push_back({mesh::torus, mat::accent_orange, {-0.68f, 0.62f, 0.12f}, turn_z(kHalfPi), {0.3f, 0.5f, 0.3f}});
  return {std::move(p), {{0, 0.95f, 1.05f}, {0.82f, 0.9f, 1}, 6.5f}};
}

// A round base and plinth under the breathing core sphere, a tilted ring above it, four short legs with
// knobs around it and a thin antenna on top.
BuildingModel lab() {
  std::vector<PartRow> p = {
      {mesh::cylinder, mat::dark_metal, {0, 0.11f, 0}, none, {1.06f, 0.22f, 1.06f}},
      {mesh::cylinder, mat::steel, {0, 0.24f, 0}, none, {0.86f, 0.12f, 0.86f}},
      marked({mesh::sphere_fine, mat::lab_globe, {0, 0.62f, 0}, none, {0.78f, 0.78f, 0.78f}}, MachinePartKind::LabCore),
      marked({mesh::torus, mat::lab_trim, {0, 1.05f, 0}, turn_x(0.35f), {0.62f, 0.16f, 0.62f}},
             MachinePartKind::LabDish),
  };
  for (auto [x, z] :
       std::array<std::pair<float, float>, 4>{{{-0.42f, 0.36f}, {0.42f, 0.36f}, {-0.42f, -0.36f}, {0.42f, -0.36f}}}) {
    p.push_back({mesh::cylinder, mat::steel, {x, 0.34f, z}, none, {0.07f, 0.5f, 0.07f}});
    p.push_back({mesh::sphere, mat::lab_trim, {x, 0.62f, z}, none, {0.09f, 0.09f, 0.09f}});
  }
  p.push_back({mesh::cylinder, mat::steel, {0, 1.28f, 0}, none, {0.04f, 0.5f, 0.04f}});
  p.push_back({mesh::sphere, mat::lab_trim, {0, 1.55f, 0}, none, {0.08f, 0.08f, 0.08f}});
  return {std::move(p), {{0, 1.05f, 0.5f}, {0.55f, 0.85f, 1}, 7}};
}

// The rocket's parts in its pivot's frame: the engine nozzle at the pivot's origin.
std::vector<PartRow> rocket() {
  std::vector<PartRow> r = {
      {mesh::cylinder, mat::rocket_white, {0, 1.0f, 0}, none, {0.62f, 2.0f, 0.62f}},
      {mesh::cone, mat::rocket_orange, {0, 2.3f, 0}, none, {0.62f, 0.62f, 0.62f}},
  };
  for (float h : {0.35f, 1.05f, 1.72f})
    r.push_back({mesh::torus, mat::accent_orange, {0, h, 0}, none, {0.64f, 0.1f, 0.64f}});
  // Fins on a circle round the foot, each turned so that its local +X points away from the axis.
  for (int i = 0; i < 4; ++i) {
    const float a = 0.78f + static_cast<float>(i) * kHalfPi;
    r.push_back({mesh::cube,
                 mat::rocket_orange,
                 {0.42f * std::cos(a), 0.42f, 0.42f * std::sin(a)},
                 turn_y(-a),
                 {0.1f, 0.62f, 0.34f}});
  }
  r.push_back({mesh::cylinder, mat::dark_metal, {0, 0, 0}, none, {0.36f, 0.2f, 0.36f}});
  return r;
}

// A square launch pad with a plate and four corner lamps, and the rocket standing on it under one pivot,
// so that lifting or hiding the pivot moves the whole rocket and nothing of the pad.
BuildingModel cosmodrome() {
  std::vector<PartRow> p = {
      {mesh::cube, mat::pad_metal, {0, 0.11f, 0}, none, {2.2f, 0.22f, 2.2f}},
      {mesh::cube, mat::accent_orange, {0, 0.228f, 0}, none, {1.4f, 0.018f, 1.4f}},
  };
  for (auto [x, z] :
       std::array<std::pair<float, float>, 4>{{{-0.9f, 0.9f}, {0.9f, 0.9f}, {-0.9f, -0.9f}, {0.9f, -0.9f}}})
    p.push_back({mesh::sphere, mat::pad_light, {x, 0.3f, z}, none, {0.14f, 0.14f, 0.14f}});
  p.push_back(pivot({0, 0.24f, 0}, MachinePartKind::RocketRoot, "RocketRoot", rocket()));
  return {std::move(p), {{0, 1.6f, 0.6f}, {1, 0.66f, 0.36f}, 8}};
}

}  // namespace

const BuildingModel& building_model(BuildingType kind) {
  static const std::array<BuildingModel, kBuildingTypeCount> models = {
      generator(), smelter(), assembler(), auto_miner(), storage(), lab(), cosmodrome(),
  };
  // A loaded state has only known kinds; a stray code shows as a generator rather than reading past the end.
  const auto i = static_cast<std::size_t>(kind);
  return models[i < models.size() ? i : 0];
}

}  // namespace korvan::app
