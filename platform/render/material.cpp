/*
 * Loads one Filament material per template from the embedded blobs and hands out instances of them
 * wrapped in shared Material handles. The value setters write both the stored description and the
 * live instance, so the two stay in step. Fog takes another path: apply_fog pushes it into those
 * instances whose recorded generation differs from the one passed in. The library holds one
 * reference to each material, so a use count of one means nobody else wants it. Destroying an
 * instance also nulls instance_, after which a surviving handle only updates its description.
 */
#include "render/material.h"

#include <filament/Engine.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>

namespace korvan::render {

std::optional<MaterialTemplate> template_for(const MaterialDesc& d) {
  if (d.blend && d.vertex_color) return std::nullopt;
  if (d.unlit) {
    if (d.blend) return MaterialTemplate::UnlitBlend;
    return d.vertex_color ? MaterialTemplate::UnlitVertexColor : MaterialTemplate::Unlit;
  }
  if (d.blend) return MaterialTemplate::LitBlend;
  return d.vertex_color ? MaterialTemplate::LitVertexColor : MaterialTemplate::Lit;
}

Material::Material(MaterialTemplate kind, const MaterialDesc& desc, filament::MaterialInstance* mi)
    : kind_(kind), desc_(desc), instance_(mi) {
  apply_all();
}

void Material::apply_all() {
  if (!instance_) return;
  instance_->setParameter("baseColor", desc_.base_color);
  instance_->setParameter("emissive", desc_.emissive);
  instance_->setParameter("roughness", desc_.roughness);
  instance_->setParameter("metallic", desc_.metallic);
  instance_->setParameter("reflectance", desc_.reflectance);
  instance_->setDoubleSided(desc_.double_sided);
  instance_->setCullingMode(desc_.double_sided ? filament::MaterialInstance::CullingMode::NONE
                                               : filament::MaterialInstance::CullingMode::BACK);
  // Neutral fog values, so the shader has defined inputs until apply_fog supplies real ones.
  instance_->setParameter("fogOn", 0.f);
  instance_->setParameter("fogColor", float3{0});
  instance_->setParameter("fogSunColor", float3{0});
  instance_->setParameter("fogSunDir", float3{0, 1, 0});
  instance_->setParameter("fogShape", float3{0, 1, 1});
}

void Material::set_base_color(float4 c) {
  desc_.base_color = c;
  if (instance_) instance_->setParameter("baseColor", c);
}

void Material::set_emissive(float3 c) {
  desc_.emissive = c;
  if (instance_) instance_->setParameter("emissive", c);
}

void Material::set_roughness(float v) {
  desc_.roughness = v;
  if (instance_) instance_->setParameter("roughness", v);
}

void Material::set_metallic(float v) {
  desc_.metallic = v;
  if (instance_) instance_->setParameter("metallic", v);
}

void Material::set_reflectance(float v) {
  desc_.reflectance = v;
  if (instance_) instance_->setParameter("reflectance", v);
}

void Material::set_fog(bool enabled) {
  desc_.fog = enabled;
  // Forces the rewrite only because apply_fog is given a generation other than 0.
  fog_generation_ = 0;  // rewritten at the next frame
}

MaterialLibrary::MaterialLibrary(filament::Engine& engine) : engine_(engine) {
  ok_ = true;
  for (int i = 0; i < kMaterialTemplateCount; ++i) {
    Blob b = material_blob(static_cast<MaterialTemplate>(i));
    templates_[i] = filament::Material::Builder().package(b.data, b.size).build(engine_);
    // One failed template clears ok_, and create() then refuses every description, not just those
    // needing that template.
    if (!templates_[i]) ok_ = false;
  }
}

MaterialLibrary::~MaterialLibrary() {
  for (auto& m : materials_) {
    // Filament wants a material's instances gone before the material itself, hence this loop ahead
    // of the templates.
    engine_.destroy(m->instance_);
    m->instance_ = nullptr;
  }
  materials_.clear();
  for (auto*& t : templates_) {
    if (t) engine_.destroy(t);
    t = nullptr;
  }
}

MaterialHandle MaterialLibrary::create(const MaterialDesc& desc) {
  auto kind = template_for(desc);
  if (!kind || !ok_) return nullptr;
  filament::MaterialInstance* mi = templates_[static_cast<int>(*kind)]->createInstance();
  MaterialHandle h(new Material(*kind, desc, mi));
  materials_.push_back(h);
  return h;
}

size_t MaterialLibrary::release_unused() {
  size_t freed = 0;
  for (size_t i = 0; i < materials_.size();) {
    if (materials_[i].use_count() == 1) {
      engine_.destroy(materials_[i]->instance_);
      materials_[i]->instance_ = nullptr;
      // The last entry fills the gap and i stays put, so the moved entry is tested too: with A
      // unused in [A, B, C], C lands in slot 0 and is looked at next.
      materials_[i] = std::move(materials_.back());
      materials_.pop_back();
      ++freed;
    } else {
      ++i;
    }
  }
  return freed;
}

void MaterialLibrary::apply_fog(const Fog& fog, uint64_t generation) {
  for (auto& m : materials_) {
    if (m->fog_generation_ == generation) continue;
    m->fog_generation_ = generation;
    auto* mi = m->instance_;
    if (!mi) continue;
    // A material that opts out still receives the colours and shape, but with fogOn at 0; its
    // generation is recorded all the same, so it is skipped until something changes.
    const bool on = fog.enabled && m->desc_.fog;
    mi->setParameter("fogOn", on ? 1.f : 0.f);
    mi->setParameter("fogColor", fog.color);
    mi->setParameter("fogSunColor", fog.sun_color);
    mi->setParameter("fogSunDir", fog.to_sun);
    mi->setParameter("fogShape", float3{fog.start, fog.end, fog.exponent});
  }
}

}  // namespace korvan::render
