// The status lights' targets for what each kind of building is doing, for a building at (2.5, −1.5)
// (phase 0.8) at t = 1.25 s, worked out by hand.
#include "actors/building_lights.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvan::app {
namespace {

using B = BuildingType;

// One case: setup changes a default building into the state under test, while research and pulse
// are passed straight to the function.
struct Row {
  std::string name;
  B kind;
  std::function<void(BuildingState&)> setup;
  bool research;
  float pulse;
  float want;  // lumens
};

TEST(BuildingLights, TargetByKindAndState) {
  const Row rows[] = {
      {"generator burning", B::generator, [](BuildingState& b) { b.output_kw = 2; }, false, 0, 259931.83f},
      {"generator idle", B::generator, [](BuildingState&) {}, false, 0, 17832.994f},
      {"smelter at half power", B::smelter,
       [](BuildingState& b) {
         b.active_recipe = RecipeId::copper;
         // Half power rather than full, so that the light's dependence on the power fraction
         // enters the expected number.
         b.power_fraction = 0.5f;
       },
       false, 0, 181116.39f},
      {"smelter idle", B::smelter, [](BuildingState& b) { b.power_fraction = 1; }, false, 0, 9000},
      {"assembler at half power", B::assembler,
       [](BuildingState& b) {
         b.assembly_recipe = AssemblyRecipeId::circuit;
         b.power_fraction = 0.5f;
       },
       false, 0, 161771.67f},
      {"assembler powered, no recipe", B::assembler, [](BuildingState& b) { b.power_fraction = 0.5f; }, false, 1,
       55000},
      {"assembler unpowered, fed", B::assembler, [](BuildingState&) {}, false, 0.5f, 37000},
      {"miner drilling, fed", B::auto_miner,
       [](BuildingState& b) {
         b.power_fraction = 1;
         b.progress = 0.2f;
       },
       false, 0.5f, 190213.97f},
      {"miner with a full tray", B::auto_miner,
       [](BuildingState& b) {
         b.power_fraction = 1;
         b.progress = 0.2f;
         // Same power and progress as the row before. The full tray alone takes the target from
         // about 190214 down to 95000.
         b.output[ResourceId::coal] = 8;
       },
       false, 0.5f, 95000},
      {"miner unpowered, fed", B::auto_miner, [](BuildingState&) {}, false, 0.5f, 87000},
      {"storage full at 96", B::storage, [](BuildingState& b) { b.output[ResourceId::gear] = 96; }, false, 0,
       18177.608f},
      {"storage fed", B::storage, [](BuildingState& b) { b.output[ResourceId::gear] = 95; }, false, 0.5f, 68221.41f},
      {"lab researching", B::lab,
       [](BuildingState& b) {
         b.connected = true;
         b.power_fraction = 1;
       },
       true, 0, 90394.684f},
      {"lab with nothing to research", B::lab,
       [](BuildingState& b) {
         // The building is the same as in the row before; only the research flag differs, and the
         // target drops from about 90395 to 14000.
         b.connected = true;
         b.power_fraction = 1;
       },
       false, 0, 14000},
      {"cosmodrome preparing", B::cosmodrome,
       [](BuildingState& b) {
         b.launch_started = true;
         b.progress = 0.4f;
         b.power_fraction = 1;
       },
       false, 0, 150395.88f},
      {"cosmodrome launched", B::cosmodrome,
       [](BuildingState& b) {
         b.launch_started = true;
         // Progress of 1 ends the preparation: the target falls to 38000 although the launch flag
         // and the power are unchanged.
         b.progress = 1;
         b.power_fraction = 1;
       },
       false, 0, 38000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BuildingState b;
    b.id = "b1";
    b.kind = row.kind;
    // The place matters because the phase comes from it: |1.7·2.5 + 2.3·(-1.5)| = |4.25 - 3.45| =
    // 0.8.
    b.x = 2.5f;
    b.z = -1.5f;
    row.setup(b);
    // The tolerance is relative, as the targets range from 9000 to about 260000: it is 0.018 for
    // the idle smelter and 0.52 for the burning generator.
    EXPECT_NEAR(status_light_target(static_cast<u8>(row.kind), b, row.research, row.pulse, 1.25f), row.want,
                row.want * 2e-6f);
  }
}

}  // namespace
}  // namespace korvan::app
