#pragma once
// The 3D scene as the renderer sees it: renderables and lights keyed by the caller's ids
// (entity ids when the ECS feeds it), the camera, the ambient light and the fog.
// Setting an entry compares it with what Filament already has and only pushes changes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <math/mat4.h>
#include <math/vec3.h>
#include <utils/Entity.h>

#include "render/material.h"
#include "render/mesh.h"

namespace filament {
class Engine;
class Scene;
class IndirectLight;
class Texture;
}  // namespace filament

namespace korvan::render {

using filament::math::mat4f;
using Key = uint64_t;

struct RenderableDesc {
  MeshHandle mesh;
  MaterialHandle material;
  mat4f transform{};  // global (world) transform
  bool visible = true;
  bool casts_shadow = true;
  bool receives_shadow = true;
};

enum class LightType : uint8_t { Sun, Point, Spot };

struct SunShadows {
  int cascades = 3;
  float bounds[3] = {26.f, 55.857f, 120.f};  // far bound of each cascade, metres from the camera
  float near_hint = 1.f;                     // metres from the camera where shadow detail is concentrated from
  float constant_bias = 0.025f;
  float normal_bias = 1.4f;
};

struct LightDesc {
  LightType type = LightType::Point;
  float3 color{1, 1, 1};                       // linear
  float intensity = 0;                         // lux for the sun, lumens otherwise
  float range = 10;                            // falloff distance of point and spot lights
  float inner_cone = 0.3f, outer_cone = 0.5f;  // spot half-angles, radians
  bool casts_shadows = false;                  // the sun only: point and spot lights never cast
  SunShadows shadows{};
  mat4f transform{};  // position = translation, direction = local −Z
  bool visible = true;
};

struct CameraDesc {
  float fov_y = 0.9075712f;  // radians
  float near = 0.1f, far = 900.f;
  mat4f transform{};  // the camera looks along its local −Z
};

struct FogDesc {
  bool enabled = false;
  float3 color{0, 0, 0};      // linear
  float3 sun_color{0, 0, 0};  // linear, blended in towards the sun
  float sun_exponent = 20.f;
  float start = 0, end = 100;
};

struct AmbientDesc {
  float3 color{1, 1, 1};  // linear
  float brightness = 0;   // luminance of a white surface lit by ambient alone, cd/m²
};

class Scene {
 public:
  Scene(filament::Engine& engine, filament::Scene& scene, MaterialLibrary& materials);
  ~Scene();  // removes and destroys every entity, light and the ambient objects
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void set_renderable(Key key, const RenderableDesc& desc);
  // Faster path for what changes every frame.
  void set_transform(Key key, const mat4f& transform);
  void set_visible(Key key, bool visible);
  void set_light(Key key, const LightDesc& desc);
  // Releases the entry's Filament objects. Unknown keys are ignored.
  void remove(Key key);
  bool contains(Key key) const { return items_.count(key) != 0; }
  size_t size() const { return items_.size(); }

  void set_name(Key key, std::string name);
  std::optional<Key> find(std::string_view name) const;
  const std::string& name(Key key) const;

  void set_camera(const CameraDesc& camera) { camera_ = camera; }
  const CameraDesc& camera() const { return camera_; }
  void set_fog(const FogDesc& fog);
  const FogDesc& fog() const { return fog_; }
  void set_ambient(const AmbientDesc& ambient);
  // Takes effect on the sun at the next frame.
  void set_shadow_map_size(uint32_t size) {
    if (size == shadow_map_size_ || size == 0) return;
    shadow_map_size_ = size;
    applied_far_ = -1;  // forces the shadow options to be rewritten
  }
  uint32_t shadow_map_size() const { return shadow_map_size_; }
  const AmbientDesc& ambient() const { return ambient_; }

  // Per frame, before rendering: geometry of replaced meshes, fog into materials, ambient.
  void prepare(uint64_t mesh_generation = ~uint64_t(0));

  // Test views of what Filament holds. An entry outside Filament's scene has no entity (a null one).
  utils::Entity entity(Key key) const;
  size_t filament_renderables_in_scene() const;
  bool in_filament_scene(Key key) const;
  // Entities the scene holds in Filament: one per renderable or light in Filament's scene, none else.
  size_t filament_entities() const { return renderables_in_scene_ + lights_in_scene_; }
  // Renderables that are visible but left out because the scene holds kMaxRenderablesInScene already.
  size_t renderables_waiting() const { return renderables_waiting_; }
  size_t filament_lights_in_scene() const;
  // Lights that are visible but left out because the scene holds kMaxLightsInScene already.
  size_t lights_waiting() const { return lights_waiting_; }
  uint64_t fog_generation() const { return fog_generation_; }
  const filament::IndirectLight* indirect_light() const { return indirect_; }

  // Filament 1.9's command stream has a fixed size, built into the library: a frame drawing too many
  // renderables overflows it and its driver thread crashes. How many depends on what they are; in the
  // game's window at 4x MSAA with three cascades a factory of 150 belts drew with 4,836 in the scene,
  // one of 300 belts crashed at 4,800 and drew at 4,400. Past the limit the scene keeps the ones
  // nearest the camera (by their bounding spheres, so terrain stays), frame by frame, and the farthest
  // wait outside it (with one warning): far small parts missing instead of a crash.
  static constexpr size_t kMaxRenderablesInScene = 4400;
  // Filament's light buffer holds 256 lights. Past that the scene keeps the sun and the point and spot
  // lights whose reach comes nearest the camera; the rest wait outside, as renderables do.
  static constexpr size_t kMaxLightsInScene = 256;

 private:
  // An entry owns Filament objects only while it is in Filament's scene: an entity, a transform and a
  // renderable with its one primitive, or an entity and a light. Hidden or waiting, it owns nothing
  // there, so what Filament holds is bounded by what it draws, however many entries there are.
  struct Item {
    bool is_light = false;
    utils::Entity entity;  // null while outside Filament's scene
    RenderableDesc r;
    LightDesc l;
    bool waiting = false;       // would be drawn, but left out while the scene is full
    uint64_t mesh_version = 0;  // of the mesh as the entry last saw it
    std::string name;
  };
  static bool placed(const Item& it) { return !it.entity.isNull(); }
  static bool drawable(const Item& it);
  void settle(Item& it);
  void place(Item& it);
  void release(Item& it);
  void take_out(Item& it);  // released and not waiting: the entry leaves, or becomes another kind
  void set_waiting(Item& it, bool waiting);
  void update_renderable(Item& it, const RenderableDesc& d);
  void update_light(Item& it, const LightDesc& d);
  void keep_nearest_when_full(bool lights);
  float reach_distance(const Item& it, float3 eye) const;
  void rebuild_ambient();
  float3 to_sun() const;

  filament::Engine& engine_;
  filament::Scene& scene_;
  MaterialLibrary& materials_;
  std::unordered_map<Key, Item> items_;
  std::unordered_map<std::string, Key> names_;
  CameraDesc camera_{};
  FogDesc fog_{};
  AmbientDesc ambient_{};
  uint64_t fog_generation_ = 1;
  bool ambient_dirty_ = true;
  float3 applied_to_sun_{0, 0, 0};
  float applied_near_ = 0, applied_far_ = 0;
  uint64_t mesh_generation_ = 0;
  filament::IndirectLight* indirect_ = nullptr;
  filament::Texture* reflections_ = nullptr;
  uint32_t shadow_map_size_ = 2048;
  Key sun_key_ = 0;
  size_t renderables_in_scene_ = 0, lights_in_scene_ = 0;
  size_t renderables_waiting_ = 0, lights_waiting_ = 0;
  bool warned_renderables_full_ = false, warned_lights_full_ = false;
  bool has_sun_ = false;
};

}  // namespace korvan::render
