// Global transforms and inherited visibility are worked out once per frame down the hierarchy.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "ecs/app.h"
#include "ecs/transform.h"

namespace korvan::ecs {
namespace {

struct Root {};
struct Arm {};
struct Hand {};

void expect_near(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

void build_arm(Commands cmd) {
  // Root at (10, 0, 0), turned 90 degrees about +y (which takes +x to -z and +z to +x), doubled in size.
  Transform root = Transform::from_xyz(10, 0, 0);
  root.with_rotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0))).with_scale(glm::vec3(2));
  Transform hand = Transform::from_xyz(0, 0, 1);
  hand.with_scale(glm::vec3(0.5f));
  cmd.spawn(Root{}, root).with_children([&](ChildSpawner& s) {
    s.spawn(Arm{}, Transform::from_xyz(1, 0, 0)).with_children([&](ChildSpawner& g) { g.spawn(Hand{}, hand); });
  });
}

template <class M>
const GlobalTransform& global(World& w) {
  auto g = w.query<const GlobalTransform, With<M>>().single();
  EXPECT_TRUE(g.has_value());
  return std::get<0>(*g);
}

TEST(Transforms, ThreeLevelHierarchyIsRightAfterOneFrame) {
  App app;
  app.add_startup(system<build_arm>());
  app.update(0.016f);
  World& w = app.world();
  // Worked by hand: the arm's origin is 10x + R(2 * (1, 0, 0)) = (10, 0, -2);
  // the hand's origin is 10x + R(2 * (1, 0, 1)) = (12, 0, -2);
  // a point one unit along the hand's x: hand space (1,0,0) -> arm (0.5, 0, 1) -> root (1.5, 0, 1)
  // -> world 10x + R(3, 0, 2) = (12, 0, -3).
  expect_near(global<Root>(w).translation(), {10, 0, 0});
  expect_near(global<Arm>(w).translation(), {10, 0, -2});
  expect_near(global<Hand>(w).translation(), {12, 0, -2});
  expect_near(global<Hand>(w).transform_point({1, 0, 0}), {12, 0, -3});
}

TEST(Transforms, MovingTheRootMovesTheChildrenNextFrame) {
  App app;
  app.add_startup(system<build_arm>());
  app.update(0.f);
  app.add_systems(Stage::Update, "move", system("lift", [](Query<Transform, With<Root>> q) {
                    q.each([](Transform& t) { t.translation.y += 5; });
                  }));
  app.update(0.f);
  expect_near(global<Hand>(app.world()).translation(), {12, 5, -2});
}

TEST(Visibility, InheritedDownTheHierarchy) {
  struct Case {
    Visibility root, child, grandchild;
    bool child_shown, grandchild_shown;
  };
  const Case cases[] = {
      {Visibility::Inherited, Visibility::Inherited, Visibility::Inherited, true, true},
      {Visibility::Hidden, Visibility::Inherited, Visibility::Inherited, false, false},
      {Visibility::Hidden, Visibility::Visible, Visibility::Inherited, true, true},
      {Visibility::Visible, Visibility::Hidden, Visibility::Inherited, false, false},
      {Visibility::Inherited, Visibility::Inherited, Visibility::Hidden, true, false},
  };
  for (const Case& c : cases) {
    App app;
    World& w = app.world();
    const Entity r = w.spawn(c.root);
    const Entity ch = w.spawn(c.child);
    const Entity g = w.spawn(c.grandchild);
    w.set_parent(ch, r);
    w.set_parent(g, ch);
    app.update(0.f);
    EXPECT_EQ(w.get<InheritedVisibility>(r)->visible, c.root != Visibility::Hidden);
    EXPECT_EQ(w.get<InheritedVisibility>(ch)->visible, c.child_shown);
    EXPECT_EQ(w.get<InheritedVisibility>(g)->visible, c.grandchild_shown);
  }
}

TEST(Visibility, EntityWithoutVisibilityPassesItsParentsOn) {
  App app;
  World& w = app.world();
  const Entity r = w.spawn(Visibility::Hidden);
  const Entity mid = w.spawn();  // a grouping node with no visibility of its own
  const Entity leaf = w.spawn(Visibility::Inherited);
  w.set_parent(mid, r);
  w.set_parent(leaf, mid);
  app.update(0.f);
  EXPECT_FALSE(w.get<InheritedVisibility>(leaf)->visible);
  w.insert(r, Visibility::Inherited);
  app.update(0.f);
  EXPECT_TRUE(w.get<InheritedVisibility>(leaf)->visible);
}

}  // namespace
}  // namespace korvan::ecs
