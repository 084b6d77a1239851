// Satellites: one per cosmodrome whose launch has completed, on its orbit over that cosmodrome, hidden
// and then flown out while its own launch is shown, and kept across a load that keeps the launch.
#include "actors/satellites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "automation/placement.h"
#include "engine/demo.h"
#include "engine/new_game.h"
#include "support/shell_harness.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

// A pad that has not launched gets both a cleared flag and a progress of 0.4, so a test can set
// one of them alone to reach a state in between.
BuildingState cosmodrome(const std::string& id, float x, float z, bool launched = true) {
  BuildingState b;
  b.id = id;
  b.kind = BuildingType::cosmodrome;
  b.x = x;
  b.z = z;
  b.launch_started = launched;
  b.progress = launched ? 1.0f : 0.4f;
  return b;
}

// The sync is listed before the animation, and both work from the game state and the LaunchFx
// resource. That resource goes in before the first frame, with no building set, which means no
// launch is being shown.
struct Satellites : ::testing::Test {
  VisualScene v{new_game(20261221), ecs::system<sync_satellites>(), ecs::system<animate_satellites>()};
  void SetUp() override { v.app.insert_resource(LaunchFx{}); }
  LaunchFx& launch() { return *v.world().resource<LaunchFx>(); }
  ecs::Entity satellite(const std::string& id) { return v.single("Satellite:" + id); }
  float ground(float x, float z) { return ground_height(v.state(), x, z); }
};

TEST_F(Satellites, OnePerCompletedLaunchWithItsEightParts) {
  v.state().buildings = {cosmodrome("b1", 10, 0), cosmodrome("b2", -8, 6, false), cosmodrome("b3", 4, -9)};
  v.state().buildings[1].launch_started = true;  // preparing: progress below 1
  v.frame();
  // b2 has started but stands at progress 0.4, so the started flag alone earns no satellite; b1
  // and b3 give the two.
  EXPECT_EQ(v.count<SatelliteVisual>(), 2u);
  const ecs::Entity root = satellite("b1");
  ASSERT_NE(root, ecs::Entity::null());
  EXPECT_EQ(v.get<SatelliteVisual>(root).id, "b1");
  EXPECT_FALSE(v.world().has<render::Mesh3d>(root));
  EXPECT_EQ(v.tree_size(root), 9u);

  const Mats& m = v.mats();
  const Meshes3d& mesh = v.meshes();
  struct Row {
    const render::MeshHandle& mesh;
    const render::MaterialHandle& material;
    glm::vec3 at, scale;
  } rows[] = {
      {mesh.cube, m.gold_foil, {0, 0, 0}, {0.55f, 0.55f, 0.55f}},
      {mesh.cube, m.solar_panel, {-0.85f, 0, 0}, {1.05f, 0.035f, 0.46f}},
      {mesh.cube, m.steel, {-0.61200005f, 0, 0}, {0.1f, 0.06f, 0.12f}},
      {mesh.cube, m.solar_panel, {0.85f, 0, 0}, {1.05f, 0.035f, 0.46f}},
      {mesh.cube, m.steel, {0.61200005f, 0, 0}, {0.1f, 0.06f, 0.12f}},
      {mesh.cylinder, m.steel, {0, 0.42f, 0}, {0.035f, 0.42f, 0.035f}},
      {mesh.sphere, m.lab_trim, {0, 0.66f, 0}, {0.11f, 0.11f, 0.11f}},
      {mesh.sphere, m.lamp_teal, {0, 0, 0.34f}, {0.08f, 0.08f, 0.08f}},
  };
  const std::vector<ecs::Entity> parts = v.children(root);
  ASSERT_EQ(parts.size(), 8u);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.mesh(parts[i]), rows[i].mesh.get());
    EXPECT_EQ(v.material(parts[i]), rows[i].material.get());
    // The comparison is exact, which is why the table has 0.61200005f, a neighbouring float of
    // 0.612f.
    EXPECT_EQ(v.transform(parts[i]).translation, rows[i].at);
    EXPECT_EQ(v.transform(parts[i]).rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(v.transform(parts[i]).scale, rows[i].scale);
    EXPECT_EQ(v.get<ecs::Visibility>(parts[i]), ecs::Visibility::Inherited);
    EXPECT_TRUE(v.children(parts[i]).empty());
  }
}

TEST_F(Satellites, TheOrbitPhaseComesFromTheCosmodromesPlace) {
  // 0.7 × 10 + 1.3 × 0 = 7, and fmod(7, 6.28) = 0.72.
  EXPECT_NEAR(satellite_phase(10, 0), 0.72f, 1e-5f);
  // The phase ignores the sign of the sum: a plain fmod(-7, 6.28) would give -0.72.
  EXPECT_NEAR(satellite_phase(-10, 0), 0.72f, 1e-5f);
  // 0.7 × 1 + 1.3 × 2 = 3.3 is already below 6.28 and stays as it is.
  EXPECT_NEAR(satellite_phase(1, 2), 3.3f, 1e-5f);
  v.state().buildings = {cosmodrome("b1", 10, 0)};
  v.frame();
  const ecs::Entity root = satellite("b1");
  // The place checked below is the orbit formula at time zero: 2.5 out from the pad and 6.2 above
  // its ground, plus the bob of up to 0.18.
  const float a = v.get<SatelliteVisual>(root).angle;
  EXPECT_NEAR(a, 0.72f, 1e-5f);
  // Spawned where the orbit starts; the animation sees it from the next frame on.
  EXPECT_NEAR(
      glm::distance(v.transform(root).translation,
                    glm::vec3(10 + 2.5f * std::cos(a), ground(10, 0) + 6.2f + 0.18f * std::sin(a), 2.5f * std::sin(a))),
      0.0f, 1e-5f);
}

TEST_F(Satellites, TheLaunchedSatelliteWaitsThenFliesOutToItsOrbit) {
  const BuildingState pad = cosmodrome("b7", 3, -4);
  const SatelliteVisual sat{"b7", satellite_phase(3, -4)};
  // The placement is called directly here, so ground and time are free inputs. A time other than
  // zero makes the speeds count: after 20 s the orbit has turned by 0.22 × 20 = 4.4 rad.
  const float g = 1.5f, t = 20.0f;
  // With no launch being shown the result is the plain orbit point, against which the cases below
  // are measured.
  const SatellitePlace orbit = satellite_place(sat, pad, g, LaunchFx{}, t);
  const float a = sat.angle;
  EXPECT_TRUE(orbit.shown);
  EXPECT_NEAR(orbit.at.x, 3 + 2.5f * std::cos(a + 0.22f * t), 1e-5f);
  EXPECT_NEAR(orbit.at.y, g + 6.2f + 0.18f * std::sin(a + 1.1f * t), 1e-5f);
  EXPECT_NEAR(orbit.at.z, -4 + 2.5f * std::sin(a + 0.22f * t), 1e-5f);

  // The flight starts beside the rocket, at (6.5, 7.4, -6.8) for this pad and ground.
  const glm::vec3 start{3 + 3.5f, g + 5.9f, -4 - 2.8f};
  struct Case {
    LaunchFx launch;
    bool shown;
    float k;  // of the way from beside the rocket to the orbit point
  } cases[] = {
      {{"b7", 0.5f}, false, 1},  // hidden on its orbit point
      {{"b7", 1.2f}, true, 0},  {{"b7", 1.8f}, true, 0.5f}, {{"b7", 2.4f}, true, 1},
      {{"b7", 30.0f}, true, 1}, {{"b2", 0.5f}, true, 1},  // another cosmodrome's launch
  };
  // The satellite is hidden at 0.5 s, shown from exactly 1.2 s, halfway at 1.8 s and in orbit from
  // 2.4 s. The halfway case does not tell a straight flight from a symmetrically eased one, as
  // both give 0.5 there.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << *c.launch.building << " " << c.launch.timer);
    const SatellitePlace p = satellite_place(sat, pad, g, c.launch, t);
    EXPECT_EQ(p.shown, c.shown);
    const glm::vec3 want = start + (orbit.at - start) * c.k;
    EXPECT_NEAR(glm::distance(p.at, want), 0.0f, 1e-5f);
  }
}

TEST_F(Satellites, TheNewSatelliteNeverShowsBeforeItsFlightAndOlderOnesAreLeftAlone) {
  v.state().buildings = {cosmodrome("b1", -6, 2), cosmodrome("b2", 9, 5, false)};
  // Two frames, because a satellite is spawned in one and animated from the next; b1 is then
  // settled before b2 launches.
  v.frames(2);
  // b2's launch completes in this frame; the event has already set the launch being shown.
  v.state().buildings[1] = cosmodrome("b2", 9, 5);
  // The launch must be set before the frame that spawns the satellite, or its first frame would
  // show it in orbit.
  launch() = {"b2", 0.0f};
  v.frame();
  const ecs::Entity fresh = satellite("b2"), old = satellite("b1");
  ASSERT_NE(fresh, ecs::Entity::null());
  EXPECT_FALSE(v.shown(fresh)) << "not in orbit before the rocket has left the pad";
  // The root has no mesh, so what matters on screen is that the hiding reaches its parts.
  for (ecs::Entity part : v.children(fresh)) EXPECT_FALSE(v.shown(part));
  EXPECT_TRUE(v.shown(old));

  // Sets the launch clock by hand, runs one frame and reports whether the new and the old
  // satellite are shown. The times used below lie on both sides of 1.2 s.
  const auto at = [&](float timer) {
    launch().timer = timer;
    v.frame();
    return std::pair{v.shown(fresh), v.shown(old)};
  };
  EXPECT_EQ(at(0.5f), std::pair(false, true));
  EXPECT_EQ(at(1.3f), std::pair(true, true));
  EXPECT_EQ(at(2.5f), std::pair(true, true));
}

TEST_F(Satellites, EachCirclesItsOwnCosmodrome) {
  v.state().buildings = {cosmodrome("b1", -6, 2), cosmodrome("b2", 9, 5)};
  for (int f = 0; f < 90; f += 15) {
    v.frames(15);
    for (const BuildingState& b : v.state().buildings) {
      SCOPED_TRACE(b.id);
      const ecs::Transform& t = v.transform(satellite(b.id));
      EXPECT_NEAR(glm::distance(glm::vec2(t.translation.x, t.translation.z), glm::vec2(b.x, b.z)), 2.5f, 1e-4f);
      // The height is only held to its band, 6.2 ± 0.18 above the pad's ground, whatever the bob's
      // phase.
      EXPECT_NEAR(t.translation.y - ground(b.x, b.z), 6.2f, 0.18f + 1e-4f);
      const float a = v.get<SatelliteVisual>(satellite(b.id)).angle, time = v.elapsed();
      // The right-hand factor applies first: the satellite rocks about its own z by up to 0.22
      // rad, about 12.6°, and is then turned about the vertical.
      const glm::quat want = glm::angleAxis(a + 0.35f * time, glm::vec3(0, 1, 0)) *
                             glm::angleAxis(0.22f * std::sin(a + 0.8f * time), glm::vec3(0, 0, 1));
      // A quaternion and its negative are the same rotation, hence the absolute value.
      EXPECT_NEAR(std::fabs(glm::dot(t.rotation, want)), 1.0f, 1e-5f);
      EXPECT_EQ(t.scale, glm::vec3(1.0f));
    }
  }
}

TEST_F(Satellites, AnUnlaunchedOrVanishedCosmodromeLosesItsSatellite) {
  v.state().buildings = {cosmodrome("b1", -6, 2), cosmodrome("b2", 9, 5)};
  v.frame();
  const std::vector<ecs::Entity> b1 = v.subtree(satellite("b1"));
  // Two ways to lose a satellite in one frame: b1 keeps its progress of 1 but loses the started
  // flag, and b2 leaves the list altogether.
  v.state().buildings[0].launch_started = false;
  v.state().buildings.pop_back();
  v.frame();
  EXPECT_EQ(v.count<SatelliteVisual>(), 0u);
  for (ecs::Entity e : b1) EXPECT_FALSE(v.world().alive(e));
}

// Through the shell, with real placements and a real save: the load keeps the satellite whose launch it
// keeps, the very same entity, and drops the one whose launch it does not.
TEST(SatellitesInTheShell, ALoadKeepsTheSatellitesOfLaunchesItKeeps) {
  testing::Shell sh(true);
  sh.state() = create_transport_demo(sh.state().seed);  // every technology researched
  for (u32& n : sh.state().inventory.counts) n = 500;
  for (float x : {8.5f, 12.5f})
    if (auto e = place_building(sh.state(), BuildingType::cosmodrome, x, -3.5f, 0).error)
      FAIL() << placement_error_name(*e);
  // Placement appends to the list, so the two new pads are its last two entries.
  const std::size_t first = sh.state().buildings.size() - 2;
  // Looks the pad up in the current state at every call, because a load may replace the buildings
  // and a reference kept across it could dangle.
  const auto pad = [&](std::size_t i) -> BuildingState& { return sh.state().buildings[first + i]; };
  const auto launch = [&](std::size_t i) {
    pad(i).launch_started = true;
    pad(i).progress = 1.0f;
    sh.state().stats.satellites_launched += 1;  // as the core counts a launch
  };
  const auto satellites = [&] {
    std::vector<std::pair<std::string, ecs::Entity>> out;
    sh.app.world().query<ecs::Entity, const SatelliteVisual>().each(
        [&](ecs::Entity e, const SatelliteVisual& s) { out.emplace_back(s.id, e); });
    return out;
  };
  launch(0);
  sh.act({});
  // The save falls between the two launches, so it holds the first and not the second.
  sh.act({act::SaveBot{}});
  launch(1);
  sh.act({});
  const auto before = satellites();
  ASSERT_EQ(before.size(), 2u);

  sh.act({act::LoadBot{}});
  ASSERT_TRUE(pad(0).launch_started);
  ASSERT_FALSE(pad(1).launch_started);
  // One more frame after the load before looking, so this does not require the second satellite to
  // go in the load's own frame.
  sh.act({});
  const auto after = satellites();
  ASSERT_EQ(after.size(), 1u);
  // Id and entity are both compared, so a satellite removed and built anew under the same id would
  // fail. This needs the query to give the first launch's satellite at index 0.
  EXPECT_EQ(after[0], before[0]) << "the kept launch keeps its satellite";
  EXPECT_FALSE(sh.app.world().alive(before[1].second));
  EXPECT_FALSE(sh.res<LaunchFx>().building) << "the load clears the launch being shown";
  EXPECT_TRUE(sh.app.world().get<ecs::InheritedVisibility>(after[0].second)->visible);
}

}  // namespace
}  // namespace korvan::app
