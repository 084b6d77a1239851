// One rover model while the game has a rover: built where the rover stands, kept from frame to frame,
// removed with the rover, and replaced in the very frame a save is loaded.
#include "actors/rover_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "actors/rover_animation.h"
#include "actors/turns.h"
#include "automation/rover.h"
#include "engine/new_game.h"
#include "support/shell_harness.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

VehicleState rover_at(float x, float z, float yaw) {
  VehicleState v;
  v.x = x;
  v.z = z;
  v.yaw = yaw;
  return v;
}

struct RoverSync : ::testing::Test {
  VisualScene v{new_game(20261221), ecs::system<sync_vehicle>()};
  std::vector<ecs::Entity> roots() { return v.named("VehicleRoot"); }
  void load(std::optional<VehicleState> rover) {
    v.state().vehicle = rover;
    v.world().resource<WorldReset>()->generation += 1;
  }
};

TEST_F(RoverSync, TheModelComesAndGoesWithTheRover) {
  v.frames(2);
  EXPECT_TRUE(roots().empty());
  v.state().vehicle = rover_at(-3.5f, 6.25f, 0.8f);
  v.frame();
  ASSERT_EQ(roots().size(), 1u);
  const ecs::Entity root = roots()[0];
  const ecs::Transform& t = v.transform(root);
  EXPECT_EQ(t.translation, glm::vec3(-3.5f, ground_height(v.state(), -3.5f, 6.25f), 6.25f));
  EXPECT_EQ(t.rotation, turn_y(0.8f));
  EXPECT_EQ(t.scale, glm::vec3(1.0f));
  EXPECT_EQ(v.get<ecs::Visibility>(root), ecs::Visibility::Inherited);

  // The sync never moves a model; it only keeps it.
  v.state().vehicle->x += 4;
  v.frames(3);
  ASSERT_EQ(roots().size(), 1u);
  EXPECT_EQ(roots()[0], root);
  EXPECT_EQ(v.transform(root).translation.x, -3.5f);

  const std::vector<ecs::Entity> model = v.subtree(root);
  ASSERT_EQ(model.size(), 42u);
  v.state().vehicle.reset();
  v.frame();
  for (ecs::Entity e : model) EXPECT_FALSE(v.world().alive(e));
  EXPECT_EQ(v.count<VehicleWheel>(), 0u);
}

TEST_F(RoverSync, ALoadReplacesTheModelInItsOwnFrame) {
  v.state().vehicle = rover_at(1, 1, 0);
  v.frame();
  const std::vector<ecs::Entity> old_model = v.subtree(roots().at(0));

  load(rover_at(4.0f, -2.0f, -1.2f));
  v.frame();
  for (ecs::Entity e : old_model) EXPECT_FALSE(v.world().alive(e));
  ASSERT_EQ(roots().size(), 1u);
  EXPECT_EQ(v.transform(roots()[0]).translation, glm::vec3(4.0f, ground_height(v.state(), 4.0f, -2.0f), -2.0f));
  EXPECT_EQ(v.tree_size(roots()[0]), 42u);
  EXPECT_EQ(v.count<VehicleHeadlight>(), 2u) << "nothing of the old model is left";

  load(std::nullopt);
  v.frame();
  EXPECT_TRUE(roots().empty());
}

// Through the whole shell: the rover is built, saved, driven off on a ramp, and the save loaded again.
TEST(RoverSyncInTheShell, ALoadRebuildsTheRoverWhereItWasSavedAndReseedsItsPose) {
  testing::Shell sh(true);
  for (u32& n : sh.state().inventory.counts) n = 500;
  ASSERT_FALSE(build_vehicle(sh.state()).error);
  sh.act({});
  const auto roots = [&] {
    std::vector<ecs::Entity> out;
    sh.app.world().query<ecs::Entity, ecs::With<VehicleRoot>>().each([&](ecs::Entity e) { out.push_back(e); });
    return out;
  };
  ASSERT_EQ(roots().size(), 1u);
  const VehicleState saved = *sh.state().vehicle;
  sh.act({act::SaveBot{}});

  // Somewhere else, on a steep bank of stone: the pose eases towards the limit.
  VehicleState& rover = *sh.state().vehicle;
  rover.x += 2.0f;
  rover.yaw = 0;  // facing +z, up the bank
  const i32 cx = static_cast<i32>(std::floor(rover.x * 6)), cz = static_cast<i32>(std::floor(rover.z * 6));
  for (i32 dz = 0; dz < 10; ++dz)
    for (i32 dx = -8; dx <= 8; ++dx) set_voxel(sh.state(), cx + dx, 100 + dz, cz + dz, BlockKind::stone);
  for (int i = 0; i < 30; ++i) sh.act({});
  const std::vector<ecs::Entity> old_root = roots();
  ASSERT_EQ(old_root.size(), 1u);
  EXPECT_LT(sh.res<VehicleAnim>().pitch, -0.3f);

  sh.act({act::LoadBot{}});
  ASSERT_TRUE(sh.state().vehicle);
  ASSERT_EQ(sh.state().vehicle->x, saved.x);
  const std::vector<ecs::Entity> now = roots();
  ASSERT_EQ(now.size(), 1u) << "the loaded rover's model is there in the load's own frame";
  EXPECT_FALSE(sh.app.world().alive(old_root[0]));
  const ecs::Transform& t = *sh.app.world().get<ecs::Transform>(now[0]);
  EXPECT_EQ(t.translation, glm::vec3(saved.x, ground_height(sh.state(), saved.x, saved.z), saved.z));
  // The load's frame zeroes the rover's animation first, so the pose starts again from the loaded
  // ground's angles instead of easing over from the bank.
  const BodyAngles a = ground_angles(rover_ground(sh.state(), *sh.state().vehicle));
  ASSERT_LT(std::fabs(a.pitch), 0.32f);
  ASSERT_LT(std::fabs(a.roll), 0.28f);
  EXPECT_FLOAT_EQ(sh.res<VehicleAnim>().pitch, a.pitch);
  EXPECT_FLOAT_EQ(sh.res<VehicleAnim>().roll, a.roll);
}

}  // namespace
}  // namespace korvan::app
