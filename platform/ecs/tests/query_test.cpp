// Queries: required, optional and excluded components, access in the types, lookups and change filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "ecs/query.h"

namespace korvan::ecs {
namespace {

// Runs queries over four fixed entities and checks which of them match, what each term hands to
// the caller and which writes count as recent. The static_asserts pin the item types at compile
// time. The fixture spawns the same small world for each test, with Vel and the two empty tags
// spread so that the filters pick different subsets. Writes go through query references or World
// calls and are read back from the world.
struct Pos {
  float x = 0;
};
struct Vel {
  float v = 0;
};
struct Tag {};
struct Frozen {};

// Read-only terms come out as const references, mutable ones as references, optional ones as pointers.
static_assert(std::is_same_v<Query<Entity, const Pos, Vel, Opt<const Tag>, Opt<Frozen>, Without<int>>::Item,
                             std::tuple<Entity, const Pos&, Vel&, const Tag*, Frozen*>>);
// A filter adds nothing to the item, even when it stands first, so tuple positions count the data
// terms only.
static_assert(std::is_same_v<Query<With<Tag>, const Pos>::Item, std::tuple<const Pos&>>);

class QueryTest : public ::testing::Test {
 protected:
  // Where Vel is present it is ten times Pos, which lets a test see that both values came from the
  // same entity. Only c lacks Vel.
  QueryTest() {
    a = world.spawn(Pos{1}, Vel{10});
    b = world.spawn(Pos{2}, Vel{20}, Tag{});
    c = world.spawn(Pos{3});
    d = world.spawn(Pos{4}, Vel{40}, Frozen{});
  }
  World world;
  Entity a, b, c, d;
};

TEST_F(QueryTest, RequiredOptionalAndExcluded) {
  struct Case {
    const char* what;
    std::vector<Entity> expected;
    std::vector<Entity> got;
  };
  std::vector<Case> cases;
  // The trailing pack swallows whatever other terms a query has, so one lambda serves each case as
  // long as Entity is the first term.
  auto collect = [](auto q) {
    std::vector<Entity> out;
    q.each([&](Entity e, auto&&...) { out.push_back(e); });
    return out;
  };
  cases.push_back({"Pos", {a, b, c, d}, collect(world.query<Entity, const Pos>())});
  cases.push_back({"Pos+Vel", {a, b, d}, collect(world.query<Entity, const Pos, const Vel>())});
  cases.push_back({"Vel without Frozen", {a, b}, collect(world.query<Entity, const Vel, Without<Frozen>>())});
  cases.push_back({"Pos with Tag", {b}, collect(world.query<Entity, const Pos, With<Tag>>())});
  cases.push_back({"Frozen only", {d}, collect(world.query<Entity, With<Frozen>>())});
  for (auto& cs : cases) {
    // The order of matches is not under test, so both lists are sorted before they are compared.
    std::sort(cs.got.begin(), cs.got.end());
    std::sort(cs.expected.begin(), cs.expected.end());
    EXPECT_EQ(cs.got, cs.expected) << cs.what;
  }
}

TEST_F(QueryTest, OptionalTermIsNullWhenMissing) {
  int with_vel = 0, without_vel = 0;
  world.query<const Pos, Opt<const Vel>>().each([&](const Pos& p, const Vel* v) {
    if (v) {
      EXPECT_EQ(v->v, p.x * 10);
      ++with_vel;
    } else {
      ++without_vel;
    }
  });
  EXPECT_EQ(with_vel, 3);
  EXPECT_EQ(without_vel, 1);
}

TEST_F(QueryTest, MutableTermsWriteThrough) {
  world.query<const Vel, Pos>().each([](const Vel& v, Pos& p) { p.x += v.v; });
  EXPECT_EQ(world.get<Pos>(a)->x, 11);
  EXPECT_EQ(world.get<Pos>(c)->x, 3);  // no Vel, not visited
  // `auto` copies the tuple, but its members are references, so the assignment still reaches the
  // stored Pos. For d the first pass gave 4 + 40 = 44, and this one overwrites it with -40.
  for (auto [p, v] : world.query<Pos, const Vel>()) p.x = -v.v;
  EXPECT_EQ(world.get<Pos>(d)->x, -40);
}

TEST_F(QueryTest, GetSingleAndCount) {
  auto q = world.query<const Pos, const Vel>();
  EXPECT_EQ(q.count(), 3u);
  ASSERT_TRUE(q.get(b).has_value());
  EXPECT_EQ(std::get<0>(*q.get(b)).x, 2);
  EXPECT_FALSE(q.get(c).has_value());    // lacks Vel
  EXPECT_FALSE(q.single().has_value());  // three matches
  auto tagged = world.query<Entity, With<Tag>>().single();
  ASSERT_TRUE(tagged.has_value());
  EXPECT_EQ(std::get<0>(*tagged), b);
  world.despawn(b);
  // q was made before the despawn and must still answer from the present state of the world.
  EXPECT_FALSE(q.get(b).has_value());  // stale id
  EXPECT_FALSE((world.query<Entity, With<Tag>>().single().has_value()));
}

TEST_F(QueryTest, ChangedSeesOnlyNewerWrites) {
  const Tick seen = world.advance_tick();
  EXPECT_EQ((world.query<Entity, Changed<Pos>>(0).count()), 4u);  // everything is new to a first run
  EXPECT_EQ((world.query<Entity, Changed<Pos>>(seen).count()), 0u);
  // The tick moves on before the writes so that they are newer than `seen`. Replacing a component
  // and marking it both count as changes, while the untouched b and d stay out.
  world.advance_tick();
  world.insert(a, Pos{100});
  world.mark_changed<Pos>(c);
  std::vector<Entity> changed;
  world.query<Entity, Changed<Pos>>(seen).each([&](Entity e) { changed.push_back(e); });
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed, (std::vector<Entity>{a, c}));
}

}  // namespace
}  // namespace korvan::ecs
