// Entities, components and resources through the world directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ecs/world.h"

namespace korvan::ecs {
namespace {

// Calls World directly, without an App or systems, to check ids, component storage and resources.
// An id pairs an index with a generation: despawning frees the index for reuse, and the old pair
// is then refused while the new owner stays untouched. Removing a component may move another one
// within its pool, so two tests check that the surviving ids still lead to their own values.
// Resources are held one per type.
struct Health {
  int hp = 0;
};
struct Label {
  std::string text;
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() {
    world.set_warning_sink([this](std::string_view m) { warnings.emplace_back(m); });
  }
  World world;
  std::vector<std::string> warnings;
};

TEST_F(WorldTest, StaleEntityIdIsRefusedNotReused) {
  const Entity old = world.spawn(Health{10});
  ASSERT_TRUE(world.despawn(old));
  // The freed slot is handed out again, but under a new generation.
  const Entity fresh = world.spawn(Health{20});
  EXPECT_EQ(fresh.index, old.index);
  EXPECT_NE(fresh.generation, old.generation);

  EXPECT_FALSE(world.alive(old));
  EXPECT_EQ(world.get<Health>(old), nullptr);
  EXPECT_FALSE(world.insert(old, Health{99}));
  EXPECT_FALSE(world.remove<Health>(old));
  EXPECT_FALSE(world.despawn(old));
  // Of the five calls made with the stale id, just one leaves a warning. The others report the
  // failure through their result alone.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("does not exist"), std::string::npos);

  // The new entity was not touched through the old id.
  ASSERT_NE(world.get<Health>(fresh), nullptr);
  EXPECT_EQ(world.get<Health>(fresh)->hp, 20);
  EXPECT_EQ(world.entity_count(), 1u);
}

TEST_F(WorldTest, NullAndUnknownIdsAreRefused) {
  EXPECT_FALSE(world.alive(Entity::null()));
  EXPECT_FALSE(world.insert(Entity::null(), Health{}));
  // Nothing has been spawned, so this index lies beyond any slot in use and has to be refused
  // rather than looked up.
  EXPECT_FALSE(world.alive(Entity{12345, 0}));
  EXPECT_EQ(world.get<Health>(Entity{12345, 0}), nullptr);
}

TEST_F(WorldTest, SpawnWithBundleInsertReplaceAndRemove) {
  const Entity e = world.spawn(Health{5}, Label{"rover"});
  EXPECT_EQ(world.get<Health>(e)->hp, 5);
  EXPECT_EQ(world.get<Label>(e)->text, "rover");

  EXPECT_TRUE(world.insert(e, Health{7}));  // replaces
  EXPECT_EQ(world.get<Health>(e)->hp, 7);
  // Inserting a type the entity already has overwrites the value in place; a second pool entry
  // would make the size 2.
  EXPECT_EQ(world.pool<Health>().size(), 1u);

  EXPECT_TRUE(world.remove<Label>(e));
  EXPECT_FALSE(world.has<Label>(e));
  // Removing an absent component returns false even though the entity is alive.
  EXPECT_FALSE(world.remove<Label>(e));
  EXPECT_TRUE(world.has<Health>(e));
}

TEST_F(WorldTest, MoveOnlyComponentsAreStored) {
  struct Owned {
    std::unique_ptr<int> value;
  };
  std::vector<Entity> es;
  for (int i = 0; i < 5; ++i) es.push_back(world.spawn(Owned{std::make_unique<int>(i)}));
  world.despawn(es[1]);  // moves the last one into the hole
  // es[4] held the last entry, the one that was moved, so its id must now lead to the new
  // position.
  EXPECT_EQ(*world.get<Owned>(es[4])->value, 4);
  EXPECT_EQ(*world.get<Owned>(es[0])->value, 0);
  EXPECT_EQ(world.pool<Owned>().size(), 4u);
}

TEST_F(WorldTest, RemovalKeepsOtherEntitiesIntact) {
  std::vector<Entity> es;
  for (int i = 0; i < 100; ++i) es.push_back(world.spawn(Health{i}));
  for (int i = 0; i < 100; i += 3) world.despawn(es[i]);
  for (int i = 0; i < 100; ++i) {
    if (i % 3 == 0) {
      EXPECT_FALSE(world.alive(es[i]));
    } else {
      ASSERT_NE(world.get<Health>(es[i]), nullptr);
      EXPECT_EQ(world.get<Health>(es[i])->hp, i);
    }
  }
  // The multiples of 3 from 0 to 99 number 34, which leaves 100 - 34 = 66 entities.
  EXPECT_EQ(world.entity_count(), 66u);
}

TEST_F(WorldTest, ResourcesAreOnePerType) {
  EXPECT_EQ(world.resource<Health>(), nullptr);
  world.insert_resource(Health{3});
  world.insert_resource(Label{"a"});
  EXPECT_EQ(world.resource<Health>()->hp, 3);
  world.insert_resource(Health{4});  // replaces
  EXPECT_EQ(world.resource<Health>()->hp, 4);
  EXPECT_TRUE(world.remove_resource<Health>());
  EXPECT_FALSE(world.has_resource<Health>());
  // Replacing and removing Health must not disturb a resource of another type.
  EXPECT_EQ(world.resource<Label>()->text, "a");
}

}  // namespace
}  // namespace korvan::ecs
