#include "render/scene.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

Scene::Scene(filament::Engine& engine, filament::Scene& scene, MaterialLibrary& materials)
    : engine_(engine), scene_(scene), materials_(materials) {}

Scene::~Scene() {
    for (auto& [key, it] : items_) {
        destroy_components(it);
        engine_.destroy(it.entity);
        utils::EntityManager::get().destroy(it.entity);
    }
    items_.clear();
    scene_.setIndirectLight(nullptr);
    if (indirect_) engine_.destroy(indirect_);
    if (reflections_) engine_.destroy(reflections_);
}

void Scene::update_scene_membership(Item& it, bool want) {
    want = want && it.built;
    const bool full = want && !it.in_scene && !it.is_light && renderables_in_scene_ >= kMaxRenderablesInScene;
    if (full != it.waiting) {
        it.waiting = full;
        if (full) ++waiting_;
        else --waiting_;
    }
    if (full && !warned_full_) {
        warned_full_ = true;
        spdlog::warn("render: the scene holds {} renderables, the most Filament's command stream takes; "
                     "further ones are not drawn until others leave", kMaxRenderablesInScene);
    }
    if (full || want == it.in_scene) return;
    if (want) scene_.addEntity(it.entity);
    else scene_.remove(it.entity);
    it.in_scene = want;
    if (!it.is_light) {
        if (want) ++renderables_in_scene_;
        else --renderables_in_scene_;
    }
}

void Scene::destroy_components(Item& it) {
    update_scene_membership(it, false);
    if (it.built) {
        if (it.is_light) engine_.getLightManager().destroy(it.entity);
        else engine_.getRenderableManager().destroy(it.entity);
    }
    it.built = false;
}

void Scene::build_renderable(Item& it) {
    const RenderableDesc& d = it.r;
    it.mesh_version = d.mesh ? d.mesh->version() : 0;
    if (!d.mesh || d.mesh->empty() || !d.material || !d.material->instance()) return;
    RenderableManager::Builder(1)
        .boundingBox(d.mesh->bounds())
        .material(0, d.material->instance())
        .geometry(0, RenderableManager::PrimitiveType::TRIANGLES, d.mesh->vertex_buffer(), d.mesh->index_buffer(), 0,
                  d.mesh->index_count())
        .castShadows(d.casts_shadow)
        .receiveShadows(d.receives_shadow)
        .culling(true)
        .build(engine_, it.entity);
    it.built = true;
}

void Scene::sync_renderable(Item& it, const RenderableDesc& d) {
    auto& rcm = engine_.getRenderableManager();
    auto& tcm = engine_.getTransformManager();
    const bool rebuild = !it.built || d.mesh != it.r.mesh || (d.mesh && d.mesh->version() != it.mesh_version);
    const bool material_changed = d.material != it.r.material;
    const bool transform_changed = !(d.transform == it.r.transform);
    const bool shadow_changed = d.casts_shadow != it.r.casts_shadow || d.receives_shadow != it.r.receives_shadow;
    it.r = d;
    if (transform_changed) tcm.setTransform(tcm.getInstance(it.entity), d.transform);
    if (rebuild || (material_changed && !it.built)) {
        // A replaced mesh keeps its renderable: only the geometry and the box change.
        if (it.built && d.mesh && !d.mesh->empty() && d.material && d.material->instance()) {
            auto ri = rcm.getInstance(it.entity);
            rcm.setGeometryAt(ri, 0, RenderableManager::PrimitiveType::TRIANGLES, d.mesh->vertex_buffer(),
                              d.mesh->index_buffer(), 0, d.mesh->index_count());
            rcm.setAxisAlignedBoundingBox(ri, d.mesh->bounds());
            it.mesh_version = d.mesh->version();
        } else {
            destroy_components(it);
            build_renderable(it);
        }
    }
    if (it.built) {
        auto ri = rcm.getInstance(it.entity);
        if (material_changed) {
            if (d.material && d.material->instance()) rcm.setMaterialInstanceAt(ri, 0, d.material->instance());
            else {
                destroy_components(it);
            }
        }
        if (shadow_changed && it.built) {
            rcm.setCastShadows(ri, d.casts_shadow);
            rcm.setReceiveShadows(ri, d.receives_shadow);
        }
    }
    update_scene_membership(it, d.visible);
}

void Scene::set_renderable(Key key, const RenderableDesc& d) {
    auto [pos, inserted] = items_.try_emplace(key);
    Item& it = pos->second;
    if (inserted || it.is_light) {
        if (inserted) it.entity = utils::EntityManager::get().create();
        else destroy_components(it);
        engine_.getTransformManager().create(it.entity);
        it.is_light = false;
        it.r = d;
        engine_.getTransformManager().setTransform(engine_.getTransformManager().getInstance(it.entity), d.transform);
        build_renderable(it);
        update_scene_membership(it, d.visible);
        return;
    }
    sync_renderable(it, d);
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
    auto& tcm = engine_.getTransformManager();
    tcm.setTransform(tcm.getInstance(it.entity), transform);
}

void Scene::set_visible(Key key, bool visible) {
    auto pos = items_.find(key);
    if (pos == items_.end()) return;
    Item& it = pos->second;
    if (it.is_light) it.l.visible = visible;
    else it.r.visible = visible;
    update_scene_membership(it, visible);
}

void Scene::build_light(Item& it) {
    const LightDesc& d = it.l;
    LightManager::Builder b(filament_type(d.type));
    b.color(d.color).intensity(d.intensity).position(translation_of(d.transform)).direction(forward_of(d.transform));
    if (d.type == LightType::Sun) {
        b.castShadows(d.casts_shadows).shadowOptions(shadow_options(d.shadows, camera_, shadow_map_size_)).sunAngularRadius(1.9f);
    } else {
        b.castShadows(false).falloff(d.range);
        if (d.type == LightType::Spot) b.spotLightCone(d.inner_cone, d.outer_cone);
    }
    b.build(engine_, it.entity);
    it.built = true;
}

void Scene::set_light(Key key, const LightDesc& d) {
    auto [pos, inserted] = items_.try_emplace(key);
    Item& it = pos->second;
    if (inserted) it.entity = utils::EntityManager::get().create();
    if (inserted || !it.is_light || it.l.type != d.type || it.l.casts_shadows != d.casts_shadows) {
        if (!inserted) destroy_components(it);
        if (!inserted && !it.is_light) {
            engine_.getTransformManager().destroy(it.entity);
            it.r = {};
        }
        it.is_light = true;
        it.l = d;
        build_light(it);
    } else {
        auto& lcm = engine_.getLightManager();
        auto li = lcm.getInstance(it.entity);
        const LightDesc& o = it.l;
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
        it.l = d;
    }
    if (d.type == LightType::Sun) {
        sun_key_ = key;
        has_sun_ = true;
    }
    update_scene_membership(it, d.visible);
}

void Scene::remove(Key key) {
    auto pos = items_.find(key);
    if (pos == items_.end()) return;
    Item& it = pos->second;
    destroy_components(it);
    engine_.destroy(it.entity);
    utils::EntityManager::get().destroy(it.entity);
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
    if (o.enabled == f.enabled && o.color == f.color && o.sun_color == f.sun_color &&
        o.sun_exponent == f.sun_exponent && o.start == f.start && o.end == f.end)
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
    reflections_->setImage(engine_, 0,
                           Texture::PixelBufferDescriptor(texels, 18 * sizeof(float), Texture::Format::RGB,
                                                          Texture::Type::FLOAT,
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

void Scene::keep_nearest_when_full() {
    if (waiting_ == 0) return;
    const float3 eye = translation_of(camera_.transform);
    std::vector<std::pair<float, Item*>> wanted;
    wanted.reserve(renderables_in_scene_ + waiting_);
    for (auto& [key, it] : items_) {
        if (it.is_light || !(it.in_scene || it.waiting)) continue;
        // Distance to the bounding sphere, so a large piece (a stretch of terrain) counts as near.
        const mat4f& m = it.r.transform;
        const filament::Box& box = it.r.mesh->bounds();
        const float scale = std::max({length(m[0].xyz), length(m[1].xyz), length(m[2].xyz)});
        const float3 centre = (m * float4(box.center, 1.f)).xyz;
        wanted.emplace_back(length(centre - eye) - scale * length(box.halfExtent), &it);
    }
    const size_t keep = std::min(wanted.size(), kMaxRenderablesInScene);
    std::nth_element(wanted.begin(), wanted.begin() + keep, wanted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < wanted.size(); ++i) {
        Item& it = *wanted[i].second;
        const bool in = i < keep;
        if (in == it.in_scene) continue;
        if (in) scene_.addEntity(it.entity);
        else scene_.remove(it.entity);
        it.in_scene = in;
        it.waiting = !in;
        if (in) {
            ++renderables_in_scene_;
            --waiting_;
        } else {
            --renderables_in_scene_;
            ++waiting_;
        }
    }
}

void Scene::prepare(uint64_t mesh_generation) {
    keep_nearest_when_full();
    // Renderables whose mesh was replaced since the last frame get the new buffers now,
    // before the library frees the old ones.
    const bool meshes_changed = mesh_generation != mesh_generation_ || mesh_generation == ~uint64_t(0);
    mesh_generation_ = mesh_generation;
    for (auto& [key, it] : items_) {
        if (!meshes_changed) break;
        if (it.is_light) continue;
        if (it.r.mesh && it.r.mesh->version() != it.mesh_version) {
            RenderableDesc d = it.r;
            it.mesh_version = ~uint64_t(0);
            sync_renderable(it, d);
        }
    }
    // Cascade splits are fractions of the camera range, so they follow the camera.
    const bool range_changed = camera_.near != applied_near_ || camera_.far != applied_far_;
    applied_near_ = camera_.near;
    applied_far_ = camera_.far;
    if (has_sun_ && range_changed) {
        auto pos = items_.find(sun_key_);
        if (pos != items_.end() && pos->second.built) {
            auto& lcm = engine_.getLightManager();
            lcm.setShadowOptions(lcm.getInstance(pos->second.entity), shadow_options(pos->second.l.shadows, camera_, shadow_map_size_));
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
