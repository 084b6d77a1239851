// The aim ray: what it hits from a camera, when the hit counts as within reach, and that it is cast from
// the camera as the frame draws it, so a turning camera aims where the crosshair shows.
#include "voxel/voxel_aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/new_game.h"
#include "support/run_system.h"
#include "support/shell_harness.h"
#include "voxel/voxel.h"
#include "world/look_along.h"

namespace korvan::app {
namespace {

constexpr float kGround = 20.0f / 6.0f;  // the start plateau: 20 solid rows under the player
constexpr i32 kTopRow = 19;

struct AimWorld {
  ecs::World world;
  testing::SystemRun<update_voxel_aim> aim;

  AimWorld() {
    world.insert_resource(Game{new_game(20261221)});
    world.insert_resource(AimState{});
  }
  ecs::Entity camera(glm::vec3 at, glm::vec3 looking) {
    return world.spawn(MainCamera{}, ecs::Transform{at, look_along(looking)});
  }
  const AimState& cast() {
    aim(world);
    return *world.resource<AimState>();
  }
};

TEST(VoxelAim, StraightDownFromTheStartHitsTheVoxelUnderThePlayer) {
  AimWorld w;
  ASSERT_FLOAT_EQ(w.world.resource<Game>()->state.player.y, kGround);
  w.camera({0.01f, kGround + 3, 0.01f}, {0, -1, 0});
  const AimState& a = w.cast();
  EXPECT_EQ(std::tie(a.x, a.y, a.z), std::make_tuple(0, kTopRow, 0));
  EXPECT_EQ(a.normal, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(a.block, static_cast<u8>(BlockKind::grass));
  EXPECT_NEAR(a.distance, 3.0f, 1e-4f);
  EXPECT_NEAR(a.origin[1], kGround + 3, 1e-5f);
  EXPECT_NEAR(a.dir[1], -1.0f, 1e-6f);
  EXPECT_TRUE(a.in_reach);
}

// Looking straight down on voxel (0, 19, k) of the plateau: its centre lies √(1/144 + 1.2833² +
// ((k + 0.5)/6)²) m from the eye, 6.381 m for k = 37 and 6.544 m for k = 38.
TEST(VoxelAim, ReachEndsAtSixAndAHalfMetresFromTheEyeAndWhileDriving) {
  struct Case {
    const char* what;
    glm::vec3 looking;
    i32 k;
    bool driving;
    u8 block;
    bool in_reach;
  };
  const Case cases[] = {
      {"within reach", {0, -1, 0}, 37, false, 1, true},
      {"just beyond", {0, -1, 0}, 38, false, 1, false},
      {"driving", {0, -1, 0}, 37, true, 1, false},
      {"the sky", {0.3f, 1, 0.2f}, 37, false, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AimWorld w;
    if (c.driving) {
      VehicleState v;
      v.occupied = true;
      w.world.resource<Game>()->state.vehicle = v;
    }
    w.camera({1.0f / 12, kGround + 2, (static_cast<float>(c.k) + 0.5f) / 6}, c.looking);
    const AimState& a = w.cast();
    EXPECT_EQ(a.block, c.block);
    EXPECT_EQ(a.in_reach, c.in_reach);
    // Out of reach the hit is still whole, for the block ghost.
    if (c.block != 255) {
      EXPECT_EQ(std::tie(a.x, a.y, a.z), std::make_tuple(0, kTopRow, c.k));
    }
  }
}

TEST(VoxelAim, NoCameraOrTwoCamerasKeepThePreviousAim) {
  for (int cameras : {0, 2}) {
    AimWorld w;
    AimState before;
    before.x = 7;
    before.block = 3;
    before.in_reach = true;
    *w.world.resource<AimState>() = before;
    for (int i = 0; i < cameras; ++i) w.camera({0, kGround + 2, 0}, {0, -1, 0});
    const AimState& a = w.cast();
    EXPECT_EQ(std::tie(a.x, a.block, a.in_reach), std::make_tuple(7, u8{3}, true)) << cameras << " cameras";
  }
}

TEST(VoxelAim, ADegenerateCameraLooksAlongMinusZ) {
  glm::mat4 squashed(1.0f);
  squashed[2] = glm::vec4(0.0f);
  squashed[3] = glm::vec4(1, 2, 3, 1);
  const ViewRay r = view_ray(squashed);
  EXPECT_EQ(r.origin, glm::vec3(1, 2, 3));
  EXPECT_EQ(r.dir, glm::vec3(0, 0, -1));
}

TEST(VoxelAim, HungUnderAParentItCastsFromTheParentsPlace) {
  AimWorld w;
  const ecs::Entity mount = w.world.spawn(ecs::Transform::from_xyz(0.01f, kGround, 0.01f));
  const ecs::Entity cam = w.camera({0, 3, 0}, {0, -1, 0});
  w.world.set_parent(cam, mount);
  testing::propagate(w.world);
  const AimState& a = w.cast();
  EXPECT_NEAR(a.origin[1], kGround + 3, 1e-5f);
  EXPECT_EQ(std::tie(a.x, a.y, a.z), std::make_tuple(0, kTopRow, 0));
}

// The camera is placed, then the aim cast, then its highlight shown, all in one Visuals pass.
TEST(VoxelAim, TheVisualsPlaceTheCameraBeforeTheAimAndTheAimBeforeItsHighlight) {
  ecs::App app;
  build_app(app, Mode{}, real_sources());
  std::vector<std::string> names;
  for (const auto& set : app.schedule(ecs::Stage::Update).sets())
    if (set.label.name() == "Visuals")
      for (const auto& e : set.systems) names.push_back(e.system->name());
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("update_camera"), at("update_voxel_aim"));
  EXPECT_LT(at("update_voxel_aim"), at("update_aim_visuals"));
  EXPECT_LT(at("update_aim_visuals"), static_cast<std::ptrdiff_t>(names.size()));
}

// The drawn frame's crosshair is the centre of the camera as propagated after Update. While the orbit
// turns, the aim published in that frame hits exactly the voxel under it, and the next frame's dig
// takes that voxel; an aim cast from the frame before would have lagged a voxel behind.
TEST(VoxelAim, ATurningCameraAimsAndDigsWhereTheCrosshairShows) {
  testing::Shell sh;
  ecs::World& w = sh.app.world();
  if (w.query<ecs::With<MainCamera>>().empty()) w.spawn(MainCamera{}, ecs::Transform{});
  const auto drawn_camera = [&] {
    glm::mat4 m(1.0f);
    w.query<const ecs::GlobalTransform, ecs::With<MainCamera>>().each(
        [&](const ecs::GlobalTransform& g) { m = g.matrix; });
    return m;
  };
  sh.act({});  // the camera settles on its first frame
  glm::mat4 previous = drawn_camera();
  // The orbit swings left and right and comes back to its start, facing the free ground between the
  // first deposits.
  const auto yaw_at = [](int frame) { return 0.6f * std::sin(static_cast<float>(frame) * 3.14159265f / 20); };
  int lagging = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    sh.state().camera.yaw = yaw_at(frame);
    sh.act({});
    const glm::mat4 drawn = drawn_camera();
    const AimState& aim = sh.res<AimState>();
    const AimState seen = aim_along(sh.state(), view_ray(drawn));
    ASSERT_NE(seen.block, 255);
    EXPECT_EQ(std::tie(aim.x, aim.y, aim.z), std::tie(seen.x, seen.y, seen.z)) << "frame " << frame;
    const AimState stale = aim_along(sh.state(), view_ray(previous));
    if (std::tie(stale.x, stale.y, stale.z) != std::tie(seen.x, seen.y, seen.z)) ++lagging;
    previous = drawn;
  }
  EXPECT_GT(lagging, 10) << "the turn is too slow to tell the frames apart";

  const AimState shown = sh.res<AimState>();
  ASSERT_TRUE(shown.in_reach);
  ASSERT_NE(voxel_at(sh.state(), shown.x, shown.y, shown.z), BlockKind::air);
  sh.state().camera.yaw = yaw_at(41);
  sh.act({act::Dig{}});
  EXPECT_EQ(voxel_at(sh.state(), shown.x, shown.y, shown.z), BlockKind::air);
}

}  // namespace
}  // namespace korvan::app
