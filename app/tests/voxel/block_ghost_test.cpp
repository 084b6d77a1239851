// The block ghost: the cell in front of the aimed face and the core's verdict on it, and the cube that
// shows it, green or red.
#include "voxel/block_ghost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/new_game.h"
#include "render/color.h"
#include "support/effects_fixture.h"
#include "support/run_system.h"

namespace korvan::app {
namespace {

// The player stands on the start plateau at (0, 20/6, 0): column (0, 0), feet on row 20.
AimState aim_at(i32 x, i32 y, i32 z, std::array<float, 3> normal) {
  // Whatever is not set here, in_reach included, keeps AimState's default, and the block is grass
  // whichever voxel is named.
  AimState a;
  a.x = x;
  a.y = y;
  a.z = z;
  a.normal = normal;
  a.block = static_cast<u8>(BlockKind::grass);
  return a;
}

// The ghost's cell is the aimed voxel plus the face normal: (6, 19, 6) with kUp gives (6, 20, 6),
// and (6, 18, 6) with kEast gives (7, 18, 6).
constexpr std::array<float, 3> kUp{0, 1, 0}, kEast{1, 0, 0};

TEST(BlockGhost, CellAndVerdictForATableOfAims) {
  struct Case {
    const char* what;
    AimState aim;
    u8 block;
    u32 soil, stone;
    VoxelCell cell;
    // 255 stands for no refusal. The refusals below are 1 out of reach, 3 occupied, 6 resource
    // lacking and 8 overlapping the player.
    u8 reason;
  };
  // Rows that expect a refusal for another cause carry enough soil, so the backpack cannot be what
  // refuses them.
  const Case cases[] = {
      {"free cell on the ground close by", aim_at(6, 19, 6, kUp), 2, 5, 0, {6, 20, 6}, 255},
      {"stone with stone in the backpack", aim_at(6, 19, 6, kUp), 3, 0, 1, {6, 20, 6}, 255},
      {"occupied cell beside a buried voxel", aim_at(6, 18, 6, kEast), 2, 5, 0, {7, 18, 6}, 3},
      {"out of reach", aim_at(0, 19, 40, kUp), 2, 5, 0, {0, 20, 40}, 1},
      {"no soil for dirt", aim_at(6, 19, 6, kUp), 2, 0, 5, {6, 20, 6}, 6},
      {"overlapping the player", aim_at(0, 19, 0, kUp), 2, 5, 0, {0, 20, 0}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = new_game(20261221);
    // Both counts are overwritten, so the verdict does not depend on what a new game puts in the
    // backpack.
    s.inventory[ResourceId::soil] = c.soil;
    s.inventory[ResourceId::stone] = c.stone;
    BlockGhost g;
    block_ghost_from(g, s, Selection{static_cast<u8>(ToolKind::Block), c.block}, c.aim);
    EXPECT_EQ((VoxelCell{g.x, g.y, g.z}), c.cell);
    EXPECT_EQ(g.block, c.block);
    EXPECT_EQ(g.reason, c.reason);
    // A refused cell is still active: active says there is a ghost to show, valid only whether the
    // block may go there.
    EXPECT_TRUE(g.active);
    EXPECT_EQ(g.valid, c.reason == 255);
  }
}

TEST(BlockGhost, WithoutTheBlockToolOrAHitItGoesInactiveAndKeepsItsCell) {
  GameState s = new_game(20261221);
  s.inventory[ResourceId::soil] = 5;
  const Selection block_tool{static_cast<u8>(ToolKind::Block), 2};
  // in_reach is set although nothing is hit, so the missing hit alone has to switch the ghost off.
  AimState sky;
  sky.in_reach = true;
  struct Case {
    const char* what;
    Selection selection;
    AimState aim;
  };
  const Case cases[] = {
      {"building tool", Selection{static_cast<u8>(ToolKind::Building), 0}, aim_at(6, 19, 6, kUp)},
      {"no tool", Selection{}, aim_at(6, 19, 6, kUp)},
      {"nothing hit", block_tool, sky},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockGhost g;
    // This first call leaves reason 8 and a cell behind, so the second call has old values to
    // clear or to keep.
    block_ghost_from(g, s, block_tool, aim_at(0, 19, 0, kUp));  // refused: the player stands there
    ASSERT_EQ(g.reason, 8);
    block_ghost_from(g, s, c.selection, c.aim);
    // With active false, reason 255 comes with valid false, so 255 alone must not be read as
    // permission to place.
    EXPECT_EQ(std::tie(g.active, g.valid, g.reason), std::make_tuple(false, false, u8{255}));
    // The cell is still the one from the first call; the building tool's aim, for one, would have
    // given (6, 20, 6).
    EXPECT_EQ((VoxelCell{g.x, g.y, g.z}), (VoxelCell{0, 20, 0}));
    EXPECT_EQ(g.block, 2);
  }
}

// Reach is the core's verdict alone: an aim beyond the highlight's reach still makes a ghost.
TEST(BlockGhost, TheSystemIgnoresTheAimsReach) {
  ecs::World w;
  GameState s = new_game(20261221);
  s.inventory[ResourceId::soil] = 5;
  w.insert_resource(Game{s});
  w.insert_resource(Selection{static_cast<u8>(ToolKind::Block), 2});
  AimState far = aim_at(6, 19, 6, kUp);
  // Same aim as the accepted first row of the table, so only the flag differs.
  far.in_reach = false;
  w.insert_resource(far);
  w.insert_resource(BlockGhost{});
  testing::SystemRun<update_block_ghost> run;
  run(w);
  const BlockGhost& g = *w.resource<BlockGhost>();
  EXPECT_TRUE(g.active);
  EXPECT_TRUE(g.valid);
}

struct GhostScene {
  testing::EffectsScene fx;
  testing::SystemRun<update_block_ghost_visual> update;
  ecs::Entity root;

  // Setup has to run before the query, since it spawns the entity that root refers to. The ghost
  // and the time must exist before the first run() writes through them.
  GhostScene() {
    testing::SystemRun<setup_voxel_overlays> setup;
    setup(fx.world);
    fx.world.insert_resource(BlockGhost{});
    fx.world.insert_resource(ecs::Time{});
    fx.world.query<ecs::Entity, ecs::With<BlockGhostVisual>>().each([&](ecs::Entity e) { root = e; });
  }
  // The time is set outright rather than advanced, so a test can jump to any phase of the pulse.
  void run(const BlockGhost& g, double t) {
    *fx.world.resource<BlockGhost>() = g;
    fx.world.resource<ecs::Time>()->elapsed = t;
    update(fx.world);
  }
  render::float4 shell() { return fx.mats().block_ghost->desc().base_color; }
  render::float4 edge() { return fx.mats().block_ghost_edge->desc().base_color; }
  // A reference into the world: copy it to compare across a run.
  const ecs::Transform& transform() { return *fx.world.get<ecs::Transform>(root); }
  ecs::Visibility visibility() { return *fx.world.get<ecs::Visibility>(root); }
};

void expect_color(render::float4 got, render::float4 want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "channel " << i;
}

// The negative z catches a cell centre offset the wrong way: the centre of cell -12 is -11.5, not
// -12.5.
BlockGhost ghost(bool valid) {
  BlockGhost g;
  g.x = 6;
  g.y = 20;
  g.z = -12;
  g.active = true;
  g.valid = valid;
  g.reason = valid ? 255 : 6;
  return g;
}

// At t = 0 the colour pulse is half way (v = 0.5).
TEST(BlockGhost, GreenWhenValidRedWhenNotOnTheCellCentre) {
  GhostScene gs;
  gs.run(ghost(true), 0.0);
  EXPECT_EQ(gs.visibility(), ecs::Visibility::Visible);
  EXPECT_NEAR(gs.transform().translation.x, 6.5f / 6, 1e-6f);
  EXPECT_NEAR(gs.transform().translation.y, 20.5f / 6, 1e-6f);
  EXPECT_NEAR(gs.transform().translation.z, -11.5f / 6, 1e-6f);
  // The scale pulse is at its midpoint here, between the 0.97 and 1.03 checked in the next test.
  EXPECT_EQ(gs.transform().scale, glm::vec3(1));
  expect_color(gs.shell(), render::srgb(0.22f, 1.0f, 0.55f, 0.35f));
  expect_color(gs.edge(), render::linear(0.475f, 2.5f, 1.15f, 0.95f));

  // The same scene goes from green to red, so the colours have to be rewritten on the existing
  // materials.
  gs.run(ghost(false), 0.0);
  EXPECT_EQ(gs.visibility(), ecs::Visibility::Visible);
  expect_color(gs.shell(), render::srgb(1.0f, 0.24f, 0.2f, 0.37f));
  expect_color(gs.edge(), render::linear(2.9f, 0.65f, 0.4f, 0.95f));
}

TEST(BlockGhost, ScaleAndAlphaStayWithinTheirPulse) {
  GhostScene gs;
  for (bool valid : {true, false})
    for (double t = 0; t < 3; t += 0.037) {
      // Three seconds cover about two colour pulses: v climbs from 0.5 to its peak in π/8.4 ≈ 0.37
      // s, a quarter of a period of about 1.5 s.
      gs.run(ghost(valid), t);
      EXPECT_GE(gs.transform().scale.x, 0.97f);
      EXPECT_LE(gs.transform().scale.x, 1.03f);
      EXPECT_GE(gs.shell().a, valid ? 0.3f : 0.32f);
      EXPECT_LE(gs.shell().a, valid ? 0.4f : 0.42f);
    }
}

TEST(BlockGhost, AnInactiveGhostHidesInPlaceAndItsMaterialsTurnRed) {
  GhostScene gs;
  gs.run(ghost(true), 0.0);
  const glm::vec3 at = gs.transform().translation;
  BlockGhost off = ghost(false);
  off.active = false;
  // Moved far away so that an unchanged translation proves the hidden ghost is not repositioned.
  off.x = 100;
  const double peak = std::numbers::pi / 8.4;  // v = 1
  gs.run(off, peak);
  EXPECT_EQ(gs.visibility(), ecs::Visibility::Hidden);
  EXPECT_EQ(gs.transform().translation, at);
  expect_color(gs.shell(), render::srgb(1.0f, 0.24f, 0.2f, 0.42f));
  // Between v = 0.5 and v = 1 the red edge goes from 2.9 to 3.2 in red and from 0.65 to 0.75 in
  // green; blue and alpha do not pulse.
  expect_color(gs.edge(), render::linear(3.2f, 0.75f, 0.4f, 0.95f));
}

}  // namespace
}  // namespace korvan::app
