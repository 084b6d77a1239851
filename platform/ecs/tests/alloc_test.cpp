// Walking a query must not allocate. Counted with a replaced global operator new, which the sanitizer
// build keeps for itself, so there the test is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ecs/query.h"

#if defined(__SANITIZE_ADDRESS__)
#define KORVAN_COUNT_ALLOCATIONS 0
#else
#define KORVAN_COUNT_ALLOCATIONS 1
namespace {
std::atomic<long> g_allocations{0};
}
// All out of line: where the test pairs operator new and delete, an inlined one would show GCC
// malloc() meeting operator delete, or operator new meeting free(), which it reports as a
// mismatched deallocation.
[[gnu::noinline]] void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace korvan::ecs {
namespace {

struct Pos {
  float x = 0;
};
struct Vel {
  float v = 1;
};
struct Hidden {};

TEST(Allocation, QueryIterationDoesNotAllocate) {
#if !KORVAN_COUNT_ALLOCATIONS
  GTEST_SKIP() << "allocation counting is off under the sanitizer";
#else
  World w;
  for (int i = 0; i < 1000; ++i) {
    const Entity e = w.spawn(Pos{}, Vel{});
    if (i % 3 == 0) w.insert(e, Hidden{});
  }
  auto q = w.query<Entity, Pos, const Vel, Without<Hidden>, Opt<const Hidden> >();  // pools exist now
  const long start = g_allocations.load();
  ::operator delete(::operator new(4));  // the counter works
  ASSERT_EQ(g_allocations.load() - start, 1);
  const long before = g_allocations.load();
  float sum = 0;
  q.each([&](Entity, Pos& p, const Vel& v, const Hidden*) {
    p.x += v.v;
    sum += p.x;
  });
  for (auto [e, p, v, h] : q) sum += p.x;
  sum += static_cast<float>(q.count());
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_GT(sum, 0);
#endif
}

}  // namespace
}  // namespace korvan::ecs
