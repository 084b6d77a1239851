#include "render/mesh_data.h"

#include <cmath>

namespace korvan::render {

std::string MeshData::check() const {
    const size_t n = positions.size();
    if (normals.size() != n) return "normals and positions differ in count";
    if (!uvs.empty() && uvs.size() != n) return "uvs and positions differ in count";
    if (!colors.empty() && colors.size() != n) return "colours and positions differ in count";
    if (indices.empty()) {
        if (n % 3 != 0) return "a triangle list needs a multiple of three vertices";
    } else {
        if (indices.size() % 3 != 0) return "index count is not a multiple of three";
        for (uint32_t i : indices)
            if (i >= n) return "index out of range";
    }
    for (const float3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "non-finite position";
    return {};
}

MeshData triangle_list(std::vector<float3> positions, std::vector<float3> normals, std::vector<float4> colors) {
    MeshData m;
    m.positions = std::move(positions);
    m.normals = std::move(normals);
    m.colors = std::move(colors);
    return m;
}

}  // namespace korvan::render
