#pragma once
// Standard materials. One Material is one Filament material instance, shared by every
// renderable that shows it; editing it recolours all of them in the same frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <math/vec3.h>
#include <math/vec4.h>

#include "render/material_blobs.h"

namespace filament {
class Engine;
class Material;
class MaterialInstance;
}  // namespace filament

namespace korvan::render {

using filament::math::float3;
using filament::math::float4;

struct MaterialDesc {
  float4 base_color{1, 1, 1, 1};  // linear RGBA; values above 1 are HDR (unlit glow)
  float3 emissive{0, 0, 0};       // linear, display-relative (see exposure.h); drawn by lit materials only
  float roughness = 0.5f;         // perceptual
  float metallic = 0.f;
  float reflectance = 0.5f;
  bool unlit = false;
  bool blend = false;         // alpha blending with base_color.a
  bool vertex_color = false;  // base colour multiplied by the mesh's vertex colours
  bool double_sided = false;  // no back-face culling
  bool fog = true;            // takes part in the linear distance fog
};

// The compiled template that draws `desc`; none for blended vertex-coloured materials,
// which no template covers.
std::optional<MaterialTemplate> template_for(const MaterialDesc& desc);

class Material {
 public:
  const MaterialDesc& desc() const { return desc_; }
  MaterialTemplate kind() const { return kind_; }

  void set_base_color(float4 linear_rgba);
  void set_emissive(float3 linear_rgb);
  void set_roughness(float v);
  void set_metallic(float v);
  void set_reflectance(float v);
  void set_fog(bool enabled);

  // Null once the renderer has been destroyed.
  filament::MaterialInstance* instance() const { return instance_; }

 private:
  friend class Renderer;
  friend class MaterialLibrary;
  Material(MaterialTemplate kind, const MaterialDesc& desc, filament::MaterialInstance* mi);
  void apply_all();

  MaterialTemplate kind_;
  MaterialDesc desc_;
  filament::MaterialInstance* instance_;
  uint64_t fog_generation_ = 0;  // which fog settings this instance carries
};

using MaterialHandle = std::shared_ptr<Material>;

// Owns the six loaded templates and every material made from them.
class MaterialLibrary {
 public:
  explicit MaterialLibrary(filament::Engine& engine);
  ~MaterialLibrary();  // destroys all instances and templates; handles left elsewhere go inert
  MaterialLibrary(const MaterialLibrary&) = delete;
  MaterialLibrary& operator=(const MaterialLibrary&) = delete;

  bool ok() const { return ok_; }
  // Null when no template covers the combination of flags.
  MaterialHandle create(const MaterialDesc& desc);
  filament::Material* template_material(MaterialTemplate t) const { return templates_[static_cast<int>(t)]; }
  size_t size() const { return materials_.size(); }
  // Frees materials that nothing but the library refers to.
  size_t release_unused();

  struct Fog {
    float3 color{0, 0, 0};
    float3 sun_color{0, 0, 0};
    float3 to_sun{0, 1, 0};
    float start = 0, end = 1, exponent = 1;
    bool enabled = false;
  };
  // Writes the fog into every material instance whose copy is out of date.
  void apply_fog(const Fog& fog, uint64_t generation);

 private:
  filament::Engine& engine_;
  filament::Material* templates_[kMaterialTemplateCount] = {};
  std::vector<MaterialHandle> materials_;
  bool ok_ = false;
};

}  // namespace korvan::render
