// Deferred commands: order, size, commands queued while applying, and stale targets.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ecs/commands.h"

namespace korvan::ecs {
namespace {

struct Hp {
  int v = 0;
};
struct Tag {};

TEST(CommandQueue, RunsInOrderWhateverTheSize) {
  World w;
  CommandQueue q;
  std::vector<int> order;
  for (int i = 0; i < 2000; ++i) {
    // Picks i = 7, 507, 1007 and 1507, so large commands sit between small ones and both kinds
    // must keep their place in the order.
    if (i % 500 == 7) {
      std::array<char, 40000> big{};  // larger than a block
      big[0] = 1;
      // The array is captured by value, and big[0] is 1, so the pushed number equals i only if the
      // payload arrives intact.
      q.push([&order, i, big](World&) { order.push_back(i + big[0] - 1); });
    } else {
      q.push([&order, i](World&) { order.push_back(i); });
    }
  }
  EXPECT_EQ(q.size(), 2000u);
  q.apply(w);
  EXPECT_TRUE(q.empty());
  ASSERT_EQ(order.size(), 2000u);
  // Each position must hold its own index, which rules out lost, repeated and swapped commands.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(order[i], i);
  // The queue is reusable.
  q.push([&order](World&) { order.push_back(-1); });
  q.apply(w);
  EXPECT_EQ(order.back(), -1);
}

TEST(CommandQueue, CommandsQueuedWhileApplyingRunInTheSamePass) {
  World w;
  CommandQueue q;
  std::vector<std::string> log;
  // Pushes 3000 commands into the queue while one of its own commands is still running, so the
  // queue has to grow without disturbing the running closure.
  q.push([&](World&) {
    log.push_back("first");
    for (int i = 0; i < 3000; ++i)
      q.push([&, i](World&) {
        // Only the last nested command logs, which keeps the expected log to three entries.
        if (i == 2999) log.push_back("nested");
      });
  });
  q.push([&](World&) { log.push_back("second"); });
  q.apply(w);
  // Nested commands line up behind those already queued, so "second" comes before "nested" even
  // though the nested ones were pushed from "first".
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "nested"}));
  EXPECT_TRUE(q.empty());
}

TEST(CommandQueue, DroppedCommandsReleaseWhatTheyHold) {
  auto shared = std::make_shared<int>(5);
  {
    CommandQueue q;
    q.push([keep = shared](World&) {});
    // One count is the local pointer, the other the copy inside the queued closure. The queue is
    // then destroyed without apply, and the count must fall back to 1.
    EXPECT_EQ(shared.use_count(), 2);
  }
  EXPECT_EQ(shared.use_count(), 1);
}

TEST(Commands, SpawnInsertRemoveDespawn) {
  World w;
  CommandQueue q;
  Commands cmd(w, q);
  const Entity e = cmd.spawn(Hp{1}, Tag{}).id();
  EXPECT_TRUE(w.alive(e));     // the id is handed out at once
  EXPECT_FALSE(w.has<Hp>(e));  // but it is empty until applied
  q.apply(w);
  EXPECT_EQ(w.get<Hp>(e)->v, 1);

  // Chained calls are queued too: Hp is replaced rather than added twice, and Tag goes in the same
  // pass.
  cmd.entity(e).insert(Hp{2}).remove<Tag>();
  q.apply(w);
  EXPECT_EQ(w.get<Hp>(e)->v, 2);
  EXPECT_FALSE(w.has<Tag>(e));

  cmd.entity(e).despawn();
  cmd.entity(e).despawn();  // twice: the second finds nothing and is skipped
  q.apply(w);
  EXPECT_FALSE(w.alive(e));
}

TEST(Commands, InsertOnAnEntityDespawnedMeanwhileIsRefusedWithAWarning) {
  World w;
  std::vector<std::string> warnings;
  w.set_warning_sink([&](std::string_view m) { warnings.emplace_back(m); });
  CommandQueue q;
  Commands cmd(w, q);
  const Entity e = w.spawn(Hp{1});
  // Both commands are queued while e is alive; by the time the insert runs, the despawn before it
  // has made the id stale.
  cmd.entity(e).despawn();
  cmd.entity(e).insert(Hp{9});
  q.apply(w);
  EXPECT_FALSE(w.alive(e));
  // Neither the original Hp nor the refused one may remain in the pool.
  EXPECT_EQ(w.pool<Hp>().size(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Hp"), std::string::npos);
}

TEST(Commands, ResourcesAndArbitraryChanges) {
  World w;
  CommandQueue q;
  Commands cmd(w, q);
  cmd.insert_resource(Hp{3});
  // Relies on the insert queued just before it having run, since it dereferences the resource: 3 *
  // 2 = 6.
  cmd.add([](World& world) { world.resource<Hp>()->v *= 2; });
  EXPECT_FALSE(w.has_resource<Hp>());
  q.apply(w);
  EXPECT_EQ(w.resource<Hp>()->v, 6);
  cmd.remove_resource<Hp>();
  q.apply(w);
  EXPECT_FALSE(w.has_resource<Hp>());
}

}  // namespace
}  // namespace korvan::ecs
