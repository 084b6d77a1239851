// ECS entities driving the renderer (no-op backend): drawables, inherited visibility,
// lights, the camera and fog, despawns.
#include <gtest/gtest.h>

#include <filament/Engine.h>
#include <filament/LightManager.h>
#include <filament/RenderableManager.h>
#include <filament/Scene.h>
#include <filament/TransformManager.h>
#include <filament/View.h>
#include <glm/gtc/matrix_transform.hpp>

#include "render/ecs_sync.h"
#include "render/primitives.h"

using namespace korvan;
using namespace korvan::render;
using ecs::Entity;
using ecs::Transform;
using ecs::Visibility;

// Shared setup: an ECS app feeding a renderer on Filament's no-op backend. Nothing is drawn, so
// the tests change components, run a frame and then read the result back from the scene and from
// Filament's own managers.
class EcsSync : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.noop_backend = true;
    r = Renderer::create(cfg);
    ASSERT_TRUE(r);
    add_render_plugin(app, *r);
    mesh = r->create_mesh(cuboid(0.5f, 0.5f, 0.5f));
    mat = r->create_material({});
  }
  // The update must come first: it carries the ECS state into the scene, and rendering then
  // applies what the scene leaves until the next frame, such as a new shadow map size.
  void frame() {
    app.update(1.f / 60);
    r->render_frame();
  }
  // A hidden entity keeps its scene entry but has a null Filament entity, so having an entry is
  // not enough: Filament's scene is asked as well.
  bool in_scene(Entity e) {
    auto key = entity_key(e);
    if (!r->scene().contains(key)) return false;
    auto ent = r->scene().entity(key);
    auto& fs = *r->view().getScene();
    return fs.hasEntity(ent);
  }
  ecs::World& w() { return app.world(); }

  // Declared first and therefore destroyed last: the handles and the app, whose plugin was given a
  // reference to the renderer, go before it.
  std::unique_ptr<Renderer> r;
  ecs::App app;
  MeshHandle mesh;
  MaterialHandle mat;
};

TEST_F(EcsSync, DrawablesFollowGlobalTransformAndInheritedVisibility) {
  Entity root = w().spawn(Transform::from_xyz(10, 0, 0), Visibility::Hidden);
  Entity part =
      w().spawn(Transform::from_xyz(0, 2, 0), Visibility::Inherited, Mesh3d{mesh}, MeshMaterial3d{mat}, Name{"Part"});
  Entity bare = w().spawn(Transform::from_xyz(0, 0, 1), Mesh3d{mesh}, MeshMaterial3d{mat});  // no Visibility
  Entity lamp = w().spawn(Transform::from_xyz(0, 1, 0), PointLight{{1, 1, 1}, 80000, 6.5f});
  w().set_parent(part, root);
  w().set_parent(bare, root);
  w().set_parent(lamp, root);
  frame();

  // Hiding releases the Filament objects but keeps the entry, which is why the lookup by name
  // below still finds the part.
  EXPECT_TRUE(r->scene().contains(entity_key(part)));
  EXPECT_FALSE(in_scene(part)) << "a hidden parent hides its child";
  EXPECT_FALSE(in_scene(bare)) << "an entity without visibility follows its ancestors";
  EXPECT_FALSE(in_scene(lamp)) << "lights inherit visibility too";
  EXPECT_EQ(r->scene().find("Part"), std::optional<Key>(entity_key(part)));

  *w().get<Visibility>(root) = Visibility::Inherited;
  frame();
  EXPECT_TRUE(in_scene(part));
  EXPECT_TRUE(in_scene(bare));
  EXPECT_TRUE(in_scene(lamp));
  auto& tcm = r->engine().getTransformManager();
  // The entity is looked up only now because it did not exist while the part was hidden. Root (10,
  // 0, 0) plus local (0, 2, 0) gives (10, 2, 0).
  auto world_m = tcm.getWorldTransform(tcm.getInstance(r->scene().entity(entity_key(part))));
  EXPECT_FLOAT_EQ(world_m[3].x, 10);
  EXPECT_FLOAT_EQ(world_m[3].y, 2);

  // Only the root moves; the part's own Transform is untouched, so its new world x of −3 has to
  // come through the hierarchy.
  w().get<Transform>(root)->translation.x = -3;
  frame();
  world_m = tcm.getWorldTransform(tcm.getInstance(r->scene().entity(entity_key(part))));
  EXPECT_FLOAT_EQ(world_m[3].x, -3);
}

TEST_F(EcsSync, DespawnedAndStrippedEntitiesReleaseTheirObjects) {
  Entity a = w().spawn(Transform{}, Mesh3d{mesh}, MeshMaterial3d{mat});
  Entity b = w().spawn(Transform{}, Mesh3d{mesh}, MeshMaterial3d{mat});
  Entity l = w().spawn(Transform{}, SpotLight{});
  frame();
  EXPECT_EQ(r->scene().size(), 3u);
  // Taken before the despawn, since afterwards the key no longer leads to the Filament entity
  // whose renderable must be gone.
  auto filament_a = r->scene().entity(entity_key(a));
  w().despawn(a);
  // This entity stays alive; losing its mesh alone must remove its scene entry, just as a despawn
  // does.
  w().remove<Mesh3d>(b);
  w().despawn(l);
  frame();
  EXPECT_EQ(r->scene().size(), 0u);
  EXPECT_FALSE(r->engine().getRenderableManager().hasComponent(filament_a));
  EXPECT_EQ(r->scene().filament_renderables_in_scene(), 0u);
  EXPECT_EQ(r->scene().filament_lights_in_scene(), 0u);
}

TEST_F(EcsSync, MaterialSwapAndShadowFlags) {
  Entity e = w().spawn(Transform{}, Mesh3d{mesh}, MeshMaterial3d{mat}, NotShadowCaster{});
  frame();
  auto& rcm = r->engine().getRenderableManager();
  // The instance is read again after the second frame, so the test also relies on material and
  // shadow changes being applied in place, without rebuilding the renderable.
  auto ri = rcm.getInstance(r->scene().entity(entity_key(e)));
  EXPECT_FALSE(rcm.isShadowCaster(ri));
  EXPECT_TRUE(rcm.isShadowReceiver(ri));
  auto other = r->create_material({.unlit = true});
  w().get<MeshMaterial3d>(e)->material = other;
  w().remove<NotShadowCaster>(e);
  frame();
  EXPECT_EQ(rcm.getMaterialInstanceAt(ri, 0), other->instance());
  EXPECT_TRUE(rcm.isShadowCaster(ri));
}

TEST_F(EcsSync, SunCameraFogAndAmbient) {
  DirectionalLight sun;
  sun.illuminance = 7200;
  sun.shadows_enabled = true;
  sun.shadow_depth_bias = 0.025f;
  sun.shadow_normal_bias = 1.4f;
  CascadeShadowConfig cascades = CascadeShadowConfig::geometric(3, 26, 120);
  // Expected back as Filament's shadow near hint.
  cascades.min_distance = 8;
  Entity s = w().spawn(Transform::from_xyz(-62.57545f, 89.04969f, 50.541714f), sun, cascades);
  Entity cam = w().spawn(Transform::from_xyz(0, 9, 10), Camera3d{},
                         DistanceFog{{0.02f, 0.06f, 0.16f}, {1, 0.4f, 0.15f}, 20, 62, 215});
  w().insert_resource(AmbientLight{{0.24f, 0.4f, 0.89f}, 300});
  frame();
  auto& lcm = r->engine().getLightManager();
  auto li = lcm.getInstance(r->scene().entity(entity_key(s)));
  EXPECT_EQ(lcm.getType(li), filament::LightManager::Type::SUN);
  EXPECT_FLOAT_EQ(lcm.getIntensity(li), 7200);
  auto o = lcm.getShadowOptions(li);
  EXPECT_EQ(o.shadowCascades, 3);
  // Filament takes split positions as fractions of the camera's near to far range, here 0.1 to 900
  // m: the second bound, √(26 × 120) ≈ 55.857 m, becomes 55.757 / 899.9 ≈ 0.062.
  EXPECT_NEAR(o.cascadeSplitPositions[1], (std::sqrt(26.f * 120.f) - 0.1f) / 899.9f, 1e-5);
  EXPECT_FLOAT_EQ(o.constantBias, 0.025f);
  EXPECT_FLOAT_EQ(o.shadowNearHint, 8) << "the first cascade's minimum, as near as Filament has one";
  EXPECT_FLOAT_EQ(o.shadowFarHint, 120);
  EXPECT_FLOAT_EQ(r->scene().camera().transform[3].y, 9);
  EXPECT_TRUE(r->scene().fog().enabled);
  EXPECT_FLOAT_EQ(r->scene().fog().end, 215);
  EXPECT_FLOAT_EQ(r->scene().ambient().brightness, 300);
  EXPECT_NE(r->scene().indirect_light(), nullptr);

  // Removing the component must switch the fog off, not leave the last settings in place.
  w().remove<DistanceFog>(cam);
  w().insert_resource(DirectionalShadowMap{1024});
  w().insert_resource(Msaa{1});
  frame();
  EXPECT_FALSE(r->scene().fog().enabled);
  // Read through the instance from before the change: the new size reaches the existing sun light.
  EXPECT_EQ(lcm.getShadowOptions(li).mapSize, 1024u);
  EXPECT_EQ(r->msaa(), 1);
}

// Neighbouring bounds keep one ratio, √(120 / 26) ≈ 2.148: 26 × 2.148 ≈ 55.86, and once more gives
// 120.
TEST(CascadeShadowConfig, GeometricBounds) {
  auto c = CascadeShadowConfig::geometric(3, 26, 120);
  EXPECT_FLOAT_EQ(c.bounds[0], 26);
  EXPECT_NEAR(c.bounds[1], 55.857, 1e-3);  // √(26 × 120)
  EXPECT_FLOAT_EQ(c.bounds[2], 120);
}
