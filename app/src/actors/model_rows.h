// Short names for writing model tables: the shared meshes, the shared materials and the turns, so that
// a row reads like a line of the model sheet: mesh, material, place, turn, scale.
#pragma once

#include "actors/model_parts.h"

namespace korvan::app::rows {

namespace mesh {
// The value is a pointer to a member of Meshes3d, not a mesh handle, so tables written with these
// names can be constants that exist before a mesh is loaded. The handle is read once a row is
// applied to a Meshes3d object. Renaming a field there breaks this block at compile time instead
// of showing the wrong mesh.
inline constexpr MeshSlot cube = &Meshes3d::cube;
inline constexpr MeshSlot sphere = &Meshes3d::sphere;
inline constexpr MeshSlot sphere_fine = &Meshes3d::sphere_fine;
inline constexpr MeshSlot ico_sphere_coarse = &Meshes3d::ico_sphere_coarse;
inline constexpr MeshSlot cylinder = &Meshes3d::cylinder;
inline constexpr MeshSlot cone = &Meshes3d::cone;
inline constexpr MeshSlot torus = &Meshes3d::torus;
}  // namespace mesh

namespace mat {
using Slot = render::MaterialHandle Mats::*;
// Slot names a field of Mats. An item material is no such field: it is picked by ResourceId
// through item() and comes as a MatSlot.
inline constexpr Slot dark_metal = &Mats::dark_metal;
inline constexpr Slot steel = &Mats::steel;
inline constexpr Slot accent_orange = &Mats::accent_orange;
inline constexpr Slot core_glow = &Mats::core_glow;
inline constexpr Slot coil_glow = &Mats::coil_glow;
inline constexpr Slot cyan_glow = &Mats::cyan_glow;
inline constexpr Slot copper_metal = &Mats::copper_metal;
inline constexpr Slot furnace_shell = &Mats::furnace_shell;
inline constexpr Slot furnace_glow = &Mats::furnace_glow;
inline constexpr Slot ingot_iron = &Mats::ingot_iron;
inline constexpr Slot screen_glow = &Mats::screen_glow;
inline constexpr Slot amber_glow = &Mats::amber_glow;
inline constexpr Slot lamp_gold = &Mats::lamp_gold;
inline constexpr Slot teal_glow = &Mats::teal_glow;
inline constexpr Slot lab_globe = &Mats::lab_globe;
inline constexpr Slot lab_trim = &Mats::lab_trim;
inline constexpr Slot pad_metal = &Mats::pad_metal;
inline constexpr Slot pad_light = &Mats::pad_light;
inline constexpr Slot rocket_white = &Mats::rocket_white;
inline constexpr Slot rocket_orange = &Mats::rocket_orange;
inline constexpr Slot building_ghost = &Mats::building_ghost;
inline constexpr Slot suit_orange = &Mats::suit_orange;
inline constexpr Slot suit_dark = &Mats::suit_dark;
inline constexpr Slot suit_metal = &Mats::suit_metal;
inline constexpr Slot suit_glow = &Mats::suit_glow;
inline constexpr Slot visor = &Mats::visor;
inline constexpr Slot spark_ingot = &Mats::spark_ingot;
inline constexpr Slot lamp_teal = &Mats::lamp_teal;
inline constexpr Slot gold_foil = &Mats::gold_foil;
inline constexpr Slot solar_panel = &Mats::solar_panel;
}  // namespace mat

// The item display material of one resource.
inline MatSlot item(ResourceId r) { return MatSlot(r); }

inline constexpr Turn none{};
// Gives an axis and an angle as plain data for a table row. The functions of the same name called
// in rover_animation.cpp give quaternions that multiply, so the two kinds can't stand in for each
// other.
inline constexpr Turn turn_x(float a) { return {Axis::X, a}; }
inline constexpr Turn turn_y(float a) { return {Axis::Y, a}; }
inline constexpr Turn turn_z(float a) { return {Axis::Z, a}; }

// The float lies slightly above π/2, so its cosine comes out near −4.4e-8 and not 0; compare
// turned axes with a tolerance.
inline constexpr float kHalfPi = 1.5707964f;  // π/2 in single precision

}  // namespace korvan::app::rows
