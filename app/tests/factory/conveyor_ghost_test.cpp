// The conveyor placement ghost: the tile it targets, the core's verdict it carries, and the model that
// shows both on the ground.
#include "factory/conveyor_ghost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/new_game.h"
#include "render/color.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

struct Ghost : VisualScene {
  Ghost()
      : VisualScene(ready_state(), AtStartup{ecs::system<setup_conveyor_ghost>()}, ecs::system<update_conveyor_ghost>(),
                    ecs::system<update_conveyor_ghost_visual>()) {}
  // The player at the origin with plates to lay, the camera looking north (yaw 0).
  static GameState ready_state() {
    GameState s = new_game(20261221);
    s.player.x = 0.2f;
    s.player.z = 0.7f;
    s.camera.yaw = 0.0f;
    s.inventory[ResourceId::iron_plate] = 5;
    return s;
  }
  void hold(u8 tool, Dir dir = Dir::north) {
    Selection& sel = *world().resource<Selection>();
    sel.tool = tool;
    sel.conveyor_dir = dir;
  }
  const ConveyorGhost& ghost() { return *world().resource<ConveyorGhost>(); }
  ecs::Entity root() { return single("ConveyorGhostVisual"); }
  render::float4 color(const render::MaterialHandle& m) { return m->desc().base_color; }
};

void expect_color(render::float4 got, render::float4 want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "component " << i;
}

constexpr u8 kConveyorTool = static_cast<u8>(ToolKind::Conveyor);

TEST(ConveyorGhost, StartsInactiveAtTheOrigin) {
  Ghost g;
  const ConveyorGhost& c = g.ghost();
  EXPECT_EQ(std::tie(c.x, c.z, c.reason, c.dir, c.active, c.valid),
            std::make_tuple(0, 0, u8{255}, Dir::north, false, false));
  const ecs::Entity root = g.root();
  ASSERT_FALSE(root.is_null());
  EXPECT_EQ(g.get<ecs::Visibility>(root), ecs::Visibility::Hidden);
  EXPECT_EQ(g.children(root).size(), 11u);
  g.frame();
  EXPECT_FALSE(g.shown(root));
}

// 4.3 m ahead along the camera's view, floored towards minus infinity.
TEST(ConveyorGhost, TargetsTheTileAheadOfTheCamera) {
  struct Case {
    float px, pz, yaw;
    i32 x, z;
  };
  const Case cases[] = {
      {0.2f, 0.7f, 0.0f, 0, -4},                                     // floor(0.7 − 4.3) = floor(−3.6) = −4
      {0.2f, 0.7f, 1.5707964f, -5, 0},                               // floor(0.2 − 4.3) in x, z about unchanged
      {3.0f, 1.5f, 3.1415927f, 3, 5},                                // looking south: floor(1.5 + 4.3)
      {-3.8f, 0.3f, 0.0f, -4, -4},                                   // −3.8 floors to −4, not −3
      {std::numeric_limits<float>::quiet_NaN(), 0.3f, 0.0f, 0, -4},  // no number: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.px << ", " << c.pz << " yaw " << c.yaw);
    Ghost g;
    g.state().player.x = c.px;
    g.state().player.z = c.pz;
    g.state().camera.yaw = c.yaw;
    g.hold(kConveyorTool, Dir::west);
    g.frame();
    EXPECT_EQ(g.ghost().x, c.x);
    EXPECT_EQ(g.ghost().z, c.z);
    EXPECT_TRUE(g.ghost().active);
    EXPECT_EQ(g.ghost().dir, Dir::west);
  }
}

// The target is (0, −4), with north as the direction; each case changes the world around it.
TEST(ConveyorGhost, CarriesTheCoresVerdict) {
  struct Case {
    const char* what;
    void (*arrange)(GameState&);
    u8 reason;
  };
  const Case cases[] = {
      {"free", [](GameState&) {}, 255},
      {"occupied",
       [](GameState& s) {
         s.conveyors.push_back(ConveyorState{"c1", 0, -4, Dir::east});
         s.next_conveyor_id = 2;
       },
       4},
      {"misaligned ahead",
       [](GameState& s) {
         s.conveyors.push_back(ConveyorState{"c1", 0, -5, Dir::east});
         s.next_conveyor_id = 2;
       },
       8},
      {"too low",
       [](GameState& s) {
         const i32 cx = 3, cz = -4 * 6 + 3;  // the column under the tile centre, dug down to 0.5 m
         for (i32 y = *top_solid_row(s, cx, cz); y > 2; --y) set_voxel(s, cx, y, cz, BlockKind::air);
       },
       2},
      {"no plate", [](GameState& s) { s.inventory[ResourceId::iron_plate] = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ghost g;
    c.arrange(g.state());
    g.hold(kConveyorTool);
    g.frame();
    ASSERT_EQ(std::make_pair(g.ghost().x, g.ghost().z), std::make_pair(0, -4));
    EXPECT_EQ(g.ghost().reason, c.reason);
    EXPECT_EQ(g.ghost().valid, c.reason == 255);
    // Shown on the ground of the tile centre whatever the verdict, 0.02 above a laid segment.
    const ecs::Entity root = g.root();
    EXPECT_TRUE(g.shown(root));
    EXPECT_EQ(g.transform(root).translation, glm::vec3(0.5f, ground_height(g.state(), 0.5f, -3.5f) + 0.055f, -3.5f));
  }
}

TEST(ConveyorGhost, PutTheToolAwayAndItHidesKeepingItsTile) {
  Ghost g;
  g.hold(kConveyorTool, Dir::south);
  g.frame();
  ASSERT_TRUE(g.shown(g.root()));
  for (u8 tool : {static_cast<u8>(ToolKind::Building), kNoTool}) {
    g.state().inventory[ResourceId::iron_plate] = 0;  // refused, had the tool been held
    g.hold(tool, Dir::east);
    g.frame();
    const ConveyorGhost& c = g.ghost();
    EXPECT_EQ(std::tie(c.x, c.z, c.reason, c.dir, c.active, c.valid),
              std::make_tuple(0, -4, u8{255}, Dir::south, false, false));
    EXPECT_FALSE(g.shown(g.root())) << "in the same frame";
  }
}

TEST(ConveyorGhost, ArrowPointsTheWayTheBeltWouldRun) {
  const std::pair<Dir, glm::vec3> cases[] = {
      {Dir::north, {0, 0, -1}}, {Dir::east, {1, 0, 0}}, {Dir::south, {0, 0, 1}}, {Dir::west, {-1, 0, 0}}};
  for (const auto& [dir, step] : cases) {
    Ghost g;
    g.hold(kConveyorTool, dir);
    g.frames(2);
    // The arrowhead's arms meet near x = 0.6 of the root's frame.
    const ecs::Entity head = g.children(g.root())[5];
    const glm::vec3 along = g.world_position(head) - g.world_position(g.root());
    EXPECT_NEAR(along.x, 0.38f * step.x + 0.19f * step.z, 1e-5f) << static_cast<int>(dir);
    EXPECT_NEAR(along.z, 0.38f * step.z - 0.19f * step.x, 1e-5f) << static_cast<int>(dir);
  }
}

// At t = 0 the pulse stands at its middle: p = 0.5.
TEST(ConveyorGhost, ColoursByTheVerdict) {
  Ghost g;
  const Mats& m = g.mats();
  g.hold(kConveyorTool);
  g.frame(0.0f);
  ASSERT_TRUE(g.ghost().valid);
  expect_color(g.color(m.conveyor_ghost), render::srgb(0.25f, 1.0f, 0.6f, 0.47f));
  expect_color(g.color(m.conveyor_ghost_arrow), render::linear(2.8f, 1.55f, 0.55f, 1.0f));
  expect_color(g.color(m.conveyor_ghost_edge), render::linear(0.45f, 2.2f, 1.1f, 1.0f));

  g.state().inventory[ResourceId::iron_plate] = 0;
  g.frame(0.0f);
  ASSERT_FALSE(g.ghost().valid);
  expect_color(g.color(m.conveyor_ghost), render::srgb(1.0f, 0.25f, 0.2f, 0.51f));
  expect_color(g.color(m.conveyor_ghost_arrow), render::linear(3.2f, 0.55f, 0.4f, 1.0f));
  expect_color(g.color(m.conveyor_ghost_edge), render::linear(2.8f, 0.6f, 0.45f, 1.0f));

  // A quarter period on (π/8 s) the plate breathes to its most opaque; without the tool it still recolours.
  g.hold(kNoTool);
  g.frame(0.39269908f);
  EXPECT_NEAR(g.color(m.conveyor_ghost).a, 0.56f, 1e-5f) << "not valid without the tool";
}

}  // namespace
}  // namespace korvan::app
