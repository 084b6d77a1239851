// Scene bookkeeping against Filament's no-op backend: no pixels, real Filament objects.
#include <gtest/gtest.h>

#include <filament/Box.h>
#include <filament/Engine.h>
#include <filament/LightManager.h>
#include <filament/RenderableManager.h>
#include <filament/TransformManager.h>
#include <utils/EntityManager.h>

#include "render/primitives.h"
#include "render/renderer.h"

using namespace korvan::render;
using filament::math::mat4f;

// Each test runs on its own fixture object, so it starts with a new renderer and an empty set of
// keys. The handles are declared after the renderer, so they are released before it;
// RendererLifetime below covers the opposite order.
class SceneTest : public ::testing::Test {
 protected:
  // The assertions are fatal on purpose: a renderer, mesh or material that failed to build ends
  // the test here, before a test body dereferences a null pointer.
  void SetUp() override {
    RenderConfig cfg;
    cfg.noop_backend = true;
    cfg.width = 64;
    cfg.height = 64;
    std::string err;
    r = Renderer::create(cfg, &err);
    ASSERT_TRUE(r) << err;
    cube = r->create_mesh(cuboid(0.5f, 0.5f, 0.5f));
    mat = r->create_material({});
    ASSERT_TRUE(cube && mat);
  }
  // Without an argument the transform is the identity, which puts the cube at the origin. Tests
  // that need another mesh or material overwrite that field in the returned descriptor.
  RenderableDesc item(mat4f t = {}) {
    RenderableDesc d;
    d.mesh = cube;
    d.material = mat;
    d.transform = t;
    return d;
  }
  filament::RenderableManager& rcm() { return r->engine().getRenderableManager(); }

  std::unique_ptr<Renderer> r;
  MeshHandle cube;
  MaterialHandle mat;
};

TEST_F(SceneTest, VisibilityAndDespawnControlWhatFilamentHolds) {
  Scene& s = r->scene();
  s.set_renderable(1, item());
  s.set_renderable(2, item(mat4f::translation(filament::math::float3{3, 0, 0})));
  EXPECT_EQ(s.filament_renderables_in_scene(), 2u);
  // Taken while key 1 still exists, because the liveness check after remove() needs the old entity
  // id.
  utils::Entity e1 = s.entity(1);
  EXPECT_TRUE(rcm().hasComponent(e1));

  // Hiding takes the renderable out of the Filament scene (2 to 1), and showing it again needs no
  // new descriptor.
  s.set_visible(1, false);
  EXPECT_EQ(s.filament_renderables_in_scene(), 1u);
  s.set_visible(1, true);
  EXPECT_EQ(s.filament_renderables_in_scene(), 2u);

  s.remove(1);
  EXPECT_FALSE(s.contains(1));
  EXPECT_EQ(s.filament_renderables_in_scene(), 1u);
  // Leaving the scene is not enough: removal must also destroy the entity, or ids would pile up as
  // keys come and go.
  EXPECT_FALSE(utils::EntityManager::get().isAlive(e1));
  s.remove(12345);  // unknown: ignored
  EXPECT_TRUE(r->render_frame());
}

TEST_F(SceneTest, AFullSceneKeepsTheRenderablesNearestTheCamera) {
  Scene& s = r->scene();
  const size_t max = Scene::kMaxRenderablesInScene;
  auto at = [](float x) { return mat4f::translation(filament::math::float3{x, 0, 0}); };
  auto in_scene = [&](Key k) { return s.in_filament_scene(k); };
  // Keys 1 .. max + 2 stand 1 m apart along +x; the camera first stands at the origin.
  for (Key k = 1; k <= max + 2; ++k) s.set_renderable(k, item(at(float(k))));
  // The choice of what is drawn is read after prepare(). With the camera at the origin, key k is k
  // metres away, so the last two keys, max + 1 and max + 2, are the ones left waiting.
  s.prepare();
  EXPECT_EQ(s.filament_renderables_in_scene(), max);
  EXPECT_EQ(s.renderables_waiting(), 2u);
  EXPECT_EQ(s.size(), max + 2);  // all kept, two not drawn
  EXPECT_TRUE(in_scene(1));
  EXPECT_FALSE(in_scene(max + 2));

  // The camera at the far end: the two nearest the origin give way.
  CameraDesc cam;
  // From x = max + 3, key k is max + 3 - k metres away: key max + 2 is 1 m off, while keys 1 and 2
  // are max + 2 and max + 1 metres off and drop out.
  cam.transform = at(float(max + 3));
  s.set_camera(cam);
  s.prepare();
  EXPECT_EQ(s.filament_renderables_in_scene(), max);
  EXPECT_FALSE(in_scene(1));
  EXPECT_FALSE(in_scene(2));
  EXPECT_TRUE(in_scene(max + 2));

  // Lights do not count against the limit.
  s.set_light(100000, LightDesc{});
  EXPECT_EQ(s.filament_lights_in_scene(), 1u);

  // Two hidden or removed make room for both waiting ones.
  s.set_visible(max + 2, false);
  // Of max + 2 entries one is now hidden and one gone, which leaves exactly max candidates, keys 1
  // to max. All of them fit, so nothing waits.
  s.remove(max + 1);
  s.prepare();
  EXPECT_EQ(s.filament_renderables_in_scene(), max);
  EXPECT_EQ(s.renderables_waiting(), 0u);
  EXPECT_TRUE(in_scene(1));
  // Shown again, the hidden one is the nearest and takes the place of the farthest.
  s.set_visible(max + 2, true);
  // There are max + 1 candidates for max places. The camera has not moved, so key 1, max + 2
  // metres away, is the farthest and is the one that waits.
  s.prepare();
  EXPECT_EQ(s.filament_renderables_in_scene(), max);
  EXPECT_EQ(s.renderables_waiting(), 1u);
  EXPECT_TRUE(in_scene(max + 2));
  EXPECT_FALSE(in_scene(1));
}

// Guards the distance measure: ranking by centres would put the big piece at 60 m, behind small
// cubes that start at about 10 m, although it fills much of the view.
TEST_F(SceneTest, AFullSceneCountsALargePieceByItsNearestReach) {
  Scene& s = r->scene();
  const size_t max = Scene::kMaxRenderablesInScene;
  // The cubes recede in 1 cm steps, from 10.01 m for key 1, so key max is the single farthest one
  // and the outcome has no ties.
  for (Key k = 1; k <= max; ++k)
    s.set_renderable(k, item(mat4f::translation(filament::math::float3{0, 0, 10.f + float(k) * 0.01f})));
  // A 60 m piece centred 60 m off: its bounding sphere comes within 8 m, nearer than the small ones.
  MeshHandle big = r->create_mesh(cuboid(30, 30, 30));
  // cuboid takes half extents, so the sphere's radius is 30 × √3 ≈ 51.96 m and its nearest point
  // is about 60 - 51.96 = 8.04 m away. The nearest small cube reaches to about 10.01 - 0.87 = 9.14
  // m.
  RenderableDesc d = item(mat4f::translation(filament::math::float3{60, 0, 0}));
  d.mesh = big;
  s.set_renderable(max + 1, d);
  s.prepare();
  EXPECT_TRUE(s.in_filament_scene(max + 1));
  EXPECT_FALSE(s.in_filament_scene(max));
  EXPECT_EQ(s.renderables_waiting(), 1u);
}

TEST_F(SceneTest, TransformsReachFilament) {
  Scene& s = r->scene();
  s.set_renderable(7, item());
  mat4f moved = mat4f::translation(filament::math::float3{1, 2, 3});
  s.set_transform(7, moved);
  auto& tcm = r->engine().getTransformManager();
  // Read back with no prepare() or frame in between, so set_transform has to write through to
  // Filament at once.
  EXPECT_EQ(tcm.getWorldTransform(tcm.getInstance(s.entity(7))), moved);
}

TEST_F(SceneTest, MaterialsAreSharedEditedInPlaceAndSwappable) {
  Scene& s = r->scene();
  s.set_renderable(1, item());
  s.set_renderable(2, item());
  // Asks Filament itself which instance primitive 0 of the key's renderable uses, rather than
  // trusting the scene's own records.
  auto mi = [&](Key k) { return rcm().getMaterialInstanceAt(rcm().getInstance(s.entity(k)), 0); };
  EXPECT_EQ(mi(1), mat->instance());
  EXPECT_EQ(mi(2), mat->instance());
  // The edit goes through the shared handle, so both renderables keep pointing at the same
  // instance and neither has to be set again.
  mat->set_base_color({0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(mat->desc().base_color, (filament::math::float4{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(mi(1), mi(2));

  MaterialDesc glow;
  glow.unlit = true;
  auto other = r->create_material(glow);
  RenderableDesc d = item();
  d.material = other;
  // Setting an existing key again swaps the material of that key alone; key 1 must stay on the
  // first instance.
  s.set_renderable(2, d);
  EXPECT_EQ(mi(2), other->instance());
  EXPECT_EQ(mi(1), mat->instance());
}

TEST_F(SceneTest, ReplacedMeshKeepsRenderableAndGetsNewBounds) {
  Scene& s = r->scene();
  auto dyn = r->create_mesh(cuboid(1, 1, 1));
  RenderableDesc d = item();
  d.mesh = dyn;
  s.set_renderable(5, d);
  utils::Entity e = s.entity(5);
  auto before = rcm().getAxisAlignedBoundingBox(rcm().getInstance(e));
  EXPECT_NEAR(before.halfExtent.x, 1, 1e-6);

  // The scene is not told about the replacement: it holds the same handle, and the new bounds are
  // read after a frame. The half extent goes from 1 to 4 on the same entity, so ids held elsewhere
  // stay valid.
  ASSERT_TRUE(r->replace_mesh(dyn, cuboid(4, 1, 1)));
  r->render_frame();
  EXPECT_EQ(s.entity(5), e);
  EXPECT_TRUE(rcm().hasComponent(e));
  auto after = rcm().getAxisAlignedBoundingBox(rcm().getInstance(e));
  EXPECT_NEAR(after.halfExtent.x, 4, 1e-6);
  EXPECT_EQ(s.filament_renderables_in_scene(), 1u);
}

TEST_F(SceneTest, EmptyMeshesDrawNothingUntilFilled) {
  Scene& s = r->scene();
  auto chunk = r->create_mesh(MeshData{});
  ASSERT_TRUE(chunk);
  EXPECT_TRUE(chunk->empty());
  RenderableDesc d = item();
  d.mesh = chunk;
  s.set_renderable(9, d);
  // The key is registered, but a mesh without geometry is kept out of the Filament scene.
  EXPECT_EQ(s.filament_renderables_in_scene(), 0u);
  r->render_frame();

  MeshData tri = triangle_list({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
                               {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  ASSERT_TRUE(r->replace_mesh(chunk, tri));
  r->render_frame();
  EXPECT_EQ(s.filament_renderables_in_scene(), 1u);

  // The way back matters as well: emptying a mesh that is being drawn has to withdraw its
  // renderable by the end of the next frame.
  ASSERT_TRUE(r->replace_mesh(chunk, MeshData{}));
  r->render_frame();
  EXPECT_EQ(s.filament_renderables_in_scene(), 0u);
}

TEST_F(SceneTest, TriangleListsShareOneIdentityIndexBuffer) {
  // No triangle shares a vertex with another, so vertex i is simply index i. That is what lets
  // lists of different lengths read the same index buffer.
  auto list = [](int tris) {
    std::vector<filament::math::float3> p, n;
    std::vector<filament::math::float4> c;
    for (int i = 0; i < tris; ++i) {
      p.insert(p.end(), {{float(i), 0, 0}, {float(i) + 1, 0, 0}, {float(i), 0, 1}});
      n.insert(n.end(), 3, {0, 1, 0});
      c.insert(c.end(), 3, {1, 1, 1, 1});
    }
    return triangle_list(p, n, c);
  };
  auto a = r->create_mesh(list(10));
  auto b = r->create_mesh(list(20));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->index_buffer(), b->index_buffer());
  // The longer list has 20 × 3 = 60 vertices, so the shared buffer must hold at least 60 indices;
  // the list of 10 uses the first 30.
  EXPECT_GE(r->meshes().identity_capacity(), 60u);
  EXPECT_NE(cube->index_buffer(), a->index_buffer());  // indexed meshes keep their own
}

TEST_F(SceneTest, BadInputIsRefusedWithReasons) {
  std::string err;
  MeshData broken = cuboid(1, 1, 1);
  // Leaves one normal fewer than there are positions, a mismatch that must be caught before any
  // buffer is built.
  broken.normals.pop_back();
  EXPECT_EQ(r->create_mesh(broken, &err), nullptr);
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(r->replace_mesh(cube, broken, &err));
  // 6 faces × 2 triangles × 3 indices = 36: a refused replacement must leave the mesh as it was.
  EXPECT_EQ(cube->index_count(), 36u);  // the old contents stay

  MaterialDesc impossible;
  impossible.blend = true;
  impossible.vertex_color = true;
  // Each flag is valid on its own; it is the combination of blending and vertex colour that yields
  // a null handle.
  EXPECT_EQ(r->create_material(impossible), nullptr);
}

TEST_F(SceneTest, LightsFollowVisibilityAndTypes) {
  Scene& s = r->scene();
  LightDesc sun;
  sun.type = LightType::Sun;
  sun.intensity = 7200;
  sun.casts_shadows = true;
  s.set_light(100, sun);
  LightDesc lamp;
  lamp.type = LightType::Point;
  lamp.intensity = 80000;
  lamp.range = 6.5f;
  s.set_light(101, lamp);
  LightDesc spot = lamp;
  spot.type = LightType::Spot;
  spot.visible = false;
  s.set_light(102, spot);
  // Three lights are set, but the spot is hidden, so only the sun and the lamp count.
  EXPECT_EQ(s.filament_lights_in_scene(), 2u);

  auto& lcm = r->engine().getLightManager();
  // This instance is used again after the lamp's intensity changes, so the check there also relies
  // on set_light updating the existing component.
  auto li = lcm.getInstance(s.entity(101));
  EXPECT_EQ(lcm.getType(li), filament::LightManager::Type::POINT);
  // Filament keeps the falloff as 1/r² and point intensities as candela (lm / 4π).
  EXPECT_FLOAT_EQ(lcm.getFalloff(li), 1.f / (6.5f * 6.5f));
  EXPECT_FALSE(lcm.isShadowCaster(li));
  EXPECT_EQ(s.entity(102), utils::Entity{}) << "a hidden light owns nothing in Filament";
  spot.visible = true;
  s.set_light(102, spot);
  EXPECT_EQ(lcm.getType(lcm.getInstance(s.entity(102))), filament::LightManager::Type::SPOT);
  // Hidden again so that the later counts concern only the sun and the lamp.
  spot.visible = false;
  s.set_light(102, spot);
  auto sli = lcm.getInstance(s.entity(100));
  EXPECT_TRUE(lcm.isShadowCaster(sli));
  // The test set no shadow options beyond casts_shadows, so these are the values a shadow-casting
  // sun gets by default.
  EXPECT_EQ(lcm.getShadowOptions(sli).shadowCascades, 3);
  EXPECT_EQ(lcm.getShadowOptions(sli).shadowFar, 0.f);
  EXPECT_EQ(lcm.getShadowOptions(sli).mapSize, 2048u);

  lamp.intensity = 1000;
  s.set_light(101, lamp);
  // 1000 lm / 12.566 ≈ 79.58 cd, compared with a tolerance because Filament stores floats.
  EXPECT_NEAR(lcm.getIntensity(li), 1000 / (4 * 3.14159265), 1e-3);
  s.set_visible(101, false);
  EXPECT_EQ(s.filament_lights_in_scene(), 1u);
  s.remove(100);
  EXPECT_EQ(s.filament_lights_in_scene(), 0u);
}

TEST_F(SceneTest, CascadeSplitsAreTheGivenDistancesOverTheCameraRange) {
  Scene& s = r->scene();
  CameraDesc cam;
  cam.near = 0.1f;
  cam.far = 900.f;
  s.set_camera(cam);
  LightDesc sun;
  sun.type = LightType::Sun;
  sun.casts_shadows = true;
  s.set_light(1, sun);
  // Split positions are fractions of the camera's depth range, so they are checked after a frame
  // has brought camera and light together.
  r->render_frame();
  auto& lcm = r->engine().getLightManager();
  auto o = lcm.getShadowOptions(lcm.getInstance(s.entity(1)));
  // A split at distance d becomes (d - near) / (far - near): 25.9 / 899.9 ≈ 0.0288 here and 55.757
  // / 899.9 ≈ 0.0620 for the next. A camera with another range needs other fractions for the same
  // distances.
  EXPECT_NEAR(o.cascadeSplitPositions[0], (26 - 0.1) / 899.9, 1e-6);
  EXPECT_NEAR(o.cascadeSplitPositions[1], (55.857 - 0.1) / 899.9, 1e-6);
  EXPECT_FLOAT_EQ(o.constantBias, 0.025f);
  EXPECT_FLOAT_EQ(o.normalBias, 1.4f);
}

TEST_F(SceneTest, NamesFindEntries) {
  Scene& s = r->scene();
  s.set_renderable(3, item());
  s.set_name(3, "SunLight");
  EXPECT_EQ(s.find("SunLight"), std::optional<Key>(3));
  EXPECT_EQ(s.find("MainCamera"), std::nullopt);
  s.remove(3);
  // The name goes with its entry, so a lookup cannot return a key that no longer exists.
  EXPECT_EQ(s.find("SunLight"), std::nullopt);
}

TEST_F(SceneTest, AmbientIsAnIndirectLightRebuiltOnlyOnChange) {
  Scene& s = r->scene();
  s.set_ambient({{0.5f, 0.6f, 0.9f}, 300});
  r->render_frame();
  auto* first = s.indirect_light();
  ASSERT_NE(first, nullptr);
  s.set_ambient({{0.5f, 0.6f, 0.9f}, 300});
  r->render_frame();
  // Equal values must not cause a rebuild, so the very same object is still in place after another
  // frame.
  EXPECT_EQ(s.indirect_light(), first);
  s.set_ambient({{0.5f, 0.6f, 0.9f}, 70});
  r->render_frame();
  // Only presence is checked: a rebuilt light may be given the address of the old one, so
  // comparing pointers would prove nothing.
  EXPECT_NE(s.indirect_light(), nullptr);
}

TEST_F(SceneTest, FogChangesReachMaterialsOncePerChange) {
  Scene& s = r->scene();
  uint64_t g = s.fog_generation();
  FogDesc f;
  f.enabled = true;
  f.start = 62;
  f.end = 215;
  s.set_fog(f);
  EXPECT_EQ(s.fog_generation(), g + 1);
  s.set_fog(f);
  // Setting equal fog again leaves the counter alone, so whoever compares generations does no
  // needless work.
  EXPECT_EQ(s.fog_generation(), g + 1);
}

TEST_F(SceneTest, ScreenshotRequestsAreRefusedWhilePending) {
  EXPECT_TRUE(r->request_capture([](const Image&) {}));
  // One capture at a time: the second request is turned down rather than queued, and the next
  // frame clears the pending one.
  EXPECT_FALSE(r->request_capture([](const Image&) {}));
  r->render_frame();
  EXPECT_FALSE(r->capture_pending());
  EXPECT_FALSE(r->request_screenshot(""));
}

// Does without the fixture because the renderer must die first: the inner scope ends its life
// while both handles are still held outside.
TEST(RendererLifetime, HandlesOutliveTheRendererSafely) {
  MeshHandle mesh;
  MaterialHandle mat;
  {
    RenderConfig cfg;
    cfg.noop_backend = true;
    auto r = Renderer::create(cfg);
    ASSERT_TRUE(r);
    mesh = r->create_mesh(uv_sphere(1, 8, 6));
    mat = r->create_material({});
    RenderableDesc d;
    d.mesh = mesh;
    d.material = mat;
    r->scene().set_renderable(1, d);
    r->render_frame();
  }
  // The handles stay valid objects, but what they wrapped in Filament is gone: a null instance and
  // an empty mesh.
  EXPECT_EQ(mat->instance(), nullptr);
  EXPECT_TRUE(mesh->empty());
  mat->set_base_color({1, 0, 0, 1});  // inert, no crash
}

// A key holds one kind of thing at a time, so setting the other kind must take the previous one
// out of Filament instead of adding to it.
TEST_F(SceneTest, AKeyCanTurnFromRenderableIntoLightAndBack) {
  Scene& s = r->scene();
  s.set_renderable(4, item());
  LightDesc lamp;
  lamp.intensity = 500;
  s.set_light(4, lamp);
  EXPECT_EQ(s.filament_renderables_in_scene(), 0u);
  EXPECT_EQ(s.filament_lights_in_scene(), 1u);
  s.set_renderable(4, item(mat4f::translation(filament::math::float3{0, 1, 0})));
  EXPECT_EQ(s.filament_renderables_in_scene(), 1u);
  EXPECT_EQ(s.filament_lights_in_scene(), 0u);
  auto& tcm = r->engine().getTransformManager();
  // Matrices are column-major, so column 3 is the translation; its y shows that the new
  // descriptor's transform was applied.
  EXPECT_FLOAT_EQ(tcm.getWorldTransform(tcm.getInstance(s.entity(4)))[3].y, 1);
  EXPECT_TRUE(r->render_frame());
}
