// Bursts and rings: the generator's sequence, what one burst spawns, and how the effects move, bounce,
// shrink and end under update_particles.
#include "actors/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/new_game.h"
#include "render/ecs_components.h"

namespace korvan::app {
namespace {

enum class TestSet { Visuals };

// A world with a game far from whose edge the ground is 0, and update_particles as its only system.
struct EffectsWorld {
  ecs::App app;
  // Spawning through Commands is deferred: entities appear in the world only when flush applies
  // this queue, so a query before that misses them.
  ecs::CommandQueue queue;
  Meshes3d meshes;

  EffectsWorld() {
    // update_particles looks up the ground under each particle to find its floor, which needs the
    // game's state.
    app.insert_resource(Game{new_game(20261221)});
    app.configure_sets(ecs::Stage::Update, {TestSet::Visuals});
    app.add_systems(ecs::Stage::Update, TestSet::Visuals, ecs::system<update_particles>());
  }
  ecs::World& world() { return app.world(); }
  ecs::Commands commands() { return ecs::Commands(world(), queue); }
  void flush() { queue.apply(world()); }
  std::vector<ecs::Entity> particles() {
    std::vector<ecs::Entity> out;
    ecs::Query<ecs::Entity, Particle>(world(), 0).each([&](ecs::Entity e, Particle&) { out.push_back(e); });
    return out;
  }
  // Works once per world, with a spec that spawns a single particle, since it expects no other to
  // exist. The seed is taken by value, so the caller's copy does not advance.
  ecs::Entity only(const BurstSpec& spec, glm::vec3 at, std::uint32_t seed = 7) {
    auto c = commands();
    spawn_burst(c, meshes, nullptr, at, spec, seed);
    flush();
    auto all = particles();
    EXPECT_EQ(all.size(), 1u);
    return all.at(0);
  }
  Particle& particle(ecs::Entity e) { return *world().get<Particle>(e); }
  ecs::Transform& transform(ecs::Entity e) { return *world().get<ecs::Transform>(e); }
};

// In order: one particle, horizontal speed 1 to 3, upward speed 2 to 4, no gravity, life 0.5 to
// 1.5, size 0.1 to 0.2, and neither drag nor growth. With the forces at zero, a test turns on just
// the one it studies.
BurstSpec one(ParticleShape shape) {
  return {1, 1.0f, 3.0f, 2.0f, 4.0f, 0.0f, 0.5f, 1.5f, 0.1f, 0.2f, 0.0f, 0.0f, shape};
}

TEST(Particles, GeneratorSequenceAndDrawsPerParticle) {
  std::uint32_t seed = 0;
  // The value is the top 24 bits of the new state divided by 2^24 - 1: 1013904223 >> 8 is 3960563,
  // giving about 0.236. Both ends of 0 to 1 can therefore occur.
  EXPECT_FLOAT_EQ(next_random(seed), 3960563.0f / 16777215.0f);
  EXPECT_EQ(seed, 1013904223u);

  EffectsWorld fx;
  auto c = fx.commands();
  struct Row {
    ParticleShape shape;
    std::uint64_t count;
    std::uint32_t from, after_one;
  };
  for (const Row& r : {Row{ParticleShape::Cube, 1, 0, 3421909937u}, Row{ParticleShape::Sphere, 1, 0, 3167820124u}}) {
    std::uint32_t s = r.from;
    spawn_burst(c, fx.meshes, nullptr, {0, 0, 0}, one(r.shape), s);
    // spawn_burst leaves the advanced state in the caller's seed, which is how several bursts
    // share one sequence.
    EXPECT_EQ(s, r.after_one);
  }
  // n particles take 11 draws each, 12 for blobs; a second burst continues the sequence.
  for (auto [shape, draws] :
       {std::pair{ParticleShape::Cube, 11}, {ParticleShape::Shard, 11}, {ParticleShape::Sphere, 12}}) {
    BurstSpec spec = one(shape);
    spec.count = 5;
    std::uint32_t s = 99, want = 99;
    spawn_burst(c, fx.meshes, nullptr, {0, 0, 0}, spec, s);
    spawn_burst(c, fx.meshes, nullptr, {0, 0, 0}, spec, s);
    // Two bursts of five particles are ten particles, so 110 draws for cubes and shards and 120
    // for spheres. A changed number of draws would alter everything spawned later from the same
    // seed.
    for (int i = 0; i < 10 * draws; ++i) next_random(want);
    EXPECT_EQ(s, want);
  }
  // An empty burst draws nothing and spawns nothing.
  BurstSpec none = one(ParticleShape::Cube);
  none.count = 0;
  std::uint32_t s = 5;
  // The earlier bursts are still queued. They have to be applied before the count is taken, or
  // they would look like particles of the empty burst.
  fx.flush();
  const std::size_t before = fx.particles().size();
  spawn_burst(c, fx.meshes, nullptr, {0, 0, 0}, none, s);
  fx.flush();
  EXPECT_EQ(s, 5u);
  EXPECT_EQ(fx.particles().size(), before);
}

TEST(Particles, ABurstSpawnsFromItsDraws) {
  EffectsWorld fx;
  const ecs::Entity e = fx.only(one(ParticleShape::Cube), {100, 3, 100}, 0);
  const Particle& p = fx.particle(e);
  // From seed 0: θ = 1.4832588, h = 1.5571339, v = 3.6390676, life = 1.1678669, size = 0.13840774.
  EXPECT_NEAR(p.velocity.x, 0.13613357f, 1e-6);
  EXPECT_NEAR(p.velocity.z, 1.5511718f, 1e-6);
  EXPECT_NEAR(p.velocity.y, 3.6390676f, 1e-6);
  EXPECT_NEAR(p.life, 1.1678669f, 1e-6);
  // Both start equal because the update works out the particle's age from the part of max_life
  // that is left.
  EXPECT_EQ(p.life, p.max_life);
  EXPECT_NEAR(p.size, 0.13840774f, 1e-7);
  for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(p.spin[i]), i == 1 ? 3.0f : 4.0f);
  const ecs::Transform& t = fx.transform(e);
  // Particles start 0.08 above the point given to the burst.
  EXPECT_EQ(t.translation, glm::vec3(100, 3.08f, 100));
  EXPECT_EQ(t.scale, glm::vec3(p.size));
  EXPECT_NEAR(glm::length(t.rotation), 1.0f, 1e-6);
  EXPECT_TRUE(fx.world().has<render::Mesh3d>(e));
  EXPECT_TRUE(fx.world().has<render::MeshMaterial3d>(e));
  EXPECT_EQ(*fx.world().get<ecs::Visibility>(e), ecs::Visibility::Inherited);

  // Shards and blobs start with their own proportions.
  EffectsWorld shard;
  const ecs::Entity s = shard.only(one(ParticleShape::Shard), {100, 3, 100}, 0);
  const float sz = shard.particle(s).size;
  EXPECT_EQ(shard.transform(s).scale, glm::vec3(0.55f * sz, 1.25f * sz, 0.55f * sz));
  EffectsWorld blob;
  const ecs::Entity b = blob.only(one(ParticleShape::Sphere), {100, 3, 100}, 0);
  const glm::vec3 bs = blob.transform(b).scale;
  EXPECT_EQ(bs.x, bs.z);
  // The height of a blob varies from particle to particle, between three quarters of its width and
  // a full sphere, so only the range is checked.
  EXPECT_GE(bs.y / bs.x, 0.75f - 1e-6f);
  EXPECT_LE(bs.y / bs.x, 1.0f + 1e-6f);
}

TEST(Particles, LongFramesAdvanceByAtMostOneTwentieth) {
  EffectsWorld fx;
  const ecs::Entity e = fx.only(one(ParticleShape::Cube), {100, 10, 100});
  Particle& p = fx.particle(e);
  p.velocity = {1, 0, 0};
  p.spin = {0, 0, 0};
  fx.app.update(0.2f);
  // The frame of 0.2 s is cut to 0.05 s for movement and ageing alike, so a stall cannot throw
  // particles far or end them early.
  EXPECT_FLOAT_EQ(fx.transform(e).translation.x, 100.05f);
  EXPECT_FLOAT_EQ(p.life, p.max_life - 0.05f);
}

TEST(Particles, BouncesOffTheFloorAndEnds) {
  EffectsWorld fx;
  // Outside the voxel grid the ground is 0, so the floor is 0.05.
  const ecs::Entity e = fx.only(one(ParticleShape::Cube), {100, -2, 100});
  Particle& p = fx.particle(e);
  p.velocity = {1, -3, 2};
  p.drag = 0;
  fx.app.update(0.01f);
  EXPECT_FLOAT_EQ(fx.transform(e).translation.y, 0.05f);
  // Starting below the floor, the particle is put back onto it in one step. The fall of 3 turns
  // into a rise of 0.32 · 3 = 0.96, and the horizontal speed drops to 0.72 of itself.
  EXPECT_FLOAT_EQ(p.velocity.y, 0.32f * 3.0f);
  EXPECT_FLOAT_EQ(p.velocity.x, 0.72f);
  EXPECT_FLOAT_EQ(p.velocity.z, 1.44f);

  // Less life than one frame is left, so this update removes the entity. The references taken
  // above must not be used afterwards.
  p.life = 0.005f;
  fx.app.update(0.01f);
  EXPECT_TRUE(fx.particles().empty());
}

TEST(Particles, DriftAndShrink) {
  // Negative gravity with drag settles at the speed −g/d, whatever the frame time.
  for (float dt : {0.01f, 0.05f}) {
    EffectsWorld fx;
    const ecs::Entity e = fx.only(one(ParticleShape::Cube), {100, 1, 100});
    Particle& p = fx.particle(e);
    p.velocity = {0, 0, 0};
    p.gravity = -1.5f;
    p.drag = 2.0f;
    // The run lasts up to 200 s, so the life is set far beyond it to keep the particle alive.
    p.life = p.max_life = 1000;
    for (int i = 0; i < 4000; ++i) fx.app.update(dt);
    EXPECT_NEAR(p.velocity.y, 0.75f, 1e-3) << dt;
  }
  // Without drag the horizontal speed holds until the floor.
  EffectsWorld fx;
  const ecs::Entity e = fx.only(one(ParticleShape::Cube), {100, 50, 100});
  Particle& p = fx.particle(e);
  p.velocity = {2, 0, -1};
  p.drag = 0;
  p.gravity = 0;
  p.life = p.max_life = 10;
  // With a size of 1 the scale reads directly as the shrink and growth factor.
  p.size = 1;
  p.grow = 0.5f;
  // One second of a ten-second life passes, leaving 0.9 of it, so the expected scale is 0.928 ·
  // 1.05 = 0.9744.
  for (int i = 0; i < 20; ++i) fx.app.update(0.05f);
  EXPECT_EQ(p.velocity, glm::vec3(2, 0, -1));
  // At half its life: σ = (0.28 + 0.72 · 0.9) · (1 + 0.5 · 0.1).
  EXPECT_NEAR(fx.transform(e).scale.x, (0.28f + 0.72f * 0.9f) * 1.05f, 1e-5);
  p.life = 1e-4f;
  p.max_life = 1;
  fx.app.update(0.00005f);
  // Just before its end a particle still has 0.28 of its size, times the full growth of 1.5, so
  // about 0.42: it disappears at that scale and does not fade to nothing.
  EXPECT_NEAR(fx.transform(e).scale.x, 0.28f * 1.5f, 1e-3);
}

TEST(Particles, ARingWidensThinsAndEnds) {
  EffectsWorld fx;
  auto c = fx.commands();
  spawn_shock_ring(c, fx.meshes, nullptr, {3, 1, 4}, 0.25f, 1.9f, 0.5f);
  fx.flush();
  std::vector<ecs::Entity> rings;
  ecs::Query<ecs::Entity, ShockRing>(fx.world(), 0).each([&](ecs::Entity e, ShockRing&) { rings.push_back(e); });
  ASSERT_EQ(rings.size(), 1u);
  const ecs::Entity e = rings[0];
  // The ring is drawn 0.07 above its origin, while the stored origin stays at the given point for
  // later frames to measure from.
  EXPECT_EQ(fx.transform(e).translation, glm::vec3(3, 1.07f, 4));
  EXPECT_EQ(fx.transform(e).scale, glm::vec3(0.25f, 0.12f, 0.25f));
  EXPECT_EQ(fx.world().get<ShockRing>(e)->origin, glm::vec3(3, 1, 4));

  fx.app.update(0.05f);
  const float first = fx.transform(e).scale.y;
  // A tenth of the life has passed, so the thickness is 0.015 + 0.16 · 0.9^1.4, about 0.153.
  EXPECT_NEAR(first, 0.015f + 0.16f * std::pow(0.9f, 1.4f), 1e-6);  // from 0.175 at age 0
  for (int i = 0; i < 4; ++i) fx.app.update(0.05f);
  // Five frames make 0.25 s, half the life. The radius eases out and has covered 1 - 0.5² = 0.75
  // of its way: 0.25 + 0.75 · 1.65 = 1.4875.
  EXPECT_NEAR(fx.transform(e).scale.x, 1.4875f, 1e-5);
  EXPECT_NEAR(fx.transform(e).translation.y, 1.085f, 1e-5);
  EXPECT_LT(fx.transform(e).scale.y, first);
  // Four more frames bring the age to 0.45 s, just short of the end, so the ring must still be
  // there.
  for (int i = 0; i < 4; ++i) fx.app.update(0.05f);
  EXPECT_TRUE(fx.world().alive(e));
  fx.app.update(0.06f);  // age reaches 0.5
  EXPECT_FALSE(fx.world().alive(e));
}

}  // namespace
}  // namespace korvan::app
