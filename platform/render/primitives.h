#pragma once
// Builders for the primitive meshes the scene is made of. All are centred on the origin,
// wound counter-clockwise seen from outside, with unit outward normals and UVs.
#include <optional>

#include "render/mesh_data.h"

namespace korvan::render {

MeshData uv_sphere(float radius, int sectors, int stacks);
// Fails (nullopt) when the subdivision count is out of range (0..8).
std::optional<MeshData> icosphere(float radius, int subdivisions);
// Facing +Y, half sizes along X and Z.
MeshData plane(float half_x, float half_z);
// Along Y, from -height/2 to +height/2, with both caps.
MeshData cylinder(float radius, float height, int resolution, int segments);
// Base at -height/2, apex at +height/2, with the base cap.
MeshData cone(float radius, float height, int resolution);
// Around Y; tube radius (outer - inner)/2, ring radius (outer + inner)/2.
MeshData torus(float inner_radius, float outer_radius, int tube_segments, int ring_segments);
// Along Y; the straight part runs from -half_length to +half_length. Latitudes are split
// evenly between the two caps (an odd count is rounded up).
MeshData capsule(float radius, float half_length, int longitudes, int latitudes);
MeshData cuboid(float half_x, float half_y, float half_z);

}  // namespace korvan::render
