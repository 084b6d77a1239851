// Reference scene (200 meshes, sun with 3 cascades, 3 point lights, 1440×900) drawn once
// through the platform layer and once with Filament directly, on the same engine and
// window, in alternating rounds so that both see the same machine load.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <filament/Camera.h>
#include <filament/ColorGrading.h>
#include <filament/Engine.h>
#include <filament/IndexBuffer.h>
#include <filament/IndirectLight.h>
#include <filament/LightManager.h>
#include <filament/Material.h>
#include <filament/MaterialInstance.h>
#include <filament/RenderableManager.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/Texture.h>
#include <filament/TransformManager.h>
#include <filament/VertexBuffer.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <geometry/SurfaceOrientation.h>
#include <math/half.h>
#include <utils/EntityManager.h>

#include "harness.h"
#include "render/color.h"
#include "render/exposure.h"
#include "render/material_blobs.h"
#include "render/primitives.h"

using namespace korvan::render;
using filament::math::float3;
using filament::math::float4;
using filament::math::mat4f;

namespace bench {

namespace {

// Measures what the platform's renderer costs on top of plain Filament. build_platform_scene
// describes the scene through the platform's descriptors, while Direct builds its counterpart by
// hand, both from the same constants and object functions. compare puts the two in one engine,
// moves the objects before each frame, times the frames of both paths and prints the ratio of
// their medians. Direct borrows the engine, renderer and swap chain from the platform's Renderer,
// so it has to be gone before that Renderer is. run_reference decides which comparisons run and in
// what order.
constexpr int kObjects = 200;
// Both cameras stand here and look at (0, 1, -5), the centre that object_transform spreads the
// objects around.
const float3 kEye{0, 12, 30};

// Places object i on a scattered disc around (0, 0, -5) and spins it about its vertical axis. The
// position depends on i alone, so t turns objects in place and they never drift. For i = 25 the
// radius is 3 + 5 * 1.4 = 10 and the height 0.8 + 0.5 = 1.3. Radii run from 3 to 29.6.
mat4f object_transform(int i, float t) {
  float a = float(i) * 0.61f, d = 3.f + float(i % 20) * 1.4f;
  float3 p{std::cos(a) * d, 0.8f + float(i % 3) * 0.5f, std::sin(a) * d - 5};
  return mat4f::translation(p) * mat4f::rotation(t + float(i), float3{0, 1, 0});
}

// Called with 0 to 4, once for each shared material. The red and blue terms have different
// periods, so the five colours differ: 3 gives (0.6, 0.4, 0.3) and 4 gives (0.7, 0.4, 0.6).
float4 object_color(int i) { return srgb(0.3f + 0.1f * float(i % 5), 0.4f, 0.6f - 0.1f * float(i % 4)); }

const float3 kLampPos[3] = {{-8, 1.5f, 0}, {6, 1.5f, -6}, {0, 1.5f, 8}};
// The direction the light travels in, of unit length, with negative y pointing down. One path
// takes it as a vector, the other as a look-at transform.
const float3 kSunDir{0.5214621f, -0.7420808f, -0.4211810f};

// The same scene built with plain Filament calls.
struct Direct {
  // Borrowed from the platform's Renderer, which has to outlive this object because the destructor
  // still calls into it.
  filament::Engine& e;
  filament::Scene* scene = nullptr;
  filament::View* view = nullptr;
  filament::Camera* camera = nullptr;
  filament::ColorGrading* grading = nullptr;
  utils::Entity cam_entity;
  filament::Material* mat = nullptr;
  std::vector<filament::MaterialInstance*> instances;
  // Filled by upload alone. With shared geometry both lists stay empty, so the destructor leaves
  // the platform's buffers to their owner.
  std::vector<filament::VertexBuffer*> vbs;
  std::vector<filament::IndexBuffer*> ibs;
  // objects[i] has to stay the entity of object i, because step uses the index to compute its
  // transform.
  std::vector<utils::Entity> objects, lights;
  utils::Entity ground;
  filament::IndirectLight* ibl = nullptr;
  filament::Texture* reflections = nullptr;
  // Holds the platform's mesh handles while this scene draws from their buffers; empty when upload
  // made the buffers.
  std::vector<MeshHandle> keep;

  // Non-owning view of one mesh, the common form for uploaded and shared geometry. count is the
  // number of indices, not of vertices.
  struct Geo {
    filament::VertexBuffer* vb;
    filament::IndexBuffer* ib;
    filament::Box box;
    uint32_t count;
  };

  // Turns a mesh into Filament buffers, with positions in slot 0 and tangent frames in slot 1. It
  // needs at least one position, one normal per vertex and a filled index list, since the draw
  // count comes from the indices.
  Geo upload(const MeshData& d) {
    const size_t n = d.vertex_count();
    using A = filament::VertexAttribute;
    using T = filament::VertexBuffer::AttributeType;
    auto* vb = filament::VertexBuffer::Builder()
                   .vertexCount(uint32_t(n))
                   .bufferCount(2)
                   .attribute(A::POSITION, 0, T::FLOAT3)
                   .attribute(A::TANGENTS, 1, T::SHORT4)
                   .normalized(A::TANGENTS)
                   .build(e);
    // setBufferAt only queues the upload, and Filament reads the memory later. The data therefore
    // lives in a heap copy that the callback deletes once it has been consumed; a local vector
    // would be gone too early. The quaternions and indices below follow the same pattern.
    auto* pos = new std::vector<float3>(d.positions);
    vb->setBufferAt(e, 0,
                    {pos->data(), pos->size() * sizeof(float3),
                     [](void*, size_t, void* u) { delete static_cast<std::vector<float3>*>(u); }, pos});
    auto* q = new std::vector<filament::math::short4>(n);
    // Filament's lit shading takes a packed quaternion per vertex in place of a normal. With
    // normals alone as input, the helper picks the tangents itself. getQuats writes the result
    // into q, so the helper can be deleted at once.
    auto* so = filament::geometry::SurfaceOrientation::Builder().vertexCount(n).normals(d.normals.data()).build();
    so->getQuats(q->data(), n);
    delete so;
    vb->setBufferAt(e, 1,
                    {q->data(), q->size() * sizeof(filament::math::short4),
                     [](void*, size_t, void* u) { delete static_cast<std::vector<filament::math::short4>*>(u); }, q});
    auto* ib = filament::IndexBuffer::Builder()
                   .indexCount(uint32_t(d.indices.size()))
                   .bufferType(filament::IndexBuffer::IndexType::UINT)
                   .build(e);
    auto* idx = new std::vector<uint32_t>(d.indices);
    ib->setBuffer(e, {idx->data(), idx->size() * 4,
                      [](void*, size_t, void* u) { delete static_cast<std::vector<uint32_t>*>(u); }, idx});
    vbs.push_back(vb);
    ibs.push_back(ib);
    // The bounds start from the first vertex and grow from there. A sphere of radius 1 ends with
    // corners near -1 and 1, which Box::set stores as a centre near 0 and half extents near 1.
    float3 lo = d.positions[0], hi = lo;
    for (auto& p : d.positions) {
      lo = min(lo, p);
      hi = max(hi, p);
    }
    return {vb, ib, filament::Box().set(lo, hi), uint32_t(d.indices.size())};
  }

  // Creates an instance of the Lit material and sets its parameters by name, fog included, so that
  // none of those listed is left to a default. mat has to be built first. The instance is recorded
  // for the destructor, since Filament wants instances destroyed before their material.
  filament::MaterialInstance* instance(float4 color, float roughness, float metallic) {
    auto* mi = mat->createInstance();
    mi->setParameter("baseColor", color);
    mi->setParameter("emissive", float3{0});
    mi->setParameter("roughness", roughness);
    mi->setParameter("metallic", metallic);
    mi->setParameter("reflectance", 0.5f);
    mi->setParameter("fogOn", 0.f);
    mi->setParameter("fogColor", float3{0});
    mi->setParameter("fogSunColor", float3{0});
    mi->setParameter("fogSunDir", float3{0, 1, 0});
    mi->setParameter("fogShape", float3{0, 1, 1});
    instances.push_back(mi);
    return mi;
  }

  // Makes an entity with one triangle primitive, places it and adds it to the scene. The caller
  // keeps the returned entity, because the destructor needs it to release the component and the
  // id.
  utils::Entity renderable(const Geo& g, filament::MaterialInstance* mi, const mat4f& m) {
    utils::Entity ent = utils::EntityManager::get().create();
    filament::RenderableManager::Builder(1)
        .boundingBox(g.box)
        .material(0, mi)
        .geometry(0, filament::RenderableManager::PrimitiveType::TRIANGLES, g.vb, g.ib, 0, g.count)
        .castShadows(true)
        .receiveShadows(true)
        .build(e, ent);
    auto& tcm = e.getTransformManager();
    tcm.create(ent);
    tcm.setTransform(tcm.getInstance(ent), m);
    scene->addEntity(ent);
    return ent;
  }

  // shared: geometry from the platform's mesh library (its vertex layout), so that only
  // the way the scene is driven differs; otherwise buffers of its own, without colours.
  Direct(filament::Engine& engine, uint32_t w, uint32_t h, uint8_t msaa, Renderer* shared) : e(engine) {
    scene = e.createScene();
    view = e.createView();
    cam_entity = utils::EntityManager::get().create();
    camera = e.createCamera(cam_entity);
    view->setScene(scene);
    view->setCamera(camera);
    view->setViewport({0, 0, w, h});
    // Shadow type, anti-aliasing and sample count are set explicitly, as they decide much of the
    // frame time that is being compared.
    view->setShadowType(filament::View::ShadowType::PCF);
    view->setAntiAliasing(filament::View::AntiAliasing::NONE);
    view->setSampleCount(msaa);
    grading = filament::ColorGrading::Builder().toneMapping(filament::ColorGrading::ToneMapping::ACES_LEGACY).build(e);
    view->setColorGrading(grading);
    camera->setProjection(52.0, double(w) / h, 0.1, 900.0, filament::Camera::Fov::VERTICAL);
    camera->lookAt(kEye, float3{0, 1, -5});
    // Aperture 1, shutter 2^-EV and ISO 100 give an EV100 of log2(1 / 2^-EV) = EV, so this sets
    // exactly kSceneEv100.
    camera->setExposure(1.0f, std::exp2(-kSceneEv100), 100.0f);
    Blob b = material_blob(MaterialTemplate::Lit);
    mat = filament::Material::Builder().package(b.data, b.size).build(e);

    // Chooses where the geometry comes from: buffers of its own, or a platform mesh whose handle
    // is kept. The rest of the constructor sees a Geo in both cases.
    auto geo = [&](const MeshData& d) {
      if (!shared) return upload(d);
      MeshHandle m = shared->create_mesh(d);
      keep.push_back(m);
      return Geo{m->vertex_buffer(), m->index_buffer(), m->bounds(), uint32_t(m->index_count())};
    };
    Geo sphere = geo(uv_sphere(1, 24, 16)), cube = geo(cuboid(0.5f, 0.5f, 0.5f)), ground_geo = geo(plane(500, 500));
    // Five instances serve all 200 objects. Object 7 is odd and so a sphere, with material 7 % 5 =
    // 2; build_platform_scene makes the same choice, and only material 4 is metallic.
    std::vector<filament::MaterialInstance*> mats;
    for (int k = 0; k < 5; ++k) mats.push_back(instance(object_color(k), 0.5f, k == 4 ? 0.8f : 0.f));
    ground = renderable(ground_geo, instance(srgb(0.4f, 0.42f, 0.38f), 0.9f, 0), mat4f{});
    for (int i = 0; i < kObjects; ++i)
      objects.push_back(renderable(i % 2 ? sphere : cube, mats[i % 5], object_transform(i, 0)));

    filament::LightManager::ShadowOptions so;
    so.mapSize = 2048;
    so.shadowCascades = 3;
    // Splits are fractions of the camera's depth range, here 0.1 to 900, hence the division by
    // 899.9. Three cascades need two splits: 26 m becomes about 0.029 and 55.857 m about 0.062. A
    // change to the projection's near or far plane has to be carried over here.
    so.cascadeSplitPositions[0] = (26 - 0.1f) / 899.9f;
    so.cascadeSplitPositions[1] = (55.857f - 0.1f) / 899.9f;
    so.constantBias = 0.025f;
    so.normalBias = 1.4f;
    so.shadowFarHint = 120;
    utils::Entity sun = utils::EntityManager::get().create();
    filament::LightManager::Builder(filament::LightManager::Type::SUN)
        .color(srgb_to_linear(float3{1.0f, 0.9f, 0.78f}))
        .intensity(7200)
        .direction(kSunDir)
        .castShadows(true)
        .shadowOptions(so)
        .sunAngularRadius(1.9f)
        .build(e, sun);
    scene->addEntity(sun);
    lights.push_back(sun);
    for (const float3& p : kLampPos) {
      utils::Entity l = utils::EntityManager::get().create();
      filament::LightManager::Builder(filament::LightManager::Type::POINT)
          .color({1, 0.6f, 0.3f})
          .intensity(80000)
          .falloff(8)
          .position(p)
          .build(e, l);
      scene->addEntity(l);
      lights.push_back(l);
    }
    // The same ambient as the platform's: band-0 irradiance and a 1×1 reflection cube.
    const float3 sh[1] = {srgb_to_linear(float3{0.52f, 0.66f, 0.95f})};
    reflections = filament::Texture::Builder()
                      .width(1)
                      .height(1)
                      .levels(1)
                      .sampler(filament::Texture::Sampler::SAMPLER_CUBEMAP)
                      .format(filament::Texture::InternalFormat::RGB16F)
                      .build(e);
    // Six faces of one RGB texel make 18 floats, all faces the same colour. setImage also reads
    // its data later, so the array is freed by the callback.
    auto* texels = new float[18];
    for (int i = 0; i < 18; ++i) texels[i] = sh[0][i % 3];
    filament::Texture::FaceOffsets offsets;
    // Byte offset of each face, 12 bytes apart: face 5 starts at 60 and ends at 72, the size of
    // the whole array.
    for (int f = 0; f < 6; ++f) offsets[f] = f * 3 * sizeof(float);
    reflections->setImage(
        e, 0,
        filament::Texture::PixelBufferDescriptor(texels, 18 * sizeof(float), filament::Texture::Format::RGB,
                                                 filament::Texture::Type::FLOAT,
                                                 [](void* p, size_t, void*) { delete[] static_cast<float*>(p); }),
        offsets);
    ibl = filament::IndirectLight::Builder().irradiance(1, sh).reflections(reflections).intensity(300).build(e);
    scene->setIndirectLight(ibl);
  }

  // Does the work of the platform path's set_transform loop with Filament calls. The instance is
  // looked up from the entity each time, because component instances are not stable handles.
  void step(float t) {
    auto& tcm = e.getTransformManager();
    for (int i = 0; i < kObjects; ++i) tcm.setTransform(tcm.getInstance(objects[size_t(i)]), object_transform(i, t));
  }

  // Users go before what they use: renderables before material instances and buffers, instances
  // before the material, and the indirect light is detached from the scene before it and its cube
  // are destroyed. Entity ids are released last, because the engine finds the components through
  // them.
  ~Direct() {
    for (auto ent : objects) e.destroy(ent);
    for (auto ent : lights) e.destroy(ent);
    e.destroy(ground);
    for (auto* mi : instances) e.destroy(mi);
    for (auto* vb : vbs) e.destroy(vb);
    for (auto* ib : ibs) e.destroy(ib);
    scene->setIndirectLight(nullptr);
    e.destroy(ibl);
    e.destroy(reflections);
    e.destroy(mat);
    e.destroy(grading);
    e.destroy(view);
    e.destroy(scene);
    e.destroyCameraComponent(cam_entity);
    utils::EntityManager::get().destroy(cam_entity);
    utils::EntityManager::get().destroy(objects.size(), objects.data());
    utils::EntityManager::get().destroy(lights.size(), lights.data());
    utils::EntityManager::get().destroy(ground);
  }
};

// Keys are 1 for the sun, 2 to 4 for the lamps, 10 for the ground and 100 to 299 for the objects.
// compare moves objects by 100 + i, so the two have to agree. mats receives the five object
// materials, whose handles the caller then holds.
void build_platform_scene(Renderer& r, std::vector<MaterialHandle>& mats) {
  Scene& s = r.scene();
  CameraDesc cam;
  cam.transform = mat4f::lookAt(kEye, float3{0, 1, -5}, float3{0, 1, 0});
  s.set_camera(cam);
  LightDesc sun;
  sun.type = LightType::Sun;
  sun.intensity = 7200;
  sun.color = srgb_to_linear(float3{1.0f, 0.9f, 0.78f});
  sun.casts_shadows = true;
  // The descriptor takes a transform, so the direction is expressed as a view from the origin
  // along kSunDir.
  sun.transform = mat4f::lookAt(float3{0}, kSunDir, float3{0, 1, 0});
  s.set_light(1, sun);
  for (int k = 0; k < 3; ++k) {
    LightDesc l;
    l.type = LightType::Point;
    l.color = {1, 0.6f, 0.3f};
    l.intensity = 80000;
    l.range = 8;
    l.transform = mat4f::translation(kLampPos[k]);
    s.set_light(2 + k, l);
  }
  s.set_ambient({srgb_to_linear(float3{0.52f, 0.66f, 0.95f}), 300});
  auto sphere = r.create_mesh(uv_sphere(1, 24, 16)), cube = r.create_mesh(cuboid(0.5f, 0.5f, 0.5f)),
       ground = r.create_mesh(plane(500, 500));
  for (int k = 0; k < 5; ++k)
    mats.push_back(r.create_material({.base_color = object_color(k), .metallic = k == 4 ? 0.8f : 0.f}));
  s.set_renderable(10, {ground, r.create_material({.base_color = srgb(0.4f, 0.42f, 0.38f), .roughness = 0.9f}), {}});
  for (int i = 0; i < kObjects; ++i)
    s.set_renderable(100 + Key(i), {i % 2 ? sphere : cube, mats[size_t(i) % 5], object_transform(i, 0)});
}

}  // namespace

namespace {
// Builds both scenes on a fresh target and times them in turn. t is declared first and so
// destroyed last, after direct has released its objects through the engine that t's renderer owns.
// With report false only the ratio is printed.
void compare(bool shared_buffers, bool report = true) {
  Target t = open_target(1440, 900, 1);
  Renderer& r = *t.renderer;
  std::vector<MaterialHandle> mats;
  build_platform_scene(r, mats);
  Direct direct(r.engine(), 1440, 900, 1, shared_buffers ? &r : nullptr);

  // One clock for both paths: every step advances it, whichever path is drawing, so the transforms
  // are new for each frame.
  float time = 0;
  auto platform_step = [&] {
    time += 0.016f;
    for (int i = 0; i < kObjects; ++i) r.scene().set_transform(100 + Key(i), object_transform(i, time));
  };
  auto platform_frame = [&] { return r.render_frame(); };
  auto direct_step = [&] {
    time += 0.016f;
    direct.step(time);
  };
  // Draws the direct view through the platform's own renderer and swap chain. When beginFrame
  // declines, the frame is dropped without endFrame and timed tries again.
  auto direct_frame = [&] {
    auto& fr = r.filament_renderer();
    if (!fr.beginFrame(r.swap_chain())) return false;
    fr.render(direct.view);
    fr.endFrame();
    return true;
  };
  // Each frame is drawn and waited for (flushAndWait), so a frame's time is its own and
  // not a share of a pipelined stream; the two paths alternate in short blocks, and the
  // medians over all frames are compared.
  using clock = std::chrono::steady_clock;
  // Collects n samples from drawn frames. A skipped frame adds no sample and does not advance k,
  // but step runs again before the retry. step stays outside the timed span, so the cost of
  // computing and setting transforms is not counted.
  auto timed = [&](const std::function<bool()>& frame, const std::function<void()>& step, std::vector<double>& out,
                   int n) {
    for (int k = 0; k < n;) {
      step();
      auto t0 = clock::now();
      if (!frame()) continue;
      r.engine().flushAndWait();
      out.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
      ++k;
    }
  };
  // Twenty frames of each path go into warm, which is never read, so first-use costs stay out of
  // the medians.
  std::vector<double> warm, pm, dm;
  timed(platform_frame, platform_step, warm, 20);
  timed(direct_frame, direct_step, warm, 20);
  // Ten rounds of six give 60 samples per path. The path that goes first changes every round, so
  // neither always follows the other.
  for (int round = 0; round < 10; ++round) {
    if (round % 2 == 0) {
      timed(platform_frame, platform_step, pm, 6);
      timed(direct_frame, direct_step, dm, 6);
    } else {
      timed(direct_frame, direct_step, dm, 6);
      timed(platform_frame, platform_step, pm, 6);
    }
  }
  // Takes a copy, so the samples keep their order. For 60 values it returns index 30, the upper of
  // the two middle ones; an empty vector is not allowed.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double mp = median(pm), md = median(dm);
  if (!report) {
    std::printf("  (warm-up comparison, discarded: %.3f)\n", mp / md);
    return;
  }
  std::printf("  %s\n", shared_buffers ? "direct path drawing the platform's vertex buffers:"
                                       : "direct path with its own buffers (no colour attribute):");
  std::printf("    platform layer:     median %6.1f ms/frame over %zu frames\n", mp, pm.size());
  std::printf("    Filament directly:  median %6.1f ms/frame over %zu frames\n", md, dm.size());
  std::printf("    platform / direct = %.3f (target <= 1.1)\n", mp / md);
  std::fflush(stdout);
}
}  // namespace

void run_reference() {
  std::printf("reference scene: %d meshes, 3 cascades, 3 point lights, 1440x900, MSAA 1\n", kObjects);
  // The first comparison in a process comes out up to 20% worse for the platform path
  // (two identical comparisons in a row gave 1.20, then 1.02; the direct path against
  // itself gave 0.98 to 1.00), so one is run first, printed, and left out of the result.
  compare(false, false);
  compare(false);
  // With the vertex buffers shared, a difference in vertex layout can no longer account for the
  // ratio.
  compare(true);
}

}  // namespace bench
