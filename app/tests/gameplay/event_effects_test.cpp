// What the core's events do to the scene: bursts at the right place and in event order, the hit and
// pulse timers of the models found by id, and nothing positioned for a building or deposit that is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gameplay/event_feedback.h"
#include "support/effects_fixture.h"
#include "support/feedback_sink.h"
#include "support/shell_harness.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::EffectsScene;
using R = ResourceId;

// Runs feedback_event against a real effects scene and looks at what it spawns and which models it
// touches. send() passes one event straight to the function, past the queue, with targets that
// include the scene; the scene finds models by id in the ores and models vectors, which a test
// fills, while positions come from the buildings in state. Model and state are thus independent,
// and a test can leave out either one. The last test goes through the running shell instead, queue
// included.
struct Feedback : testing::FeedbackSink {
  EffectsScene fx;
  std::vector<OreVisual> ores;
  std::vector<BuildingVisual> models;
  // Members are initialised in the order they are declared, and the scene below uses both fx and
  // commands, so it has to come after them.
  ecs::Commands commands = fx.commands();
  FeedbackScene scene{commands, fx.meshes(), fx.mats(),
                      [this](std::string_view id) -> OreVisual* {
                        for (OreVisual& v : ores)
                          if (v.id == id) return &v;
                        return nullptr;
                      },
                      [this](std::string_view id) -> BuildingVisual* {
                        for (BuildingVisual& v : models)
                          if (v.id == id) return &v;
                        return nullptr;
                      }};
  GameState state = new_game(20261221);

  void send(const EngineEvent& e) {
    FeedbackTargets out = targets(&scene);
    feedback_event(state, e, out);
  }
  // The returned reference points into a vector and may dangle after the next add().
  BuildingState& add(BuildingType kind, std::string id, float x, float z, float yaw = 0) {
    BuildingState b;
    b.id = std::move(id);
    b.kind = kind;
    b.x = x;
    b.z = z;
    b.yaw = yaw;
    state.buildings.push_back(b);
    return state.buildings.back();
  }
  std::size_t particle_count() { return fx.particles().size(); }
};

TEST(EventEffects, ModelsAreFoundByIdAndPoked) {
  Feedback f;
  f.ores = {{"iron-a"}, {"ghost-node"}};
  f.models = {{"b1"}, {"b1"}, {"b2"}};
  // Timers and ages start away from zero so that a reset to zero can be seen.
  f.ores[0].hit_timer = f.ores[1].hit_timer = 1.5f;
  f.models[0].age = f.models[1].age = f.models[2].age = 4;

  f.send(ev::Gathered{R::iron_ore, false, 1, "iron-a"});
  f.send(ev::AutoMined{R::iron_ore, false, 1, 5, "b9", "ghost-node"});  // the node is not in the state
  // Both models are hit, though one deposit exists only as a model: the lookup needs the id and
  // not an entry in the state.
  EXPECT_EQ(f.ores[0].hit_timer, 0.0f);
  EXPECT_EQ(f.ores[1].hit_timer, 0.0f);
  f.ores[0].hit_timer = 1;
  f.send(ev::VehicleMined{R::iron_ore, false, 1, 5, "v1", "iron-a"});
  EXPECT_EQ(f.ores[0].hit_timer, 1.0f) << "the rover's drill does not shake the deposit model";

  f.send(ev::BuildingPlaced{BuildingType::storage, "b1"});
  EXPECT_EQ(f.models[0].age, 0.0f);
  EXPECT_EQ(f.models[1].age, 4.0f) << "only the first model with the id";
  f.send(ev::BeltDelivered{R::coal, 1, "c1", "b2"});
  // The pulse goes to the building that receives the item, the last id in the event, not to the
  // conveyor.
  EXPECT_EQ(f.models[2].pulse, 1.0f);
  f.send(ev::BeltDelivered{R::coal, 1, "c1", "b7"});  // no model: nothing happens
  EXPECT_EQ(f.models[0].pulse, 0.0f);
}

TEST(EventEffects, BurstsFollowTheBuildingsTurnedPoints) {
  Feedback f;
  f.add(BuildingType::smelter, "b3", 2.0f, -6.0f, std::numbers::pi_v<float> / 2);
  f.send(ev::Smelted{R::iron_ingot, RecipeId::iron, 1, "b3"});
  const auto rings = f.fx.rings();
  ASSERT_EQ(rings.size(), 1u);
  // The glow point (0.66, 0.45, 0.94) turned a quarter: (x + 0.94, base + 0.45, z − 0.66).
  const float base = ground_height(f.state, 2.0f, -6.0f) - 0.07f;
  EXPECT_NEAR(rings[0].origin.x, 2.94f, 1e-5);
  EXPECT_NEAR(rings[0].origin.y, base + 0.45f, 1e-5);
  EXPECT_NEAR(rings[0].origin.z, -6.66f, 1e-5);
  EXPECT_EQ(f.particle_count(), 28u);

  // Loading fuel: seven puffs of smoke and five sparks.
  f.fx.clear_effects();
  f.add(BuildingType::generator, "b4", 5.0f, 5.0f);
  f.send(ev::FuelLoaded{2, "b4"});
  // Equal maps also mean that no particle of a third material was spawned.
  EXPECT_EQ(f.fx.particles_by_material(),
            (std::map<const render::Material*, int>{{f.fx.mats().smoke.get(), 7}, {f.fx.mats().lamp_orange.get(), 5}}));
}

TEST(EventEffects, MissingThingsLoseOnlyTheirPositionedEffects) {
  Feedback f;
  for (const EngineEvent& e :
       std::vector<EngineEvent>{ev::Gathered{R::coal, false, 1, "nowhere"}, ev::FuelLoaded{1, "b404"},
                                ev::Smelted{R::iron_ingot, RecipeId::iron, 1, "b404"}, ev::Collected{{}, "b404"},
                                ev::BuildingPlaced{BuildingType::lab, "b404"}, ev::LaunchStarted{"b404"},
                                ev::SatelliteLaunched{"b404"}, ev::ResearchCompleted{TechId::cosmonautics}})
    f.send(e);
  // The finished technology adds no burst either, because its bursts belong to labs and this state
  // has none.
  EXPECT_EQ(f.particle_count(), 0u);
  EXPECT_TRUE(f.fx.rings().empty());
  // Seven of the eight events give one toast and the last gives two, so a missing building or
  // deposit does not silence the message.
  EXPECT_EQ(f.toasts.size(), 9u);  // cosmonautics adds its hint
}

TEST(EventEffects, CompletedTechnologyAtEveryLabAndTheCycleAtEveryBuilding) {
  Feedback f;
  f.add(BuildingType::lab, "b1", 4, 4);
  f.add(BuildingType::generator, "b2", -4, 4);
  f.add(BuildingType::lab, "b3", 8, -4);
  f.add(BuildingType::lab, "b4", -8, -4);
  f.send(ev::ResearchCompleted{TechId::thermal_processing});
  // Three of the four buildings are labs; the generator gets no burst.
  EXPECT_EQ(f.particle_count(), 3u * 32u);
  EXPECT_EQ(f.fx.rings().size(), 3u);

  f.fx.clear_effects();
  f.send(ev::Stage1Completed{});
  EXPECT_EQ(f.particle_count(), 5u * 58u) << "the player and four buildings";
  const auto rings = f.fx.rings();
  // Two rings for each of the five places, with the player's first.
  ASSERT_EQ(rings.size(), 10u);
  EXPECT_EQ(rings[0].origin, glm::vec3(f.state.player.x, f.state.player.y + 0.05f, f.state.player.z));
}

// In the running shell a dug block's crumbs are spawned in the frame of the event and have all gone
// once the longest life has passed.
TEST(EventEffects, TheShellSpawnsAndRetiresTheEffects) {
  testing::Shell shell;
  auto count = [&] { return ecs::Query<ecs::Entity, ecs::With<Particle>>(shell.app.world(), 0).count(); };
  // The event is put in the queue by hand, and the next act() has to drain it and spawn the crumbs
  // within that same frame.
  shell.res<EngineEvents>().events.push_back(ev::BlockDug{R::soil, BlockKind::grass, 3, 20, 4, 1});
  shell.act({});
  EXPECT_EQ(count(), 28u);
  EXPECT_EQ(shell.toasts().size(), 1u);
  for (int i = 0; i < 61; ++i) shell.act({});
  EXPECT_EQ(count(), 0u);
}

}  // namespace
}  // namespace korvan::app
