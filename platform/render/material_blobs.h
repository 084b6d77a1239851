#pragma once
// The compiled material templates, embedded at build time.
#include <cstddef>
#include <cstdint>

namespace korvan::render {

enum class MaterialTemplate : uint8_t { Lit, LitVertexColor, LitBlend, Unlit, UnlitVertexColor, UnlitBlend };
inline constexpr int kMaterialTemplateCount = 6;

struct Blob {
  const uint8_t* data;
  size_t size;
};

Blob material_blob(MaterialTemplate t);

}  // namespace korvan::render
