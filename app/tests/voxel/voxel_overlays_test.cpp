// The aim highlight and the block ghost's frame as start-up spawns them, and the highlight following the
// aim.
#include "voxel/voxel_overlays.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/ecs_components.h"
#include "support/effects_fixture.h"
#include "support/run_system.h"

namespace korvan::app {
namespace {

// Runs the overlay setup in a bare world and checks the entities it leaves, then drives the
// highlight's update with hand-made aims and clock times. The first test flattens both overlays
// into one list sorted by id, in which each takes 14 places: root, shell and twelve bars. The
// later tests keep only the highlight's root, since showing, moving and scaling it is what the
// update does. The pointers held here lead into the world's components, so read them before
// anything is spawned or removed.
struct Spawned {
  ecs::Entity id;
  const ecs::Transform* t;
  const render::Material* material;
};

// The overlay roots and their children in spawn order (ids are handed out in that order).
std::vector<Spawned> overlay_entities(ecs::World& w) {
  const auto overlay = [&](ecs::Entity e) { return w.has<AimHighlight>(e) || w.has<BlockGhostVisual>(e); };
  std::vector<Spawned> out;
  w.query<ecs::Entity, const ecs::Transform>().each([&](ecs::Entity e, const ecs::Transform& t) {
    const ecs::Entity parent = w.parent_of(e);
    // Keeps the two roots and their direct children; a deeper descendant would be left out.
    if (!overlay(e) && (parent.is_null() || !overlay(parent))) return;
    // The roots carry no mesh, so a missing material is expected and recorded as null.
    const auto* m = w.get<render::MeshMaterial3d>(e);
    out.push_back({e, &t, m ? m->material.get() : nullptr});
  });
  // Sorting makes the result independent of the order in which the query visits entities; the
  // index arithmetic in the test relies on it.
  std::sort(out.begin(), out.end(), [](const Spawned& a, const Spawned& b) { return a.id < b.id; });
  return out;
}

TEST(VoxelOverlays, TwoHiddenFramesInOrderWithTheirShellsAndBars) {
  testing::EffectsScene fx;
  testing::SystemRun<setup_voxel_overlays> setup;
  setup(fx.world);
  ecs::World& w = fx.world;
  const Mats& mats = fx.mats();
  const std::vector<Spawned> all = overlay_entities(w);
  // Fatal on purpose: the loops below index up to all[27].
  ASSERT_EQ(all.size(), 2u * 14u);

  struct Overlay {
    const char* name;
    bool aim;  // marked AimHighlight, else BlockGhostVisual
    float shell, h, t;
    const render::Material *shell_mat, *edge_mat;
  };
  // A voxel is 1/6 m wide. The highlight's shell is 0.005 m wider than that and the ghost's 0.0025
  // m narrower. The bars' inner faces lie at h − t/2, about 0.0873 and 0.0833, just outside the
  // shells' half widths of 0.0858 and 0.0821, so the faces do not coincide.
  const Overlay overlays[] = {
      {"AimHighlight", true, 0.17166667f, 0.09533334f, 0.016f, mats.haze_cyan.get(), mats.lamp_cyan.get()},
      {"BlockGhostVisual", false, 0.16416667f, 0.08933333f, 0.012f, mats.block_ghost.get(),
       mats.block_ghost_edge.get()},
  };
  for (int o = 0; o < 2; ++o) {
    const Overlay& ov = overlays[o];
    SCOPED_TRACE(ov.name);
    const Spawned& root = all[14 * o];
    EXPECT_EQ(w.get<ecs::Name>(root.id)->value, ov.name);
    EXPECT_EQ(w.has<AimHighlight>(root.id), ov.aim);
    EXPECT_EQ(w.has<BlockGhostVisual>(root.id), !ov.aim);
    // Only the root is hidden; the children are Inherited, so changing the root's visibility is
    // enough to show or hide the whole frame.
    EXPECT_EQ(*w.get<ecs::Visibility>(root.id), ecs::Visibility::Hidden);
    EXPECT_FALSE(w.has<render::Mesh3d>(root.id));
    EXPECT_EQ(root.t->translation, glm::vec3(0));
    EXPECT_EQ(root.t->scale, glm::vec3(1));

    const auto children = w.children_of(root.id);
    ASSERT_EQ(children.size(), 13u);
    for (std::size_t c = 0; c < 13; ++c) {
      const Spawned& child = all[14 * o + 1 + c];
      EXPECT_EQ(children[c], child.id) << "children follow their root in spawn order";
      EXPECT_EQ(w.get<render::Mesh3d>(child.id)->mesh, fx.meshes().cube);
      EXPECT_EQ(*w.get<ecs::Visibility>(child.id), ecs::Visibility::Inherited);
      EXPECT_EQ(child.t->rotation, glm::quat(1, 0, 0, 0));
      // Compared by address: the overlays must use the shared materials themselves, not equal
      // copies.
      EXPECT_EQ(child.material, c == 0 ? ov.shell_mat : ov.edge_mat);
    }
    EXPECT_EQ(all[14 * o + 1].t->translation, glm::vec3(0));
    EXPECT_EQ(all[14 * o + 1].t->scale, glm::vec3(ov.shell));

    // Bars along x, then y, then z, each group walking the other two axes' signs (−,−), (−,+), (+,−), (+,+);
    // their length 2h lets them meet at the corners.
    const float h = ov.h, L = 2 * ov.h, t = ov.t;
    const glm::vec3 at[12] = {{0, -h, -h}, {0, -h, h}, {0, h, -h},  {0, h, h},  {-h, 0, -h}, {-h, 0, h},
                              {h, 0, -h},  {h, 0, h},  {-h, -h, 0}, {-h, h, 0}, {h, -h, 0},  {h, h, 0}};
    // Bar b sits at 14·o + 2 + b, after the root and the shell. Bar 5 of the ghost is all[21], a y
    // bar at (−h, 0, h).
    for (int b = 0; b < 12; ++b) {
      const ecs::Transform& bar = *all[14 * o + 2 + b].t;
      // An exact comparison, so the setup has to arrive at the very same floats for h and 2h.
      EXPECT_EQ(bar.translation, at[b]) << "bar " << b;
      const glm::vec3 scale = b < 4 ? glm::vec3(L, t, t) : b < 8 ? glm::vec3(t, L, t) : glm::vec3(t, t, L);
      EXPECT_EQ(bar.scale, scale) << "bar " << b;
    }
  }
  EXPECT_FLOAT_EQ(overlays[0].h * 2, 0.19066668f);
  EXPECT_FLOAT_EQ(overlays[1].h * 2, 0.17866667f);
}

// A world with the overlays spawned and the resources the update reads. The setup has to run
// before the query, or root would stay unset.
struct HighlightWorld {
  testing::EffectsScene fx;
  testing::SystemRun<update_aim_visuals> update;
  ecs::Entity root;

  HighlightWorld() {
    testing::SystemRun<setup_voxel_overlays> setup;
    setup(fx.world);
    fx.world.insert_resource(AimState{});
    fx.world.insert_resource(ecs::Time{});
    fx.world.query<ecs::Entity, ecs::With<AimHighlight>>().each([&](ecs::Entity e) { root = e; });
  }
  void run(const AimState& aim, double t) {
    *fx.world.resource<AimState>() = aim;
    // Sets the absolute time, so a test can jump to any phase of the breathing without stepping
    // through frames.
    fx.world.resource<ecs::Time>()->elapsed = t;
    update(fx.world);
  }
  const ecs::Transform& transform() { return *fx.world.get<ecs::Transform>(root); }
  ecs::Visibility visibility() { return *fx.world.get<ecs::Visibility>(root); }
};

// Block 1 makes this a real hit, leaving the reach flag to decide whether the highlight shows.
AimState aimed(i32 x, i32 y, i32 z, bool in_reach) {
  AimState a;
  a.x = x;
  a.y = y;
  a.z = z;
  a.block = 1;
  a.in_reach = in_reach;
  return a;
}

TEST(VoxelOverlays, TheHighlightSitsOnTheAimedVoxelAndBreathes) {
  HighlightWorld hw;
  hw.run(aimed(0, 12, -5, true), 0.1);
  EXPECT_EQ(hw.visibility(), ecs::Visibility::Visible);
  // The voxel's centre is (index + 0.5)/6 on each axis: 0.5/6 = 0.0833, 12.5/6 = 2.0833 and −4.5/6
  // = −0.75.
  EXPECT_NEAR(hw.transform().translation.x, 0.0833333f, 1e-6f);
  EXPECT_NEAR(hw.transform().translation.y, 2.0833333f, 1e-6f);
  EXPECT_NEAR(hw.transform().translation.z, -0.75f, 1e-6f);
  // The phase is 5 · elapsed, so 0.1 s gives sin(0.5) and a scale of about 1.0096.
  EXPECT_FLOAT_EQ(hw.transform().scale.x, 1.0f + 0.02f * std::sin(0.5f));
  // Five times these gives 0, π/2, 3π/2 and 38.5: the rest size, the peak near 1.02, the trough
  // near 0.98 and a point several cycles later.
  for (double t : {0.0, 0.3141593, 0.9424778, 7.7}) {
    hw.run(aimed(0, 12, -5, true), t);
    EXPECT_GE(hw.transform().scale.y, 0.98f);
    EXPECT_LE(hw.transform().scale.y, 1.02f);
  }
}

TEST(VoxelOverlays, TheHighlightHidesOutOfReachOrWithNothingAimedAndStaysWhereItWas) {
  AimState sky;
  sky.in_reach = true;  // nothing hit hides it whatever the reach says
  for (const AimState& hidden : {aimed(40, 19, 40, false), sky}) {
    // A fresh world for each case, so that both start from a visible highlight.
    HighlightWorld hw;
    hw.run(aimed(0, 12, -5, true), 0.0);
    // A copy, because transform() returns a reference to the component the next run could change.
    const ecs::Transform before = hw.transform();
    // At 0.4 s the breathing would give 1 + 0.02 · sin(2), about 1.018, and voxel 40 lies at 6.75
    // m, so an update that still moved or scaled the hidden frame would be noticed.
    hw.run(hidden, 0.4);
    EXPECT_EQ(hw.visibility(), ecs::Visibility::Hidden);
    EXPECT_EQ(hw.transform().translation, before.translation);
    EXPECT_EQ(hw.transform().scale, before.scale);
  }
}

}  // namespace
}  // namespace korvan::app
