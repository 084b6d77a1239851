// The meshes and materials the whole 3D scene shares, made once at start-up by the scene's setup_world.
// Every visual builds its entities from these handles, so entities of one kind share one mesh and one
// material, and editing a material here recolours everything that shows it.
#pragma once

#include <array>

#include "engine/model/ids.h"
#include "render/material.h"
#include "render/mesh.h"

namespace korvan::app {

struct Meshes3d {
  render::MeshHandle cube;               // 1 m box centred on the origin
  render::MeshHandle sphere;             // radius 1, 24 × 16
  render::MeshHandle sphere_fine;        // radius 1, 40 × 24
  render::MeshHandle ico_sphere;         // radius 1, one subdivision
  render::MeshHandle ico_sphere_coarse;  // radius 1, the bare icosahedron
  render::MeshHandle cylinder;           // radius 1, y from −0.5 to 0.5
  render::MeshHandle cone;               // radius 1, height 1
  render::MeshHandle torus;              // inner 0.82, outer 1.0
  render::MeshHandle plane;              // facing +Y, 1000 × 1000
  render::MeshHandle capsule_small;      // radius 0.105, half-length 0.21
  render::MeshHandle capsule;            // radius 0.135, half-length 0.28
};

struct Mats {
  std::array<render::MaterialHandle, kResourceCount> items;  // the item displays, by ResourceId code
  render::MaterialHandle terrain, water, sky, stars, sun, sun_halo;
  render::MaterialHandle far_planet, far_planet_band, planet_ring, suit_white, suit_grey, suit_orange;
  render::MaterialHandle suit_dark, suit_metal, visor, suit_glow, rock, crystal_iron_ore;
  render::MaterialHandle crystal_copper_ore, crystal_coal, crystal_stone, dark_metal, steel, accent_orange;
  render::MaterialHandle furnace_shell, copper_metal, coil_glow, core_glow, furnace_glow, cyan_glow;
  render::MaterialHandle ingot_iron, ingot_copper, building_ghost, haze_cyan, lamp_cyan, block_ghost;
  render::MaterialHandle block_ghost_edge, spark_iron_ore, spark_copper_ore, spark_coal, spark_stone, dust;
  render::MaterialHandle smoke, lamp_orange, lamp_green, spark_ingot, lamp_teal, lamp_amber;
  render::MaterialHandle spark_soil, lamp_lime, gunmetal, light_steel, lamp_ember, conveyor_ghost;
  render::MaterialHandle conveyor_ghost_edge, conveyor_ghost_arrow, amber_glow, screen_glow, teal_glow, lamp_gold;
  render::MaterialHandle spark_iron_plate, spark_copper_wire, spark_gear, spark_circuit, lab_globe, lab_trim;
  render::MaterialHandle pad_metal, pad_light, rocket_white, rocket_orange, gold_foil, solar_panel;
  render::MaterialHandle flame, sun_halo_inner, sun_halo_outer;
};

// The particle material that shows resource `kind` (a ResourceId code); both ingots share spark_ingot.
// A code outside the item table gives `dust`.
render::MaterialHandle item_material(const Mats& mats, u8 kind);

}  // namespace korvan::app
