// A scene of many times what Filament can draw (no-op backend): Filament holds objects only for what its
// scene draws, the nearest, while the camera moves and entries come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "render/object_counts.h"
#include "render/primitives.h"
#include "render/renderer.h"

using namespace korvan::render;
using filament::math::float3;
using filament::math::mat4f;

namespace {

// Derived from the scene's own limits, so the tests stay over budget if those change.
constexpr size_t kRenderables = 10 * Scene::kMaxRenderablesInScene;
constexpr size_t kLights = 3 * Scene::kMaxLightsInScene;
// Renderables and lights share one kind of key, and remove() gets nothing else to tell them apart,
// so the three ranges must not overlap. Renderable keys run from 0 and have to stay below the
// sun's.
constexpr Key kSun = 1'000'000;
constexpr Key kFirstLight = 2'000'000;

class SceneBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.noop_backend = true;
    cfg.width = 64;
    cfg.height = 64;
    std::string err;
    r = Renderer::create(cfg, &err);
    ASSERT_TRUE(r) << err;
    cube = r->create_mesh(cuboid(0.25f, 0.25f, 0.25f));
    mat = r->create_material({});
    ASSERT_TRUE(cube && mat);
    // Taken last, once the mesh and material exist but before a scene entry does, so held() counts
    // just what the entries add.
    fixed = count_filament_objects(r->engine());
  }

  // Renderables on a square grid 1 m apart around the origin, lights on a coarser one.
  static float3 renderable_at(Key k) {
    // Rounding the root up gives a square with room for all entries. With 10,000 of them side
    // would be 100, key 0 would land at (-50, 0, -50) and key 101 at (-49, 0, -49).
    const auto side = Key(std::ceil(std::sqrt(double(kRenderables))));
    return {float(k % side) - float(side) / 2, 0, float(k / side) - float(side) / 2};
  }
  static float3 light_at(Key k) {
    // Rows hold 28 lights 4 m apart, from x = -56 to 52; index 29 is row 1, column 1, at (-52, 2,
    // -52).
    const Key i = k - kFirstLight, side = 28;
    return {4.f * float(i % side) - 56, 2, 4.f * float(i / side) - 56};
  }
  void fill() {
    Scene& s = r->scene();
    for (Key k = 0; k < kRenderables; ++k) {
      RenderableDesc d;
      d.mesh = cube;
      d.material = mat;
      d.transform = mat4f::translation(renderable_at(k));
      s.set_renderable(k, d);
    }
    LightDesc sun;
    sun.type = LightType::Sun;
    sun.intensity = 7200;
    s.set_light(kSun, sun);
    for (Key k = kFirstLight; k < kFirstLight + kLights; ++k) {
      LightDesc lamp;
      lamp.intensity = 500;
      lamp.range = 2;
      lamp.transform = mat4f::translation(light_at(k));
      s.set_light(k, lamp);
    }
  }
  void look_from(float3 eye) {
    CameraDesc cam;
    cam.transform = mat4f::translation(eye);
    r->scene().set_camera(cam);
    // What gets drawn depends on the eye, so prepare() follows the camera; the counts can then be
    // read without rendering a frame.
    r->scene().prepare();
  }

  // What Filament holds beyond what the renderer itself made.
  FilamentCounts held() const {
    FilamentCounts now = count_filament_objects(r->engine());
    return {now.renderables - fixed.renderables, now.primitives - fixed.primitives, now.transforms - fixed.transforms,
            now.lights - fixed.lights};
  }

  // The entries drawn are the nearest: none left waiting is nearer than one drawn.
  template <class At>
  void expect_nearest_drawn(Key first, Key end, float3 eye, At at, const char* what) {
    // With nothing waiting, the infinity lets the comparison pass. The drawn count guards the
    // opposite case, where nothing is drawn and the farthest distance stays 0.
    float farthest_drawn = 0, nearest_waiting = std::numeric_limits<float>::infinity();
    size_t drawn = 0;
    for (Key k = first; k < end; ++k) {
      const float d = length(at(k) - eye);
      if (r->scene().in_filament_scene(k)) {
        ++drawn;
        farthest_drawn = std::max(farthest_drawn, d);
      } else {
        nearest_waiting = std::min(nearest_waiting, d);
      }
    }
    EXPECT_GT(drawn, 0u) << what;
    // The millimetre of slack covers rounding between entries at equal distances, which are common
    // on a regular grid.
    EXPECT_LE(farthest_drawn, nearest_waiting + 1e-3f) << what << " seen from " << eye.x << "," << eye.z;
  }

  std::unique_ptr<Renderer> r;
  MeshHandle cube;
  MaterialHandle mat;
  FilamentCounts fixed;
};

TEST_F(SceneBudget, TenTimesWhatItDrawsHoldsOnlyWhatItDraws) {
  fill();
  look_from({0, 1.7f, 0});
  Scene& s = r->scene();
  EXPECT_EQ(s.size(), kRenderables + kLights + 1);
  EXPECT_EQ(s.renderables_waiting(), kRenderables - Scene::kMaxRenderablesInScene);
  // The sun is a light too and takes a place: with a limit of M there are 3M + 1 lights, M drawn
  // and 2M + 1 waiting.
  EXPECT_EQ(s.lights_waiting(), kLights + 1 - Scene::kMaxLightsInScene);
  EXPECT_EQ(s.filament_renderables_in_scene(), Scene::kMaxRenderablesInScene);
  EXPECT_EQ(s.filament_lights_in_scene(), Scene::kMaxLightsInScene);
  EXPECT_EQ(s.filament_entities(), Scene::kMaxRenderablesInScene + Scene::kMaxLightsInScene);

  const FilamentCounts h = held();
  EXPECT_EQ(h.renderables, Scene::kMaxRenderablesInScene);
  EXPECT_EQ(h.primitives, Scene::kMaxRenderablesInScene);
  // The total equals the renderables alone, so lights must add no transforms.
  EXPECT_EQ(h.transforms, Scene::kMaxRenderablesInScene);
  EXPECT_EQ(h.lights, Scene::kMaxLightsInScene);
  EXPECT_TRUE(s.in_filament_scene(kSun)) << "the sun reaches everywhere";
  EXPECT_EQ(s.entity(kRenderables - 1), utils::Entity{}) << "a far corner waits with no entity of its own";
  expect_nearest_drawn(0, kRenderables, {0, 1.7f, 0}, renderable_at, "renderables");
  expect_nearest_drawn(kFirstLight, kFirstLight + kLights, {0, 1.7f, 0}, light_at, "lights");
  EXPECT_TRUE(r->render_frame());
}

TEST_F(SceneBudget, AMovingCameraTradesPlacesWithinTheLimit) {
  fill();
  // Corner to corner and back, and a jump across: every step trades thousands of places.
  const std::vector<float3> path = {{0, 2, 0},     {-60, 2, -60}, {-100, 2, -100}, {0, 2, 0},
                                    {100, 2, 100}, {60, 2, -90},  {-90, 2, 80},    {0, 2, 0}};
  for (const float3& eye : path) {
    look_from(eye);
    // Counting after each move catches objects kept by entries that lost their place, which would
    // push the totals over the limit.
    const FilamentCounts h = held();
    EXPECT_EQ(h.renderables, Scene::kMaxRenderablesInScene);
    EXPECT_EQ(h.primitives, Scene::kMaxRenderablesInScene);
    EXPECT_EQ(h.transforms, Scene::kMaxRenderablesInScene);
    EXPECT_EQ(h.lights, Scene::kMaxLightsInScene);
    EXPECT_EQ(r->scene().filament_renderables_in_scene(), Scene::kMaxRenderablesInScene);
    expect_nearest_drawn(0, kRenderables, eye, renderable_at, "renderables");
    expect_nearest_drawn(kFirstLight, kFirstLight + kLights, eye, light_at, "lights");
    EXPECT_TRUE(r->render_frame());
  }
}

TEST_F(SceneBudget, HiddenAndRemovedEntriesHoldNothing) {
  fill();
  look_from({0, 2, 0});
  Scene& s = r->scene();
  // Hiding every renderable but the last hundred: those come in, whatever their distance.
  for (Key k = 0; k + 100 < kRenderables; ++k) s.set_visible(k, false);
  s.prepare();
  // Hidden entries neither hold objects nor count as waiting, so the hundred visible ones all fit
  // and distance no longer decides.
  EXPECT_EQ(held().renderables, 100u);
  EXPECT_EQ(s.renderables_waiting(), 0u);
  for (Key k = kRenderables - 100; k < kRenderables; ++k) EXPECT_TRUE(s.in_filament_scene(k));

  // The two loops remove entries whether drawn, hidden or waiting. The sun's key lies outside both
  // ranges, so one light and one entity remain.
  for (Key k = 0; k < kRenderables; ++k) s.remove(k);
  for (Key k = kFirstLight; k < kFirstLight + kLights; ++k) s.remove(k);
  s.prepare();
  const FilamentCounts h = held();
  EXPECT_EQ(h.renderables, 0u);
  EXPECT_EQ(h.primitives, 0u);
  EXPECT_EQ(h.transforms, 0u);
  EXPECT_EQ(h.lights, 1u) << "the sun";
  EXPECT_EQ(s.filament_entities(), 1u);
  EXPECT_EQ(s.lights_waiting(), 0u);
}

}  // namespace
