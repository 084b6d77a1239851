// The backdrop as setup_world spawns it: every body with its mesh, material, place and shadow marker,
// and the 56 motes drawn from the world seed.
#include "world/backdrop.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "render/color.h"
#include "support/scene_world.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::SceneWorld;

// Compares the backdrop of a newly set up SceneWorld with written-out figures: place and spawn
// order first, then meshes and materials, then the marker components. Bodies are looked up by
// Name, and where two share one, their position in the list from s.named tells them apart. The
// Motes tests need no scene: they pass a GameState to mote_spawns and check the drawn values
// against exact figures, limits and a second seed.
TEST(Backdrop, EveryBodyOnceInSpawnOrderWithItsPlace) {
  SceneWorld s;
  struct Row {
    const char* name;
    glm::vec3 translation;
    glm::vec3 scale;
  };
  // Listed in the expected spawn order, which the index check further down relies on. The sun sits
  // 300 from the origin, and its two halos share its centre at 1.75 and 2.7 times its scale of 15.
  const Row rows[] = {
      {"SkyDome", {0, 0, 0}, glm::vec3(1)},
      {"Stars", {0, 0, 0}, glm::vec3(1)},
      {"Sun", {-54.006779f, 16.502071f, -294.63696f}, glm::vec3(15)},
      {"SunHalo", {-54.006779f, 16.502071f, -294.63696f}, glm::vec3(26.25f)},
      {"SunHalo", {-54.006779f, 16.502071f, -294.63696f}, glm::vec3(40.5f)},
      {"FarPlanet", {57, 18.6f, -294}, glm::vec3(15)},
      {"FarPlanetBand", {57, 18.6f, -294}, {15.225f, 3.75f, 15.225f}},
      {"PlanetRing", {57, 18.6f, -294}, glm::vec3(1)},
      {"PlanetRing", {57, 18.6f, -294}, glm::vec3(1)},
      {"Moon", {-90, 25.5f, -285}, glm::vec3(4.6f)},
      {"Ocean", {0, 0, 0}, glm::vec3(1)},
  };
  // How many rows of each name have been used so far, so that the second SunHalo row is compared
  // with the second SunHalo entity.
  std::map<std::string, int> seen;
  std::vector<ecs::Entity> order;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<ecs::Entity> all = s.named(r.name);
    // Stops the test when the scene has fewer bodies of this name than the rows ask for; the next
    // line would otherwise index past the end.
    ASSERT_GT(all.size(), std::size_t(seen[r.name]));
    const ecs::Entity e = all[seen[r.name]++];
    order.push_back(e);
    const ecs::Transform& t = s.get<ecs::Transform>(e);
    for (int k = 0; k < 3; ++k) {
      // Near 294 neighbouring floats lie about 3e-5 apart, so for the far z values this tolerance
      // admits no other float than the expected one.
      EXPECT_NEAR(t.translation[k], r.translation[k], 2e-5);
      EXPECT_NEAR(t.scale[k], r.scale[k], 1e-5);
    }
    EXPECT_TRUE(s.world().has<render::NotShadowCaster>(e)) << "the backdrop casts no shadow";
    EXPECT_FALSE(s.world().has<render::NotShadowReceiver>(e));
  }
  // By now seen holds the number of rows per name, so a surplus body fails here: a third SunHalo
  // would give 3 against 2.
  for (const auto& [name, n] : seen) EXPECT_EQ(s.named(name).size(), std::size_t(n)) << name;
  // Takes a rising entity index as the sign of later spawning, so the rows and the spawn calls
  // have to be reordered together.
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1].index, order[i].index) << "spawn order";

  const auto rotation = [&](const char* name, std::size_t i) {
    return s.get<ecs::Transform>(s.named(name)[i]).rotation;
  };
  const glm::quat band = rotation("FarPlanetBand", 0);
  // The band is tilted by 0.42 rad, about 24 degrees, around +Z.
  EXPECT_NEAR(glm::angle(band), 0.42f, 1e-6);
  EXPECT_NEAR(glm::axis(band).z, 1.0f, 1e-6);
  for (std::size_t i = 0; i < 2; ++i) {
    const glm::quat ring = rotation("PlanetRing", i);
    // Both rings have the same rotation as well as the same centre, so they lie in one plane.
    EXPECT_NEAR(ring.x, 0.54634887f, 1e-6);
    EXPECT_NEAR(ring.y, -0.10507373f, 1e-6);
    EXPECT_NEAR(ring.z, 0.15693055f, 1e-6);
    EXPECT_NEAR(ring.w, 0.8159873f, 1e-6);
  }
  // glm::quat takes w first, so this is the identity: the sun sphere is not turned.
  EXPECT_EQ(rotation("Sun", 0), glm::quat(1, 0, 0, 0));
}

TEST(Backdrop, MeshesAndMaterialsOfTheBodies) {
  SceneWorld s;
  const Mats& m = s.mats();
  const auto mesh = [&](ecs::Entity e) { return s.get<render::Mesh3d>(e).mesh; };
  // Hands back the material handle itself, so the comparisons below ask whether an entity shares
  // the object held in Mats, not whether two materials look alike. A later change to a shared one
  // shows on its entity.
  const auto material = [&](ecs::Entity e) { return s.get<render::MeshMaterial3d>(e).material; };

  EXPECT_EQ(mesh(s.named("SkyDome")[0])->vertex_count(), 6912u);
  EXPECT_EQ(mesh(s.named("Stars")[0])->vertex_count(), 23760u);
  EXPECT_EQ(material(s.named("SkyDome")[0]), m.sky);
  EXPECT_EQ(material(s.named("Stars")[0]), m.stars);
  EXPECT_EQ(material(s.named("Sun")[0]), m.sun);
  EXPECT_EQ(material(s.named("FarPlanet")[0]), m.far_planet);
  EXPECT_EQ(material(s.named("FarPlanetBand")[0]), m.far_planet_band);
  EXPECT_EQ(material(s.named("Ocean")[0]), m.water);
  for (const char* name : {"Sun", "SunHalo", "FarPlanet", "FarPlanetBand", "Moon"})
    EXPECT_EQ(mesh(s.named(name)[0]), s.world().resource<Meshes3d>()->sphere_fine) << name;
  EXPECT_EQ(mesh(s.named("Ocean")[0]), s.world().resource<Meshes3d>()->plane);

  // The halos show the two layer materials of Mats, copies of sun_halo with their own alphas.
  const std::vector<ecs::Entity> halos = s.named("SunHalo");
  EXPECT_EQ(material(halos[0]), m.sun_halo_inner);
  EXPECT_EQ(material(halos[1]), m.sun_halo_outer);
  // With the full-day halo alpha of 0.16, the inner layer has 0.55 of it and the outer one 0.3.
  EXPECT_FLOAT_EQ(m.sun_halo_inner->desc().base_color.a, 0.088f);
  EXPECT_FLOAT_EQ(m.sun_halo_outer->desc().base_color.a, 0.048f);
  EXPECT_NE(m.sun_halo_inner, m.sun_halo);

  // Each ring its own torus (tube, ring radius) and its own shade of planet_ring.
  struct Ring {
    // outer is the ring radius plus the tube radius. The first ring has 20.5 + 3 = 23.5 and
    // reaches in to 17.5; the second has 26.25 + 0.75 = 27 and reaches in to 25.5, which leaves a
    // gap of 2 between them.
    float outer, tube, alpha;
  };
  const Ring rings[] = {{23.5f, 3.0f, 0.62f}, {27.0f, 0.75f, 0.3f}};
  const std::vector<ecs::Entity> ring_entities = s.named("PlanetRing");
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const filament::Box& box = mesh(ring_entities[i])->bounds();
    EXPECT_NEAR(box.halfExtent.x, rings[i].outer, 1e-4);
    // The half height equals the tube radius because the torus mesh lies flat in the XZ plane; the
    // tilt comes from the entity's rotation.
    EXPECT_NEAR(box.halfExtent.y, rings[i].tube, 1e-4);
    const render::MaterialDesc& d = material(ring_entities[i])->desc();
    // Each ring needs a material of its own, as the two alphas differ and the template has to stay
    // unchanged.
    EXPECT_NE(material(ring_entities[i]), m.planet_ring);
    EXPECT_EQ(d.base_color, render::srgb(0.7f, 0.63f, 0.88f, rings[i].alpha));
    EXPECT_TRUE(d.blend && d.double_sided && !d.fog);
    EXPECT_EQ(d.emissive, m.planet_ring->desc().emissive) << "the rest as the template";
  }

  const render::MaterialDesc& moon = material(s.named("Moon")[0])->desc();
  // The channels go above 1, and an unlit material shows them whatever the sun light is doing.
  EXPECT_EQ(moon.base_color, (render::float4{1.7f, 1.55f, 1.35f, 1.0f}));
  EXPECT_TRUE(moon.unlit);
  EXPECT_FALSE(moon.fog || moon.blend || moon.double_sided);
}

TEST(Backdrop, ExactlyOneOceanAndOnlyMotesCarryMote) {
  SceneWorld s;
  // animate_environment moves the ocean only when there is a single one, so a second WaterPlane
  // would stop the bobbing.
  EXPECT_EQ((s.world().query<ecs::Entity, ecs::With<WaterPlane>>().count()), 1u);
  std::size_t motes = 0, amber = 0, casting = 0;
  // Matches only entities that have all the listed components, so a mote lacking its name or
  // material would be missing from the count of 56.
  s.world().query<ecs::Entity, const Mote, const ecs::Name, const render::MeshMaterial3d>().each(
      [&](ecs::Entity e, const Mote&, const ecs::Name& n, const render::MeshMaterial3d& mat) {
        ++motes;
        EXPECT_EQ(n.value, "Mote");
        if (mat.material == s.mats().lamp_amber) ++amber;
        else EXPECT_EQ(mat.material, s.mats().lamp_teal);
        if (!s.world().has<render::NotShadowCaster>(e)) ++casting;
      });
  EXPECT_EQ(motes, 56u);
  // The other direction: an entity named Mote but without the component would push this above 56.
  EXPECT_EQ(s.named("Mote").size(), 56u);
  // Every third mote from index 0 is amber: 0, 3, … 54 makes 19 of the 56.
  EXPECT_EQ(amber, 19u);
  EXPECT_EQ(casting, 56u) << "motes cast shadows";
}

TEST(Motes, DrawnFromTheWorldSeed) {
  const GameState state = new_game(20261221);
  const std::vector<MoteSpawn> motes = mote_spawns(state);
  ASSERT_EQ(motes.size(), 56u);
  // The first two, from seed 20261221 XOR A11CE5.
  const MoteSpawn& m0 = motes[0];
  // Exact figures pin the order of the random draws as well as their ranges: an added, dropped or
  // swapped draw shifts the values after it.
  EXPECT_FLOAT_EQ(m0.mote.radius, 15.246817f);
  EXPECT_FLOAT_EQ(m0.mote.angle, 4.9426284f);
  // Follows from the two values above: 15.2468 * cos(4.9426) = 3.479 for x, and with sin -14.844
  // for z.
  EXPECT_NEAR(m0.position.x, 3.4794853f, 1e-5);
  EXPECT_NEAR(m0.position.z, -14.84448f, 1e-5);
  // Height is measured from the ground under the mote's own x and z, so the lift is what remains
  // after taking the ground away.
  EXPECT_NEAR(m0.mote.base_y - ground_height(state, m0.position.x, m0.position.z), 1.5378795f, 1e-6);
  EXPECT_EQ(m0.position.y, m0.mote.base_y);
  EXPECT_FLOAT_EQ(m0.scale, 0.030711975f);
  EXPECT_FLOAT_EQ(m0.mote.speed, 0.057776053f);
  EXPECT_FLOAT_EQ(m0.mote.amplitude, 0.52836794f);
  EXPECT_FLOAT_EQ(m0.mote.phase, 4.8862114f);
  EXPECT_FLOAT_EQ(motes[1].mote.radius, 12.700253f);
  EXPECT_FLOAT_EQ(motes[1].mote.speed, -0.055504046f) << "odd motes turn the other way";

  for (std::size_t i = 0; i < motes.size(); ++i) {
    SCOPED_TRACE(i);
    const MoteSpawn& m = motes[i];
    EXPECT_EQ(m.amber, i % 3 == 0);
    // The index settles the direction, so a speed is a drawn size between 0.025 and 0.09 with its
    // sign set by parity.
    EXPECT_EQ(m.mote.speed > 0, i % 2 == 0);
    EXPECT_GE(m.mote.radius, 2.5f);
    EXPECT_LE(m.mote.radius, 24.0f);
    EXPECT_GE(std::abs(m.mote.speed), 0.025f);
    EXPECT_LE(std::abs(m.mote.speed), 0.09f + 1e-7f);
    EXPECT_GE(m.scale, 0.028f);
    EXPECT_LE(m.scale, 0.06f);
    const float lift = m.mote.base_y - ground_height(state, m.position.x, m.position.z);
    // Adding the ground height and taking it away again rounds, hence the small slack at both
    // ends.
    EXPECT_GE(lift, 0.8f - 1e-6f);
    EXPECT_LE(lift, 3.4f + 1e-6f);
  }
}

TEST(Motes, SameSeedSameMotesAnotherSeedOthersButTheSameColours) {
  const std::vector<MoteSpawn> a = mote_spawns(new_game(20261221));
  const std::vector<MoteSpawn> again = mote_spawns(new_game(20261221));
  const std::vector<MoteSpawn> other = mote_spawns(new_game(7));
  ASSERT_EQ(other.size(), 56u);
  int differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, again[i].position);
    EXPECT_EQ(a[i].mote.phase, again[i].mote.phase);
    if (a[i].mote.radius != other[i].mote.radius) ++differ;
    // Colour depends on the index alone, so it holds for any seed.
    EXPECT_EQ(a[i].amber, other[i].amber);
  }
  // Not all 56 have to differ, since two seeds may happen to draw the same radius.
  EXPECT_GT(differ, 50);
}

}  // namespace
}  // namespace korvan::app
