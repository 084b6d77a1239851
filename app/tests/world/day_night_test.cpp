// The day-night cycle: the look at a game time, and what the system writes into the scene.
#include "world/day_night.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/walk.h"
#include "render/color.h"
#include "support/scene_world.h"

namespace korvan::app {
namespace {

using testing::SceneWorld;

// Every value the cycle owns, read back from the scene.
struct Written {
  // Copies rather than pointers, so a snapshot keeps its values when the system runs again.
  render::DirectionalLight sun;
  render::DistanceFog fog;
  render::AmbientLight ambient;
  render::float4 sky, sun_disc, sun_halo, halo_inner, halo_outer;
  // Exact comparison with no tolerance. The light's shadow settings are left out, so a change to
  // those would go unnoticed here.
  friend bool operator==(const Written& a, const Written& b) {
    const auto same_light = [](const render::DirectionalLight& x, const render::DirectionalLight& y) {
      return x.color == y.color && x.illuminance == y.illuminance;
    };
    const auto same_fog = [](const render::DistanceFog& x, const render::DistanceFog& y) {
      return x.color == y.color && x.directional_light_color == y.directional_light_color &&
             x.directional_light_exponent == y.directional_light_exponent && x.start == y.start && x.end == y.end;
    };
    return same_light(a.sun, b.sun) && same_fog(a.fog, b.fog) && a.ambient.color == b.ambient.color &&
           a.ambient.brightness == b.ambient.brightness && a.sky == b.sky && a.sun_disc == b.sun_disc &&
           a.sun_halo == b.sun_halo && a.halo_inner == b.halo_inner && a.halo_outer == b.halo_outer;
  }
};

// Needs exactly one sun light and one main camera, the ambient resource and all five materials,
// because each is dereferenced without a check.
Written read(SceneWorld& s) {
  Written w;
  w.sun = std::get<0>(*s.world().query<const render::DirectionalLight, ecs::With<SunLight>>().single());
  w.fog = std::get<0>(*s.world().query<const render::DistanceFog, ecs::With<MainCamera>>().single());
  w.ambient = *s.world().resource<render::AmbientLight>();
  const Mats& m = s.mats();
  w.sky = m.sky->desc().base_color;
  w.sun_disc = m.sun->desc().base_color;
  w.sun_halo = m.sun_halo->desc().base_color;
  w.halo_inner = m.sun_halo_inner->desc().base_color;
  w.halo_outer = m.sun_halo_outer->desc().base_color;
  return w;
}

// Sets the game time outright and runs the system once. No frames are played in between, so a test
// may go from night back to day.
Written at_time(SceneWorld& s, float time) {
  s.state().time = time;
  s.run(ecs::system<update_day_night>());
  return read(s);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(DayNight, LookAtGameTimes) {
  struct Case {
    float time;
    float lux, fog_start, fog_end, ambient, halo_alpha;
  };
  // The halfway row is the mean of the full-day and night rows: (7200 + 260) / 2 = 3730 lux, fog
  // from (62 + 45) / 2 = 53.5 to (215 + 150) / 2 = 182.5, ambient 185. NaN, infinity and negative
  // times all count as full day.
  const Case cases[] = {
      {0, 7200, 62, 215, 300, 0.16f},
      {194, 7200, 62, 215, 300, 0.16f},
      {202.5f, 3730, 53.5f, 182.5f, 185, 0.08f},  // halfway through dusk
      {230, 260, 45, 150, 70, 0},
      {254.9f, 260, 45, 150, 70, 0},
      {300, 7200, 62, 215, 300, 0.16f},
      {555, 260, 45, 150, 70, 0},  // the last moment of night
      {kNan, 7200, 62, 215, 300, 0.16f},
      {kInf, 7200, 62, 215, 300, 0.16f},
      {-5, 7200, 62, 215, 300, 0.16f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Two steps: daylight turns the time into a factor from 0 for night to 1 for day, and
    // day_night_look turns the factor into the values.
    const DayNightLook look = day_night_look(daylight(c.time));
    EXPECT_FLOAT_EQ(look.sun_lux, c.lux);
    EXPECT_FLOAT_EQ(look.fog_start, c.fog_start);
    EXPECT_FLOAT_EQ(look.fog_end, c.fog_end);
    EXPECT_FLOAT_EQ(look.ambient_brightness, c.ambient);
    EXPECT_FLOAT_EQ(look.sun_halo.a, c.halo_alpha);
  }
}

TEST(DayNight, NightAndDayColours) {
  const DayNightLook night = day_night_look(0), day = day_night_look(1);
  EXPECT_EQ(night.sun_color, render::srgb_to_linear(render::float3{0.55f, 0.68f, 1.0f}));
  EXPECT_EQ(night.ambient_color, render::srgb_to_linear(render::float3{0.26f, 0.34f, 0.72f}));
  EXPECT_EQ(night.fog_color, render::srgb_to_linear(render::float3{0.02f, 0.035f, 0.075f}));
  EXPECT_EQ(night.fog_light_color, render::srgb_to_linear(render::float3{0.35f, 0.42f, 0.7f}));
  // Sky and sun disc are compared as plain numbers, without the sRGB decoding that the light and
  // fog colours above go through.
  EXPECT_EQ(night.sky, (render::float4{0.055f, 0.075f, 0.16f, 1}));
  EXPECT_EQ(night.sun_disc, (render::float4{0.04f, 0.05f, 0.08f, 1}));
  EXPECT_EQ(day.sky, (render::float4{1, 1, 1, 1}));
  EXPECT_EQ(day.sun_disc, (render::float4{9, 7, 4.2f, 1}));
  EXPECT_EQ(day.sun_halo_inner, (render::float4{1, 0.52f, 0.25f, 0.088f}));
  EXPECT_EQ(day.sun_halo_outer, (render::float4{1, 0.52f, 0.25f, 0.048f}));
  // Colours mix in sRGB before decoding: halfway is not the mean of the linear ends.
  const DayNightLook dusk = day_night_look(0.5f);
  // The red ends are 0.55 and 1.0; their mean 0.775 is taken first and decoded afterwards.
  EXPECT_FLOAT_EQ(dusk.sun_color.r, render::srgb_to_linear(0.775f));
  // The sky is mixed without decoding: (0.075 + 1) / 2 = 0.5375.
  EXPECT_FLOAT_EQ(dusk.sky.g, 0.5375f);
  // Factors outside 0 … 1 hold at the ends.
  EXPECT_EQ(day_night_look(3).sun_lux, 7200.0f);
  // Without the clamp, -1 would carry the line on below night: 260 - 6940 gives a negative light.
  EXPECT_EQ(day_night_look(-1).sun_lux, 260.0f);
}

TEST(DayNight, FullDayWritesTheStartUpValuesExactly) {
  SceneWorld s;
  // Taken before the system has run, so it holds what the scene set-up wrote. The set-up and the
  // cycle state the day values separately, and this test keeps the two equal.
  const Written startup = read(s);
  for (float time : {0.0f, 194.0f, 300.0f, kNan}) {
    SCOPED_TRACE(time);
    EXPECT_FALSE(at_time(s, 230) == startup) << "night first, so that every value has moved away";
    // Equality is exact, so the mix at factor 1 must give the day value itself; a rounding error
    // in the last bit would fail.
    EXPECT_TRUE(at_time(s, time) == startup);
  }
}

TEST(DayNight, DuskAndNightReachEveryTarget) {
  SceneWorld s;
  const Written dusk = at_time(s, 202.5f);
  // 202.5 is the middle of dusk, so each changing number is halfway between its day and night
  // value.
  EXPECT_EQ(dusk.sun.illuminance, 3730.0f);
  EXPECT_EQ(dusk.fog.start, 53.5f);
  EXPECT_EQ(dusk.fog.end, 182.5f);
  EXPECT_EQ(dusk.fog.directional_light_exponent, 20.0f) << "left as set up";
  EXPECT_EQ(dusk.ambient.brightness, 185.0f);

  const Written night = at_time(s, 230);
  // Comes after dusk in the same scene, so the night values must replace the dusk ones and not
  // build on them.
  EXPECT_EQ(night.sun.illuminance, 260.0f);
  EXPECT_EQ(night.ambient.brightness, 70.0f);
  EXPECT_EQ(night.sun.color, render::srgb_to_linear(render::float3{0.55f, 0.68f, 1.0f}));
  EXPECT_EQ(night.sky, (render::float4{0.055f, 0.075f, 0.16f, 1}));
  // The halos fade out altogether, in all three materials.
  EXPECT_EQ(night.sun_halo.a, 0.0f);
  EXPECT_EQ(night.halo_inner.a, 0.0f);
  EXPECT_EQ(night.halo_outer.a, 0.0f);
  // Red stays at its day value of 1 because the fade works through alpha alone.
  EXPECT_EQ(night.halo_inner.r, 1.0f) << "only the alpha fades";
  // Shared materials: every halo and sun entity shows the new colour.
  for (ecs::Entity e : s.named("SunHalo"))
    EXPECT_EQ(s.get<render::MeshMaterial3d>(e).material->desc().base_color.a, 0.0f);
}

TEST(DayNight, AMissingHaloMaterialIsSkippedAndTheRestWritten) {
  SceneWorld s;
  // Only the handle in Mats is cleared; the halo entity is still in the scene.
  s.mats().sun_halo_inner = nullptr;
  // at_time cannot be used here, since read would dereference the cleared handle. Only three
  // fields are filled in, and the others must not be compared.
  const Written night = [&] {
    s.state().time = 230;
    s.run(ecs::system<update_day_night>());
    Written w;
    w.sun = std::get<0>(*s.world().query<const render::DirectionalLight, ecs::With<SunLight>>().single());
    w.halo_outer = s.mats().sun_halo_outer->desc().base_color;
    w.sky = s.mats().sky->desc().base_color;
    return w;
  }();
  EXPECT_EQ(night.sun.illuminance, 260.0f);
  // The outer halo must still fade, so the missing inner one may not end the update early.
  EXPECT_EQ(night.halo_outer.a, 0.0f);
  EXPECT_EQ(night.sky, (render::float4{0.055f, 0.075f, 0.16f, 1}));
}

}  // namespace
}  // namespace korvan::app
