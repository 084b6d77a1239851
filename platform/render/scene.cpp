#include "render/scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <filament/Engine.h>
#include <filament/IndirectLight.h>
#include <filament/LightManager.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/Texture.h>
#include <filament/TransformManager.h>
#include <spdlog/spdlog.h>
#include <utils/EntityManager.h>

namespace korvan::render {

using filament::LightManager;
using filament::RenderableManager;
using filament::TransformManager;

namespace {

// The ambient term is a uniform sky of the ambient colour: surfaces see it in reflection
// as well (the same radiance as the diffuse term), so that metals, which have no diffuse
// colour, are not black away from the sun.
constexpr float kAmbientReflection = 1.0f;

float3 translation_of(const mat4f& m) { return m[3].xyz; }

float3 forward_of(const mat4f& m) {
  float3 f = -m[2].xyz;
  float len = length(f);
  return len > 0 ? f / len : float3{0, 0, -1};
}

bool same_shadows(const SunShadows& a, const SunShadows& b) {
  return a.cascades == b.cascades && std::equal(a.bounds, a.bounds + 3, b.bounds) && a.near_hint == b.near_hint &&
         a.constant_bias == b.constant_bias && a.normal_bias == b.normal_bias;
}

LightManager::ShadowOptions shadow_options(const SunShadows& s, const CameraDesc& cam, uint32_t map_size) {
  LightManager::ShadowOptions o;
  o.mapSize = map_size;
  o.shadowCascades = uint8_t(std::clamp(s.cascades, 1, 4));
  // Splits are fractions of the camera's near..far range. shadowFar stays 0: setting it
  // turns shadows off altogether on this Filament version.
  const float span = std::max(cam.far - cam.near, 1e-3f);
  for (int i = 0; i < 3; ++i) o.cascadeSplitPositions[i] = std::clamp((s.bounds[i] - cam.near) / span, 0.f, 1.f);
  o.constantBias = s.constant_bias;
  o.normalBias = s.normal_bias;
  o.shadowNearHint = s.near_hint;
  o.shadowFarHint = s.bounds[std::clamp(s.cascades, 1, 3) - 1];
  return o;
}

LightManager::Type filament_type(LightType t) {
  switch (t) {
    case LightType::Sun: return LightManager::Type::SUN;
    case LightType::Spot: return LightManager::Type::SPOT;
    case LightType::Point: break;
  }
  return LightManager::Type::POINT;
}

bool has_geometry(const RenderableDesc& d) {
  return d.mesh && !d.mesh->empty() && d.material && d.material->instance();
}

uint64_t version_of(const RenderableDesc& d) { return d.mesh ? d.mesh->version() : 0; }

}  // namespace

Scene::Scene(filament::Engine& engine, filament::Scene& scene, MaterialLibrary& materials)
    : engine_(engine), scene_(scene), materials_(materials) {}

Scene::~Scene() {
  for (auto& [key, it] : items_) release(it);
  items_.clear();
  scene_.setIndirectLight(nullptr);
  if (indirect_) engine_.destroy(indirect_);
  if (reflections_) engine_.destroy(reflections_);
}

bool Scene::drawable(const Item& it) { return it.is_light ? it.l.visible : it.r.visible && has_geometry(it.r); }

// Puts a drawable entry into Filament's scene while there is room, takes an entry that may no longer be
// drawn out of it; a drawable entry without room waits.
void Scene::settle(Item& it) {
  const bool want = drawable(it);
  if (placed(it) && !want) release(it);
  if (!placed(it) && want) {
    const bool full =
        it.is_light ? lights_in_scene_ >= kMaxLightsInScene : renderables_in_scene_ >= kMaxRenderablesInScene;
    if (!full) place(it);
  }
  set_waiting(it, want && !placed(it));
}

void Scene::take_out(Item& it) {
  release(it);
  set_waiting(it, false);
}

void Scene::set_waiting(Item& it, bool waiting) {
  if (waiting == it.waiting) return;
  it.waiting = waiting;
  size_t& count = it.is_light ? lights_waiting_ : renderables_waiting_;
  if (waiting) ++count;
  else --count;
  bool& warned = it.is_light ? warned_lights_full_ : warned_renderables_full_;
  if (!waiting || warned) return;
  warned = true;
  if (it.is_light)
    spdlog::warn(
        "render: the scene holds {} lights, as many as Filament's light buffer; "
        "further ones are not drawn until others leave",
        kMaxLightsInScene);
  else
    spdlog::warn(
        "render: the scene holds {} renderables, the most Filament's command stream takes; "
        "further ones are not drawn until others leave",
        kMaxRenderablesInScene);
}

void Scene::place(Item& it) {
  it.entity = utils::EntityManager::get().create();
  if (it.is_light) {
    const LightDesc& d = it.l;
    LightManager::Builder b(filament_type(d.type));
    b.color(d.color).intensity(d.intensity).position(translation_of(d.transform)).direction(forward_of(d.transform));
    if (d.type == LightType::Sun) {
      b.castShadows(d.casts_shadows)
          .shadowOptions(shadow_options(d.shadows, camera_, shadow_map_size_))
          .sunAngularRadius(1.9f);
    } else {
      b.castShadows(false).falloff(d.range);
      if (d.type == LightType::Spot) b.spotLightCone(d.inner_cone, d.outer_cone);
    }
    b.build(engine_, it.entity);
    ++lights_in_scene_;
  } else {
    const RenderableDesc& d = it.r;
    engine_.getTransformManager().create(it.entity, {}, d.transform);
    RenderableManager::Builder(1)
        .boundingBox(d.mesh->bounds())
        .material(0, d.material->instance())
        .geometry(0, RenderableManager::PrimitiveType::TRIANGLES, d.mesh->vertex_buffer(), d.mesh->index_buffer(), 0,
                  d.mesh->index_count())
        .castShadows(d.casts_shadow)
        .receiveShadows(d.receives_shadow)
        .culling(true)
        .build(engine_, it.entity);
    it.mesh_version = version_of(d);
    ++renderables_in_scene_;
  }
  scene_.addEntity(it.entity);
}

void Scene::release(Item& it) {
  if (!placed(it)) return;
  scene_.remove(it.entity);
  engine_.destroy(it.entity);  // its renderable or light and its transform
  utils::EntityManager::get().destroy(it.entity);
  it.entity = {};
  if (it.is_light) --lights_in_scene_;
  else --renderables_in_scene_;
}

// What changed reaches the renderable Filament already has: a replaced mesh keeps its renderable, only
// the geometry and the box change.
void Scene::update_renderable(Item& it, const RenderableDesc& d) {
  RenderableDesc& r = it.r;
  const bool moved = !(d.transform == r.transform);
  const bool new_mesh = d.mesh != r.mesh, new_material = d.material != r.material;
  const bool new_casting = d.casts_shadow != r.casts_shadow, new_receiving = d.receives_shadow != r.receives_shadow;
  // Field by field: most calls change nothing, and the handles need no copying then.
  if (moved) r.transform = d.transform;
  if (new_mesh) r.mesh = d.mesh;
  if (new_material) r.material = d.material;
  r.visible = d.visible;
  r.casts_shadow = d.casts_shadow;
  r.receives_shadow = d.receives_shadow;
  if (!placed(it) || !drawable(it)) return;
  auto& rcm = engine_.getRenderableManager();
  const auto ri = rcm.getInstance(it.entity);
  if (moved) {
    auto& tcm = engine_.getTransformManager();
    tcm.setTransform(tcm.getInstance(it.entity), r.transform);
  }
  if (new_mesh || version_of(r) != it.mesh_version) {
    rcm.setGeometryAt(ri, 0, RenderableManager::PrimitiveType::TRIANGLES, r.mesh->vertex_buffer(),
                      r.mesh->index_buffer(), 0, r.mesh->index_count());
    rcm.setAxisAlignedBoundingBox(ri, r.mesh->bounds());
    it.mesh_version = version_of(r);
  }
  if (new_material) rcm.setMaterialInstanceAt(ri, 0, r.material->instance());
  if (new_casting) rcm.setCastShadows(ri, r.casts_shadow);
  if (new_receiving) rcm.setReceiveShadows(ri, r.receives_shadow);
}

void Scene::set_renderable(Key key, const RenderableDesc& d) {
  Item& it = items_[key];
  if (it.is_light) {
    take_out(it);
    it.is_light = false;
    it.l = {};
  }
  update_renderable(it, d);
  settle(it);
}

void Scene::set_transform(Key key, const mat4f& transform) {
  auto pos = items_.find(key);
  if (pos == items_.end()) return;
  Item& it = pos->second;
  if (it.is_light) {
    LightDesc l = it.l;
    l.transform = transform;
    set_light(key, l);
    return;
  }
  if (it.r.transform == transform) return;
  it.r.transform = transform;
  if (!placed(it)) return;
  auto& tcm = engine_.getTransformManager();
  tcm.setTransform(tcm.getInstance(it.entity), transform);
}

void Scene::set_visible(Key key, bool visible) {
  auto pos = items_.find(key);
  if (pos == items_.end()) return;
  Item& it = pos->second;
  if (it.is_light) it.l.visible = visible;
  else it.r.visible = visible;
  settle(it);
}

// A light of another type or shadow setting is built anew; anything else is set on the one Filament has.
void Scene::update_light(Item& it, const LightDesc& d) {
  const LightDesc o = it.l;
  it.l = d;
  if (!placed(it)) return;
  if (o.type != d.type || o.casts_shadows != d.casts_shadows) {
    release(it);
    return;
  }
  auto& lcm = engine_.getLightManager();
  auto li = lcm.getInstance(it.entity);
  if (!(o.color == d.color)) lcm.setColor(li, d.color);
  if (o.intensity != d.intensity) lcm.setIntensity(li, d.intensity);
  if (!(o.transform == d.transform)) {
    lcm.setPosition(li, translation_of(d.transform));
    lcm.setDirection(li, forward_of(d.transform));
  }
  if (d.type != LightType::Sun && o.range != d.range) lcm.setFalloff(li, d.range);
  if (d.type == LightType::Spot && (o.inner_cone != d.inner_cone || o.outer_cone != d.outer_cone))
    lcm.setSpotLightCone(li, d.inner_cone, d.outer_cone);
  if (d.type == LightType::Sun && !same_shadows(o.shadows, d.shadows))
    lcm.setShadowOptions(li, shadow_options(d.shadows, camera_, shadow_map_size_));
}

void Scene::set_light(Key key, const LightDesc& d) {
  auto [pos, inserted] = items_.try_emplace(key);
  Item& it = pos->second;
  if (inserted || !it.is_light) {
    take_out(it);
    it.is_light = true;
    it.r = {};
    it.l = d;
  } else {
    update_light(it, d);
  }
  if (d.type == LightType::Sun) {
    sun_key_ = key;
    has_sun_ = true;
  }
  settle(it);
}

void Scene::remove(Key key) {
  auto pos = items_.find(key);
  if (pos == items_.end()) return;
  Item& it = pos->second;
  take_out(it);
  if (!it.name.empty()) names_.erase(it.name);
  if (has_sun_ && sun_key_ == key) has_sun_ = false;
  items_.erase(pos);
}

void Scene::set_name(Key key, std::string name) {
  auto pos = items_.find(key);
  if (pos == items_.end()) return;
  if (!pos->second.name.empty()) names_.erase(pos->second.name);
  pos->second.name = name;
  if (!name.empty()) names_[std::move(name)] = key;
}

std::optional<Key> Scene::find(std::string_view name) const {
  auto pos = names_.find(std::string(name));
  if (pos == names_.end()) return std::nullopt;
  return pos->second;
}

const std::string& Scene::name(Key key) const {
  static const std::string kNone;
  auto pos = items_.find(key);
  return pos == items_.end() ? kNone : pos->second.name;
}

void Scene::set_fog(const FogDesc& f) {
  const FogDesc& o = fog_;
  if (o.enabled == f.enabled && o.color == f.color && o.sun_color == f.sun_color && o.sun_exponent == f.sun_exponent &&
      o.start == f.start && o.end == f.end)
    return;
  fog_ = f;
  ++fog_generation_;
}

void Scene::set_ambient(const AmbientDesc& a) {
  if (a.color == ambient_.color && a.brightness == ambient_.brightness && indirect_) return;
  ambient_ = a;
  ambient_dirty_ = true;
}

float3 Scene::to_sun() const {
  if (!has_sun_) return {0, 1, 0};
  auto pos = items_.find(sun_key_);
  if (pos == items_.end()) return {0, 1, 0};
  return -forward_of(pos->second.l.transform);
}

void Scene::rebuild_ambient() {
  using filament::Texture;
  if (!reflections_) {
    reflections_ = Texture::Builder()
                       .width(1)
                       .height(1)
                       .levels(1)
                       .sampler(Texture::Sampler::SAMPLER_CUBEMAP)
                       .format(Texture::InternalFormat::RGB16F)
                       .build(engine_);
  }
  auto* texels = new float[18];
  for (int face = 0; face < 6; ++face)
    for (int c = 0; c < 3; ++c) texels[face * 3 + c] = ambient_.color[c] * kAmbientReflection;
  Texture::FaceOffsets offsets;
  for (int face = 0; face < 6; ++face) offsets[face] = face * 3 * sizeof(float);
  reflections_->setImage(
      engine_, 0,
      Texture::PixelBufferDescriptor(texels, 18 * sizeof(float), Texture::Format::RGB, Texture::Type::FLOAT,
                                     [](void* p, size_t, void*) { delete[] static_cast<float*>(p); }),
      offsets);
  // Filament has no flat ambient term: a band-0 spherical harmonic is the same light
  // from every direction. Its intensity is the brightness, so a white surface lit only
  // by it has that luminance.
  const float3 sh[1] = {ambient_.color};
  auto* light = filament::IndirectLight::Builder()
                    .irradiance(1, sh)
                    .reflections(reflections_)
                    .intensity(ambient_.brightness)
                    .build(engine_);
  scene_.setIndirectLight(light);
  if (indirect_) engine_.destroy(indirect_);
  indirect_ = light;
  ambient_dirty_ = false;
}

// How far the camera is from an entry's reach: a renderable's bounding sphere (so a large piece, a stretch
// of terrain, counts as near), a point or spot light's range. The sun reaches everywhere.
float Scene::reach_distance(const Item& it, float3 eye) const {
  if (it.is_light) {
    if (it.l.type == LightType::Sun) return -std::numeric_limits<float>::infinity();
    return length(translation_of(it.l.transform) - eye) - it.l.range;
  }
  const mat4f& m = it.r.transform;
  const filament::Box& box = it.r.mesh->bounds();
  const float scale = std::max({length(m[0].xyz), length(m[1].xyz), length(m[2].xyz)});
  const float3 centre = (m * float4(box.center, 1.f)).xyz;
  return length(centre - eye) - scale * length(box.halfExtent);
}

// While some wait, the nearest of the entries that may be drawn take the places: the farthest in the scene
// give theirs up first, so Filament never holds more than the limit.
void Scene::keep_nearest_when_full(bool lights) {
  if ((lights ? lights_waiting_ : renderables_waiting_) == 0) return;
  const float3 eye = translation_of(camera_.transform);
  std::vector<std::pair<float, Item*>> wanted;
  wanted.reserve(lights ? lights_in_scene_ + lights_waiting_ : renderables_in_scene_ + renderables_waiting_);
  for (auto& [key, it] : items_)
    if (it.is_light == lights && (placed(it) || it.waiting) && drawable(it))
      wanted.emplace_back(reach_distance(it, eye), &it);
  const size_t keep = std::min(wanted.size(), lights ? kMaxLightsInScene : kMaxRenderablesInScene);
  std::nth_element(wanted.begin(), wanted.begin() + keep, wanted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = keep; i < wanted.size(); ++i) {
    Item& it = *wanted[i].second;
    release(it);
    set_waiting(it, true);
  }
  for (size_t i = 0; i < keep; ++i) {
    Item& it = *wanted[i].second;
    if (placed(it)) continue;
    set_waiting(it, false);
    place(it);
  }
}

void Scene::prepare(uint64_t mesh_generation) {
  // Renderables whose mesh was replaced since the last frame get the new buffers now, before the library
  // frees the old ones; a mesh that became empty or filled takes its entries out or lets them in.
  const bool meshes_changed = mesh_generation != mesh_generation_ || mesh_generation == ~uint64_t(0);
  mesh_generation_ = mesh_generation;
  for (auto& [key, it] : items_) {
    if (!meshes_changed) break;
    if (it.is_light || version_of(it.r) == it.mesh_version) continue;
    update_renderable(it, RenderableDesc(it.r));
    it.mesh_version = version_of(it.r);
    settle(it);
  }
  keep_nearest_when_full(false);
  keep_nearest_when_full(true);
  // Cascade splits are fractions of the camera range, so they follow the camera.
  const bool range_changed = camera_.near != applied_near_ || camera_.far != applied_far_;
  applied_near_ = camera_.near;
  applied_far_ = camera_.far;
  if (has_sun_ && range_changed) {
    auto pos = items_.find(sun_key_);
    if (pos != items_.end() && placed(pos->second)) {
      auto& lcm = engine_.getLightManager();
      lcm.setShadowOptions(lcm.getInstance(pos->second.entity),
                           shadow_options(pos->second.l.shadows, camera_, shadow_map_size_));
    }
  }
  float3 sun = to_sun();
  if (!(sun == applied_to_sun_)) {
    applied_to_sun_ = sun;
    ++fog_generation_;
  }
  MaterialLibrary::Fog f;
  f.enabled = fog_.enabled;
  f.color = fog_.color;
  f.sun_color = fog_.sun_color;
  f.to_sun = sun;
  f.start = fog_.start;
  f.end = fog_.end;
  f.exponent = fog_.sun_exponent;
  materials_.apply_fog(f, fog_generation_);
  if (ambient_dirty_) rebuild_ambient();
}

utils::Entity Scene::entity(Key key) const {
  auto pos = items_.find(key);
  return pos == items_.end() ? utils::Entity{} : pos->second.entity;
}

size_t Scene::filament_renderables_in_scene() const { return scene_.getRenderableCount(); }
bool Scene::in_filament_scene(Key key) const {
  auto pos = items_.find(key);
  return pos != items_.end() && scene_.hasEntity(pos->second.entity);
}
size_t Scene::filament_lights_in_scene() const { return scene_.getLightCount(); }

}  // namespace korvan::render
