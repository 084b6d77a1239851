// The building models as the animation leaves them each frame, with sync_buildings making the models:
// shared glows lit by any working machine of a kind, pop-in, bursts at their rates, status lights that
// move only in steps of more than 200 lumens, the trays and windows showing what the buildings hold,
// and the moving parts at given times.
#include "actors/building_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/building_sync.h"
#include "engine/new_game.h"
#include "support/building_states.h"
#include "support/run_system.h"
#include "support/visuals_app.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualsApp;
using R = ResourceId;
using B = BuildingType;

constexpr float kStep = 1.0f / 64;  // exact in binary: times add up without rounding

BuildingState building(const std::string& id, BuildingType kind, float x, float z, float yaw = 0) {
  return testing::building_state(id, kind, x, z, yaw);
}

BuildingState working_smelter(const std::string& id, float x, float z) {
  BuildingState b = building(id, B::smelter, x, z);
  b.active_recipe = RecipeId::iron;
  b.power_fraction = 1.0f;
  b.connected = true;
  return b;
}

BuildingState burning_generator(const std::string& id, float x, float z) {
  BuildingState b = building(id, B::generator, x, z);
  b.burn_kj = 20.0f;
  b.output_kw = 3.0f;
  return b;
}

struct AnimationTest : ::testing::Test {
  VisualsApp v{new_game(20261221)};
  void SetUp() override {
    v.app.insert_resource(LaunchFx{});
    v.app.add_systems(ecs::Stage::Update, "visuals", ecs::system<sync_buildings>(), ecs::system<animate_buildings>());
  }
  // Makes the models of these buildings: they are animated from the next frame on.
  void build(std::vector<BuildingState> buildings) {
    v.state().buildings = std::move(buildings);
    v.frame(kStep);
  }
  // One frame whose engine time ends at t.
  void frame_at(double t, float dt = kStep) {
    v.world().resource<ecs::Time>()->elapsed = t - dt;
    v.frame(dt);
  }
  BuildingState& state_of(const std::string& id) {
    for (BuildingState& b : v.state().buildings)
      if (b.id == id) return b;
    throw std::runtime_error("no building " + id);
  }
  BuildingVisual& visual(const std::string& id) {
    return *v.world().get<BuildingVisual>(v.named("Building:" + id).at(0));
  }
  // Every part carrying marker M of building `id`, in spawn order.
  template <class M>
  std::vector<ecs::Entity> marked(const std::string& id) {
    std::vector<ecs::Entity> out;
    ecs::Query<ecs::Entity, const M>(v.world(), 0).each([&](ecs::Entity e, const M& m) {
      if (m.building == id) out.push_back(e);
    });
    return out;
  }
  ecs::Entity part(const std::string& id, MachinePartKind kind) {
    for (ecs::Entity e : marked<MachinePart>(id))
      if (v.world().get<MachinePart>(e)->kind == kind) return e;
    ADD_FAILURE() << "no part " << static_cast<int>(kind) << " on " << id;
    return {};
  }
  render::PointLight& light(const std::string& id) {
    return *v.world().get<render::PointLight>(marked<BuildingLight>(id).at(0));
  }
  bool shown(ecs::Entity e) { return *v.world().get<ecs::Visibility>(e) != ecs::Visibility::Hidden; }
  const render::Material* material(ecs::Entity e) { return v.world().get<render::MeshMaterial3d>(e)->material.get(); }
  const ecs::Transform& transform(ecs::Entity e) { return *v.world().get<ecs::Transform>(e); }
  ecs::Transform& transform_of(ecs::Entity e) { return *v.world().get<ecs::Transform>(e); }
  glm::vec3 emissive(const render::MaterialHandle& m) {
    const render::float3 c = m->desc().emissive;
    return {c.x, c.y, c.z};
  }
  // How many parts of building `id`'s model show material m.
  std::size_t parts_in(const std::string& id, const render::MaterialHandle& m) {
    std::size_t n = 0;
    for (ecs::Entity e : v.subtree(v.named("Building:" + id).at(0)))
      if (const auto* pm = v.world().get<render::MeshMaterial3d>(e)) n += pm->material == m;
    return n;
  }
  std::size_t particles_in(const render::MaterialHandle& m) {
    std::size_t n = 0;
    ecs::Query<const Particle, const render::MeshMaterial3d>(v.world(), 0)
        .each([&](const Particle&, const render::MeshMaterial3d& pm) { n += pm.material == m; });
    return n;
  }
  void settle_ages() {
    ecs::Query<BuildingVisual>(v.world(), 0).each([](BuildingVisual& bv) { bv.age = 10.0f; });
  }
};

void expect_colour(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.r, want.r, 2e-5f * std::max(1.0f, want.r));
  EXPECT_NEAR(got.g, want.g, 2e-5f * std::max(1.0f, want.g));
  EXPECT_NEAR(got.b, want.b, 2e-5f * std::max(1.0f, want.b));
}

TEST_F(AnimationTest, OneWorkingSmelterLightsTheFurnaceGlowOfEverySmelter) {
  build({working_smelter("b1", -3.5f, 1.5f), building("b2", B::smelter, 4.5f, 1.0f)});
  // The working smelter's glow, worked out by hand at two times.
  frame_at(1.25);
  expect_colour(emissive(v.mats().furnace_glow), {7.4632790f, 2.3989111f, 0.5864005f});
  frame_at(2.5);
  expect_colour(emissive(v.mats().furnace_glow), {4.0310467f, 1.2956936f, 0.3167251f});
  // The idle smelter shows that one material as much as the working one.
  EXPECT_EQ(parts_in("b1", v.mats().furnace_glow), 6u);
  EXPECT_EQ(parts_in("b2", v.mats().furnace_glow), 6u);

  // Unpowered, the recipe alone lights nothing: both smelters fall back to the idle glow.
  state_of("b1").power_fraction = 0.02f;
  frame_at(1.25);
  expect_colour(emissive(v.mats().furnace_glow), {0.8556424f, 0.2750279f, 0.0672290f});
  frame_at(2.5);
  expect_colour(emissive(v.mats().furnace_glow), {0.5980589f, 0.1922332f, 0.0469903f});
}

TEST_F(AnimationTest, AllGeneratorsGlowTogether) {
  build({burning_generator("b1", 1.5f, 2.5f), building("b2", B::generator, -6.5f, 4.0f)});
  // Three coils and the chimney's tip on each: the idle generator's glow with the burning one's.
  EXPECT_EQ(parts_in("b1", v.mats().coil_glow), 4u);
  EXPECT_EQ(parts_in("b2", v.mats().coil_glow), 4u);
  frame_at(1.25);
  expect_colour(emissive(v.mats().coil_glow), {8.9391601f, 3.0943247f, 0.9626788f});
  // The core shares the coils' beat: a = 3.1 + 0.95·sin(6.2·t).
  const float a = 3.1f + 0.95f * std::sin(6.2f * 1.25f);
  expect_colour(emissive(v.mats().core_glow), {3 * 0.85f * a, 1.95f * 0.85f * a, 0.8f * 0.85f * a});
  // With no generator burning, all fall idle together.
  state_of("b1").burn_kj = 0.01f;
  state_of("b1").output_kw = 0.05f;
  frame_at(1.25);
  const float idle = 0.5f + 0.12f * std::sin(1.7f * 1.25f);
  expect_colour(emissive(v.mats().coil_glow), {2.6f * idle * 0.85f, 0.9f * idle * 0.85f, 0.28f * idle * 0.85f});
}

TEST_F(AnimationTest, ModelsPopInAndStandOnTheirRoot) {
  build({building("b1", B::storage, 2.5f, -1.5f, 0.6f)});
  const BuildingVisual& bv = visual("b1");
  const ecs::Transform& root = transform(v.named("Building:b1").at(0));
  struct Row {
    float age;  // after the frame
    float scale;
  };
  // 0.84 at first, about 1.047 at s ≈ 0.62, 1 from 0.45 s on.
  for (const Row row : {Row{0.0f, 0.84f}, Row{0.28125f, 1.0469953f}, Row{0.45f, 1.0f}, Row{3.0f, 1.0f}}) {
    SCOPED_TRACE(row.age);
    visual("b1").age = row.age - kStep;
    v.frame(kStep);
    EXPECT_FLOAT_EQ(bv.age, row.age);
    EXPECT_NEAR(root.scale.x, row.scale, 1e-6f);
    EXPECT_EQ(root.scale, glm::vec3(root.scale.x));
    EXPECT_EQ(root.translation, glm::vec3(2.5f, bv.base_y, -1.5f));
    EXPECT_FLOAT_EQ(root.rotation.y, std::sin(0.3f));
  }
}

TEST_F(AnimationTest, FrameStepIsClampedForEveryTimer) {
  build({building("b1", B::storage, 2.5f, -1.5f)});
  struct Row {
    float dt, step;
  };
  for (const Row row : {Row{0.0f, 0.0001f}, Row{0.2f, 0.05f}, Row{kStep, kStep}}) {
    SCOPED_TRACE(row.dt);
    BuildingVisual& bv = visual("b1");
    bv.age = 1.0f;
    bv.pulse = 1.0f;
    v.frame(row.dt);
    EXPECT_FLOAT_EQ(bv.age, 1.0f + row.step);
    EXPECT_FLOAT_EQ(bv.pulse, 1.0f - 2.6f * row.step);
  }
}

// Bursts of a working generator: five smoke bursts at once on the first active frame (the timer starts at
// 0.6 s), then one smoke every 0.11 s and two sparks every 0.16 s.
TEST_F(AnimationTest, WorkingGeneratorSmokesAndSparksAtItsRates) {
  build({burning_generator("b1", 1.5f, 2.5f)});
  visual("b1").age = 0.35f;  // the first frame past 0.35 s is the first active one
  v.frame(kStep);
  EXPECT_EQ(particles_in(v.mats().smoke), 5u);
  EXPECT_EQ(particles_in(v.mats().lamp_orange), 2u * 1);  // (0.3 + 1/64) / 0.16
  // Then 64 frames: one second.
  for (int i = 0; i < 64; ++i) v.frame(kStep);
  // Timers after 65 steps: 0.6 + 65/64 = 1.615625 s of smoke → 14 bursts; 0.3 + 65/64 = 1.315625 s → 8.
  EXPECT_EQ(particles_in(v.mats().smoke), 14u);
  EXPECT_EQ(particles_in(v.mats().lamp_orange), 16u);
  // Spawned where the chimney is: above (0.5, 2.95, −0.32) of the model, plus the burst's lift.
  const BuildingVisual& bv = visual("b1");
  ecs::Query<const Particle, const render::MeshMaterial3d, const ecs::Transform>(v.world(), 0)
      .each([&](const Particle&, const render::MeshMaterial3d& m, const ecs::Transform& t) {
        if (m.material != v.mats().smoke) return;
        EXPECT_NEAR(t.translation.x, 2.0f, 1e-5f);
        EXPECT_NEAR(t.translation.y, bv.base_y + 2.95f + 0.08f, 1e-5f);
        EXPECT_NEAR(t.translation.z, 2.18f, 1e-5f);
      });
}

TEST_F(AnimationTest, FirstActiveFrameCatchesUpByKind) {
  BuildingState miner = building("b3", B::auto_miner, -2.5f, -2.5f);
  miner.power_fraction = 1.0f;
  miner.progress = 0.4f;
  BuildingState pad = building("b4", B::cosmodrome, 8.5f, -2.5f);
  pad.launch_started = true;
  pad.power_fraction = 1.0f;
  BuildingState lab = building("b5", B::lab, -6.5f, 5.0f);
  lab.connected = true;
  lab.power_fraction = 1.0f;
  v.state().research.current = TechId::telemetry;
  build({working_smelter("b2", -3.5f, 1.5f), miner, pad, lab});
  settle_ages();
  v.frame(kStep);
  // smoke: 4 from the smelter ((0.6 + 1/64) / 0.14) and 2 exhausts of 2 from the pad ((0.6 + 1/64) / 0.22)
  EXPECT_EQ(particles_in(v.mats().smoke), 4u + 2u * 2u);
  EXPECT_EQ(particles_in(v.mats().dust), 2u * 2u);  // the miner: (0.6 + 1/64) / 0.28
  EXPECT_EQ(particles_in(v.mats().lamp_teal), 0u);  // the lab: 0.3 + 1/64 is under 0.32
  // smelter sparks every 0.078 s at full power: 4 bursts of 2 sparks and 1 glow; the pad's flame: 2
  EXPECT_EQ(particles_in(v.mats().spark_ingot), 4u);
  EXPECT_EQ(particles_in(v.mats().lamp_orange), 4u * 2u + 2u);
}

TEST_F(AnimationTest, NewAndOrphanedModelsEmitNothing) {
  build({burning_generator("b1", 1.5f, 2.5f), burning_generator("b2", -6.5f, 4.0f)});
  for (int i = 0; i < 22; ++i) v.frame(kStep);  // age 22/64 = 0.34375 s: not yet past 0.35
  EXPECT_EQ(particles_in(v.mats().smoke), 0u);

  // b2 leaves the state; until sync removes its model, that model is animated but silent.
  settle_ages();
  BuildingVisual& gone = visual("b2");
  gone.pulse = 0.5f;
  ecs::Transform& root = *v.world().get<ecs::Transform>(v.named("Building:b2").at(0));
  root.scale = glm::vec3(3.0f);
  v.state().buildings.pop_back();
  testing::SystemRun<animate_buildings> animate;  // on its own: sync would take the model away
  animate(v.world());
  EXPECT_FLOAT_EQ(gone.age, 10.0f + kStep);
  EXPECT_FLOAT_EQ(gone.pulse, 0.5f - 2.6f * kStep);
  // Read again: the system's particles may have moved the transforms' storage.
  EXPECT_EQ(v.world().get<ecs::Transform>(v.named("Building:b2").at(0))->scale, glm::vec3(1.0f));
  EXPECT_EQ(particles_in(v.mats().smoke), 5u) << "only b1 smokes";
}

TEST_F(AnimationTest, StatusLightMovesOnlyForChangesAbove200Lumens) {
  build({building("b1", B::smelter, -3.5f, 1.5f)});  // idle: its target is 9000 lm
  struct Row {
    float before, after;
  };
  for (const Row row : {Row{0, 9000}, Row{9000 - 150, 9000 - 150}, Row{9000 + 200, 9000 + 200}, Row{9000 - 250, 9000},
                        Row{9000 + 250, 9000}}) {
    SCOPED_TRACE(row.before);
    light("b1").intensity = row.before;
    v.frame(kStep);
    EXPECT_EQ(light("b1").intensity, row.after);
  }
}

TEST_F(AnimationTest, StorageDeliveryPulseLightsTheWindowAndTheSharedGlow) {
  build({building("b1", B::storage, 2.5f, -1.5f), building("b2", B::storage, 5.5f, -1.5f)});
  const float phase = std::fmod(std::fabs(1.7f * 2.5f + 2.3f * -1.5f), 6.28f);
  visual("b1").pulse = 1.0f;  // a belt has just handed b1 an item
  frame_at(1.25);
  const float p = 1.0f - 2.6f * kStep;
  EXPECT_NEAR(light("b1").intensity, 16000 * (0.85f + 0.15f * std::sin(phase + 2 * 1.25f)) + 110000 * p, 0.05f);
  EXPECT_EQ(emissive(v.mats().teal_glow), glm::vec3(1.8f, 2.4f, 2.6f));
  // About 0.29 s later the pulse is under 0.25: the glow breathes as usual again.
  for (int i = 0; i < 18; ++i) v.frame(kStep);
  EXPECT_LT(visual("b1").pulse, 0.25f);
  v.frame(kStep);
  const float t = static_cast<float>(v.world().resource<ecs::Time>()->elapsed);
  const float w = 0.8f + 0.2f * std::sin(2 * t);
  expect_colour(emissive(v.mats().teal_glow), {0.4f * w, 2.1f * w, 2.3f * w});
}

TEST_F(AnimationTest, SmelterTrayShowsItsIngotsIronFirst) {
  build({building("b1", B::smelter, -3.5f, 1.5f)});
  struct Row {
    u32 iron, copper;
    int shown;       // slots 0 … shown−1 lit
    int iron_slots;  // of which the first are iron
  };
  for (const Row row : {Row{3, 0, 3, 3}, Row{3, 2, 5, 3}, Row{0, 2, 2, 0}, Row{6, 4, 8, 6}, Row{0, 0, 0, 0},
                        Row{4294967295u, 4294967295u, 8, 8}}) {
    SCOPED_TRACE(::testing::Message() << row.iron << " iron, " << row.copper << " copper");
    state_of("b1").output = inventory_of({{R::iron_ingot, row.iron}, {R::copper_ingot, row.copper}});
    v.frame(kStep);
    const auto slots = marked<IngotSlot>("b1");
    ASSERT_EQ(slots.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(shown(slots[i]), i < row.shown) << "slot " << i;
      if (i < row.shown) {
        EXPECT_EQ(material(slots[i]), (i < row.iron_slots ? v.mats().ingot_iron : v.mats().ingot_copper).get()) << i;
      }
    }
  }
}

TEST_F(AnimationTest, StorageWindowShowsItsFirstItemInEveryLitSlot) {
  build({building("b1", B::storage, 2.5f, -1.5f)});
  struct Row {
    Inventory output;
    int shown;
    R item;
  };
  const Row rows[] = {
      {inventory_of({{R::copper_wire, 40}, {R::gear, 21}}), 8, R::copper_wire},  // 61 items
      {inventory_of({{R::coal, 10}, {R::stone, 5}}), 8, R::coal},
      {inventory_of({{R::iron_ore, 1}, {R::stone, 5}}), 6, R::iron_ore},
      {inventory_of({{R::circuit, 3}}), 3, R::circuit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    state_of("b1").output = row.output;
    v.frame(kStep);
    const auto slots = marked<StorageSlot>("b1");
    ASSERT_EQ(slots.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(shown(slots[i]), i < row.shown) << "slot " << i;
      if (i < row.shown) {
        EXPECT_EQ(material(slots[i]), v.mats().items[static_cast<int>(row.item)].get()) << i;
      }
    }
  }
  state_of("b1").output = {};
  v.frame(kStep);
  for (ecs::Entity e : marked<StorageSlot>("b1")) EXPECT_FALSE(shown(e));
}

TEST_F(AnimationTest, MachineTraysLayTheirItemsOutInItemOrder) {
  BuildingState assembler = building("b1", B::assembler, 2.5f, -1.5f);
  assembler.input = inventory_of({{R::copper_wire, 2}, {R::iron_plate, 1}});
  assembler.output = inventory_of({{R::circuit, 5}});
  BuildingState miner = building("b2", B::auto_miner, -2.5f, -2.5f);
  miner.output = inventory_of({{R::iron_ore, 3}});
  build({assembler, miner});
  v.frame(kStep);

  struct Expect {
    std::uint64_t index;
    bool output;
    bool shown;
    R item;
  };
  auto check = [&](const std::string& id, const std::vector<Expect>& want) {
    for (const Expect& w : want) {
      SCOPED_TRACE(::testing::Message() << id << " slot " << w.index << (w.output ? " out" : " in"));
      bool found = false;
      for (ecs::Entity e : marked<MachineSlot>(id)) {
        const MachineSlot& s = *v.world().get<MachineSlot>(e);
        if (s.index != w.index || s.output != w.output) continue;
        found = true;
        EXPECT_EQ(shown(e), w.shown);
        if (w.shown) {
          EXPECT_EQ(material(e), v.mats().items[static_cast<int>(w.item)].get());
        }
      }
      EXPECT_TRUE(found);
    }
  };
  check("b1", {{0, false, true, R::iron_plate},
               {1, false, true, R::copper_wire},
               {2, false, true, R::copper_wire},
               {3, false, false, R::iron_ore},
               {0, true, true, R::circuit},
               {3, true, true, R::circuit}});
  check("b2", {{100, true, true, R::iron_ore}, {102, true, true, R::iron_ore}, {103, true, false, R::iron_ore}});
}

TEST_F(AnimationTest, MachinePartsAtAGivenTime) {
  BuildingState assembler = building("b1", B::assembler, 2.5f, -1.5f);
  assembler.assembly_recipe = AssemblyRecipeId::gear;
  assembler.power_fraction = 0.5f;
  assembler.progress = 0.75f;
  BuildingState miner = building("b2", B::auto_miner, -2.5f, -2.5f);
  miner.connected = true;
  miner.power_fraction = 1.0f;
  miner.progress = 0.3f;
  BuildingState lab = building("b3", B::lab, -6.5f, 5.0f);
  lab.connected = true;
  lab.power_fraction = 0.5f;
  v.state().research.current = TechId::telemetry;
  build({assembler, miner, lab});
  const float t = 1.25f;
  frame_at(t);

  // Press ram at progress 0.75: at the bottom of its stroke.
  EXPECT_NEAR(transform(part("b1", MachinePartKind::PressRam)).translation.y, 1.04f, 1e-6f);
  // Gear: θ = 2.6·t·(0.4 + 0.6·0.5), stood up a quarter turn about +X.
  const float gear = 2.6f * t * 0.7f, c = 0.70710677f;
  const glm::quat g = transform(part("b1", MachinePartKind::AssemblerGear)).rotation;
  EXPECT_NEAR(g.x, c * std::cos(gear / 2), 1e-6f);
  EXPECT_NEAR(g.y, c * std::sin(gear / 2), 1e-6f);
  EXPECT_NEAR(g.z, c * std::sin(gear / 2), 1e-6f);
  EXPECT_NEAR(g.w, c * std::cos(gear / 2), 1e-6f);
  // Drill head: θ = t·5.5 + 1.7·x + 2.3·z about +Y.
  const float head = t * 5.5f + 1.7f * -2.5f + 2.3f * -2.5f;
  const glm::quat h = transform(part("b2", MachinePartKind::MinerHead)).rotation;
  EXPECT_NEAR(std::fabs(glm::dot(h, glm::angleAxis(head, glm::vec3(0, 1, 0)))), 1.0f, 1e-6f);
  // Lab at half power: the dish spins at 1.2·(0.35 + 0.65·0.5), the core does not breathe.
  const float dish = 1.2f * (0.35f + 0.65f * 0.5f) * t + 1.3f * -6.5f;
  const float a = 0.17410813f, b = 0.98472655f;
  const glm::quat d = transform(part("b3", MachinePartKind::LabDish)).rotation;
  EXPECT_NEAR(d.x, a * std::cos(dish / 2), 1e-6f);
  EXPECT_NEAR(d.y, b * std::sin(dish / 2), 1e-6f);
  EXPECT_NEAR(d.z, -a * std::sin(dish / 2), 1e-6f);
  EXPECT_NEAR(d.w, b * std::cos(dish / 2), 1e-6f);
  EXPECT_EQ(transform(part("b3", MachinePartKind::LabCore)).scale, glm::vec3(0.78f));

  // The miner stops: its head keeps the turn it had; the assembler's gear rests at 0.35 rad.
  state_of("b2").progress = 0;
  state_of("b1").power_fraction = 0;
  frame_at(2.5);
  EXPECT_NEAR(std::fabs(glm::dot(transform(part("b2", MachinePartKind::MinerHead)).rotation, h)), 1.0f, 1e-6f);
  EXPECT_NEAR(transform(part("b1", MachinePartKind::AssemblerGear)).rotation.y, c * std::sin(0.175f), 1e-6f);
  EXPECT_EQ(transform(part("b1", MachinePartKind::PressRam)).translation, glm::vec3(0, 1.3f, 0.2f));
}

TEST_F(AnimationTest, MinerBeamReachesFromTheDrillHeadToItsVein) {
  BuildingState miner = building("b1", B::auto_miner, -2.5f, -2.5f, 0.7f);  // iron-a at (−3.9, −4.4) is its vein
  miner.connected = true;
  miner.power_fraction = 1.0f;
  miner.progress = 0.3f;
  build({miner});
  v.frame(kStep);
  const ecs::Entity beam = part("b1", MachinePartKind::MinerBeam);
  EXPECT_TRUE(shown(beam));
  // The unit cylinder's ends, carried into the model frame, are the drill head and the vein's top.
  const GameState& s = v.state();
  const glm::vec3 vein_top(-3.9f, ground_height(s, -3.9f, -4.4f) + 0.95f, -4.4f);
  const glm::vec3 root(-2.5f, ground_height(s, -2.5f, -2.5f) - 0.07f, -2.5f);
  const glm::vec3 target = glm::angleAxis(-0.7f, glm::vec3(0, 1, 0)) * (vein_top - root);
  const glm::mat4 m = transform(beam).matrix();
  const glm::vec3 bottom(m * glm::vec4(0, -0.5f, 0, 1)), top(m * glm::vec4(0, 0.5f, 0, 1));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(bottom[i], glm::vec3(0, 1.02f, 0.24f)[i], 1e-5f);
    EXPECT_NEAR(top[i], target[i], 1e-5f);
  }
  EXPECT_FLOAT_EQ(transform(beam).scale.x, 0.035f);

  // A full tray hides the beam but keeps it aimed.
  state_of("b1").output = inventory_of({{R::iron_ore, 8}});
  transform_of(beam).translation = glm::vec3(0);
  v.frame(kStep);
  EXPECT_FALSE(shown(beam));
  EXPECT_EQ(transform(beam).translation, glm::vec3(m[3]));
  // Without a vein (every deposit worked out) it is hidden and left where it is.
  state_of("b1").output = {};
  for (ResourceNodeState& n : v.state().nodes) n.remaining = 0;
  transform_of(beam).translation = glm::vec3(1, 2, 3);
  v.frame(kStep);
  EXPECT_FALSE(shown(beam));
  EXPECT_EQ(transform(beam).translation, glm::vec3(1, 2, 3));
}

TEST_F(AnimationTest, RocketClimbsAfterItsLaunchThenIsGone) {
  BuildingState pad = building("b1", B::cosmodrome, 8.5f, -2.5f);
  build({pad});
  const ecs::Entity rocket = part("b1", MachinePartKind::RocketRoot);
  LaunchFx& fx = *v.world().resource<LaunchFx>();
  struct Row {
    bool launched;
    std::optional<std::string> shown_for;
    float timer;
    bool shown;
    float y;
  };
  const Row rows[] = {
      {false, std::nullopt, 0, true, 0.24f},   // on the pad through the preparation
      {true, "b1", 0, true, 0.24f},            // the launch frame
      {true, "b1", 1.2f, true, 6.8025f},       // halfway up the climb
      {true, "b1", 2.399f, true, 7.7399998f},  // just before 2.4 s
      {true, "b1", 2.4f, false, 0.24f},        // gone for good
      {true, "b9", 1.2f, false, 0.24f},        // another pad's launch: a launched rocket is not shown
      {true, std::nullopt, 0, false, 0.24f},   // loaded after the launch
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.timer);
    state_of("b1").launch_started = row.launched;
    state_of("b1").progress = row.launched ? 1.0f : 0.5f;
    fx.building = row.shown_for;
    fx.timer = row.timer;
    v.frame(kStep);
    EXPECT_EQ(shown(rocket), row.shown);
    EXPECT_NEAR(transform(rocket).translation.y, row.y, 2e-5f);
  }
}

}  // namespace
}  // namespace korvan::app
