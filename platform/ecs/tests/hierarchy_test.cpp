// Parent and child links: kept consistent on both sides, despawned as whole subtrees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/app.h"

namespace korvan::ecs {
namespace {

// Exercises the links between parents and children in a World. Most tests use the fixture, change
// links with set_parent, remove_parent or despawn, and then read both sides back through parent_of
// and children_of. Warnings are gathered in a vector so that refused calls can be counted. The
// last test goes the other way round: it builds a nested tree with deferred commands in an App and
// takes it down from a system.
struct Part {
  int id = 0;
};

class HierarchyTest : public ::testing::Test {
 protected:
  HierarchyTest() {
    world.set_warning_sink([this](std::string_view m) { warnings.emplace_back(m); });
  }
  // Copies the children into a vector, so the result can be compared by value and does not depend
  // on later changes to the world.
  std::vector<Entity> kids(Entity e) {
    auto s = world.children_of(e);
    return {s.begin(), s.end()};
  }
  World world;
  std::vector<std::string> warnings;
};

TEST_F(HierarchyTest, DespawningAParentRemovesItsChildren) {
  const Entity root = world.spawn(Part{0});
  const Entity arm = world.spawn(Part{1});
  const Entity hand = world.spawn(Part{2});
  const Entity other = world.spawn(Part{3});
  ASSERT_TRUE(world.set_parent(arm, root));
  ASSERT_TRUE(world.set_parent(hand, arm));

  EXPECT_TRUE(world.despawn(root));
  EXPECT_FALSE(world.alive(root));
  EXPECT_FALSE(world.alive(arm));
  EXPECT_FALSE(world.alive(hand));
  EXPECT_TRUE(world.alive(other));
  // The counts look for leftovers in storage: the one remaining Part belongs to `other`, and the
  // link components of the removed entities must be gone too.
  EXPECT_EQ(world.query<const Part>().count(), 1u);
  EXPECT_EQ(world.query<const Parent>().count(), 0u);
  EXPECT_EQ(world.query<const Children>().count(), 0u);
}

TEST_F(HierarchyTest, DespawningAChildLeavesTheParentsListCorrect) {
  const Entity root = world.spawn();
  const Entity a = world.spawn(), b = world.spawn(), c = world.spawn();
  for (Entity e : {a, b, c}) world.set_parent(e, root);
  EXPECT_EQ(kids(root), (std::vector<Entity>{a, b, c}));
  world.despawn(b);
  // The comparison is ordered, so removing b has to close the gap without swapping the others: {a,
  // b, c} becomes {a, c}.
  EXPECT_EQ(kids(root), (std::vector<Entity>{a, c}));
  EXPECT_EQ(world.parent_of(a), root);
}

TEST_F(HierarchyTest, ReparentingMovesTheChild) {
  const Entity p1 = world.spawn(), p2 = world.spawn(), child = world.spawn();
  world.set_parent(child, p1);
  world.set_parent(child, p2);
  EXPECT_TRUE(kids(p1).empty());
  // Losing its last child takes the Children component off p1 instead of leaving an empty list
  // there.
  EXPECT_FALSE(world.has<Children>(p1));
  EXPECT_EQ(kids(p2), (std::vector<Entity>{child}));
  EXPECT_TRUE(world.remove_parent(child));
  EXPECT_TRUE(world.parent_of(child).is_null());
  EXPECT_TRUE(kids(p2).empty());
}

TEST_F(HierarchyTest, CyclesSelfParentsAndStaleIdsAreRefused) {
  const Entity a = world.spawn(), b = world.spawn(), c = world.spawn();
  world.set_parent(b, a);
  world.set_parent(c, b);
  EXPECT_FALSE(world.set_parent(a, c));  // a would descend from itself
  EXPECT_FALSE(world.set_parent(a, a));
  const Entity gone = world.spawn();
  world.despawn(gone);
  EXPECT_FALSE(world.set_parent(a, gone));
  EXPECT_FALSE(world.set_parent(gone, a));
  // One warning for each refused call: a descendant as parent, the entity itself, a dead parent
  // and a dead child. The checks after it show that the refusals left the existing links alone.
  EXPECT_EQ(warnings.size(), 4u);
  EXPECT_TRUE(world.parent_of(a).is_null());
  EXPECT_EQ(world.parent_of(c), b);
}

TEST(HierarchyCommands, WithChildrenAndDespawnThroughCommands) {
  App app;
  struct Root {};
  app.add_startup(system("build", [](Commands cmd) {
    cmd.spawn(Root{}, Part{0}).with_children([](ChildSpawner& s) {
      s.spawn(Part{1});
      s.spawn(Part{2}).with_children([](ChildSpawner& g) { g.spawn(Part{3}); });
    });
  }));
  app.update(0.f);
  World& w = app.world();
  EXPECT_EQ(w.query<const Part>().count(), 4u);
  auto root = w.query<Entity, With<Root>>().single();
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(w.children_of(std::get<0>(*root)).size(), 2u);

  app.add_systems(Stage::Update, "main", system("clear", [](Query<Entity, With<Root>> q, Commands cmd) {
                    q.each([&](Entity e) { cmd.entity(e).despawn(); });
                  }));
  app.update(0.f);
  // The system despawns only the root, so a count of zero means that both children and the
  // grandchild went with it.
  EXPECT_EQ(w.query<const Part>().count(), 0u);
  EXPECT_EQ(w.entity_count(), 0u);
}

}  // namespace
}  // namespace korvan::ecs
