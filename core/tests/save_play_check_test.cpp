// Random play through the core's own rules: every state reached must pass the check that
// runs before each save, or the player could build a factory that can no longer be saved.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "automation/conveyors.h"
#include "automation/interaction.h"
#include "automation/placement.h"
#include "automation/rover.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "engine/step.h"
#include "research/research.h"
#include "save/save.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

// Holds the random generator that drives a run. Every choice is drawn from it in a fixed order, so
// the same seed and starting state ask for the same sequence of actions again. That is what makes
// a reported seed useful.
class Player {
 public:
  // Explicit, so a bare number can't turn into a Player by accident.
  explicit Player(std::uint64_t seed) : rng_(seed) {}

  // One action of a player who can afford anything, somewhere near where they stand.
  void act(GameState& s) {
    // While the player is driving, the rover's position is the centre for building. Otherwise it
    // is the player's own.
    const float px = s.vehicle && s.vehicle->occupied ? s.vehicle->x : s.player.x;
    const float pz = s.vehicle && s.vehicle->occupied ? s.vehicle->z : s.player.z;
    // Draws 0 to 10. Two values lay belts, and 6 and 7 both fall to the default branch, so time
    // advances in 2 of 11 actions on average.
    switch (pick(11)) {
      case 8: start_research(s, kAllTechs[pick(kTechCount)]); break;
      case 9:
        if (pick(3) == 0) build_vehicle(s);
        else toggle_vehicle(s);
        break;
      case 10: toggle_lights(s); break;
      case 0: {
        const BuildingType kind = kAllBuildingTypes[pick(kBuildingTypeCount)];
        place_building(s, kind, px + spread(12), pz + spread(12), spread(3));
        break;
      }
      case 1:
      case 2:
        // Floor rather than a plain cast, so that -0.5 lands on tile -1 and not on tile 0.
        place_conveyor(s, static_cast<i32>(std::floor(px + spread(8))), static_cast<i32>(std::floor(pz + spread(8))),
                       static_cast<Dir>(pick(kDirCount)));
        break;
      case 3: {
        // There are six blocks to a metre here: px = 1.25 gives block 7, and the offset of -6 to 6
        // picks from 1 to 13. The draw is cast to i32 before the subtraction because pick returns
        // an unsigned value.
        const i32 x = static_cast<i32>(std::floor(px * 6)) + static_cast<i32>(pick(13)) - 6;
        const i32 z = static_cast<i32>(std::floor(pz * 6)) + static_cast<i32>(pick(13)) - 6;
        // The offset runs from -5 to 3, so more of the targets lie below the player's height than
        // above it.
        const i32 y = static_cast<i32>(std::floor(s.player.y * 6)) + static_cast<i32>(pick(9)) - 5;
        if (pick(2) == 0) dig_block(s, x, y, z);
        else place_block(s, pick(2) == 0 ? BlockKind::dirt : BlockKind::stone, x, y, z);
        break;
      }
      case 4:
        // The empty test must come first: pick(0) would compute n - 1 as a huge unsigned number
        // and index far outside the list.
        if (!s.buildings.empty()) cycle_assembly_recipe(s, s.buildings[pick(s.buildings.size())].id);
        break;
      case 5: perform_interaction(s, pick(2) == 0 ? InteractMode::Normal : InteractMode::Half); break;
      default: {
        FrameInput in;
        // Maps 0, 1, 2 to -1, 0, 1. The inner cast to int keeps 0 - 1 from wrapping.
        in.forward = static_cast<float>(static_cast<int>(pick(3)) - 1);
        in.strafe = static_cast<float>(static_cast<int>(pick(3)) - 1);
        in.interact = pick(3) == 0;
        in.jump = pick(6) == 0;
        const int frames = 1 + static_cast<int>(pick(20));
        // The step length is drawn anew for each frame, from 0.05 to 0.25, while the input stays
        // the same for the whole burst.
        for (int f = 0; f < frames; ++f) step(s, 0.05f + 0.05f * static_cast<float>(pick(5)), in);
        break;
      }
    }
  }

 private:
  std::mt19937_64 rng_;
  // Both ends of the distribution are included, hence n - 1. The caller must pass n of at least 1.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  float spread(float r) { return std::uniform_real_distribution<float>(-r, r)(rng_); }
};

// Sets the counts to 500 rather than adding to them, so repeated calls can't overflow.
void stock_up(GameState& s) {
  for (ResourceId r : kAllResources) s.inventory[r] = 500;
}

TEST(SavePlayCheck, EveryStateOfRandomPlayPassesTheSaveCheck) {
  int rovers = 0, pads = 0, belts = 0;
  for (std::uint64_t run = 0; run < 8; ++run) {
    const std::uint64_t seed = 0xC0FFEE00 + run;
    // Even runs share one world and differ by the player's seed, while odd runs get a world of
    // their own.
    GameState s = new_game(run % 2 == 0 ? 20261221u : static_cast<u32>(seed));
    stock_up(s);
    Player player(seed);
    for (int a = 0; a < 240; ++a) {
      if (a % 50 == 0) stock_up(s);
      if (a == 120) {  // everything researched: cosmodromes can now be placed and launched
        for (TechId t : kAllTechs) s.research.progress[t] = static_cast<float>(tech_def(t).cost);
        // Progress, the completed list and the current choice change together: the check refuses a
        // technology that has its full points but isn't listed, and a current one that is already
        // completed.
        s.research.completed.assign(kAllTechs.begin(), kAllTechs.end());
        s.research.current.reset();
      }
      player.act(s);
      const auto m = validate_game_state(s);
      // Stops at the first refused state, because later actions would build on it. The seed and
      // action number are enough to replay the run.
      ASSERT_FALSE(m.has_value()) << "seed " << seed << ", action " << a << ": " << *m;
    }
    EXPECT_FALSE(s.buildings.empty()) << "seed " << seed;
    // Adds 0 or 1 per run, judged by the state the run ends in.
    rovers += s.vehicle.has_value();
    belts += !s.conveyors.empty();
    for (const BuildingState& b : s.buildings) pads += b.kind == BuildingType::cosmodrome;
  }
  // The runs reach the sections whose rules are the subtlest.
  EXPECT_GT(rovers, 0);
  EXPECT_GT(pads, 0);
  EXPECT_GT(belts, 0);
}

}  // namespace
}  // namespace korvan
