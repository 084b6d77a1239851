// The frame advance: the capped step, the event order and the dig cooldown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/new_game.h"
#include "engine/step.h"
#include "gameplay/frame_advance.h"

namespace korvan::app {
namespace {

// Both the game seed and the cooldown are fixed, so a test can compute its expected values from
// the literals here.
struct Fixture {
  Game game{new_game(20261221)};
  Intent intent;
  EngineEvents events;
  DigCooldown cooldown{0.3f};
};

TEST(FrameAdvance, LongFrameAdvancesOnlyTheCap) {
  Fixture f;
  const float t0 = f.game.state.time;
  // 0.2 s is over the cap, so the clock and the cooldown both move by 0.05 s: the cooldown ends
  // near 0.25, not 0.1.
  advance_frame(f.game, f.intent, f.events, f.cooldown, 0.2f);
  EXPECT_EQ(f.game.state.time, t0 + 0.05f);
  EXPECT_EQ(f.cooldown.seconds, 0.3f - 0.05f);
}

TEST(FrameAdvance, NoTimeChangesNothing) {
  // NaN is listed because it compares false with everything: a guard written as dt <= 0 would let
  // it through.
  for (const float dt : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    Fixture f;
    f.intent.frame.forward = 1;
    f.intent.frame.interact = true;
    f.events.events.push_back(ev::Stage1Completed{});
    const GameState before = f.game.state;
    advance_frame(f.game, f.intent, f.events, f.cooldown, dt);
    EXPECT_EQ(f.game.state, before);
    // Controls and queued events outlive a frame without time, so a key press is not lost before
    // the next real step.
    EXPECT_EQ(f.intent.frame.forward, 1);
    EXPECT_TRUE(f.intent.frame.interact);
    EXPECT_EQ(f.events.events.size(), 1u);
    EXPECT_EQ(f.cooldown.seconds, 0.3f);
  }
}

TEST(FrameAdvance, ControlsAreUsedOnceAndCleared) {
  Fixture f;
  const float x0 = f.game.state.player.x, z0 = f.game.state.player.z;
  f.intent.frame = FrameInput{1, 0, 0, true, false, false};
  advance_frame(f.game, f.intent, f.events, f.cooldown, 1.0f / 60);
  EXPECT_TRUE(f.game.state.player.x != x0 || f.game.state.player.z != z0) << "the player walked";
  EXPECT_EQ(f.intent.frame, FrameInput{});
}

TEST(FrameAdvance, StepEventsComeBehindTheActionsEvents) {
  Fixture f;
  f.game.state.stats.gathered[ResourceId::iron_ore] = 1;  // the first objective is due
  f.events.events.push_back(ev::Stage1Completed{});
  f.intent.frame.forward = 1;
  // The same step on a copy gives the events the frame must queue behind the action's.
  GameState copy = f.game.state;
  korvan::Events expected{ev::Stage1Completed{}};
  // This must run before advance_frame, which clears the controls the copy needs. The copy steps
  // by 0.05 because the frame's 0.125 is capped to that.
  append_events(expected, step(copy, 0.05f, f.intent.frame));
  advance_frame(f.game, f.intent, f.events, f.cooldown, 0.125f);
  EXPECT_EQ(f.events.events, expected);
  EXPECT_EQ(f.game.state, copy);
}

TEST(FrameAdvance, CooldownStopsAtZero) {
  Fixture f;
  // 0.01 - 0.03 would leave -0.02 without the stop at zero.
  f.cooldown.seconds = 0.01f;
  advance_frame(f.game, f.intent, f.events, f.cooldown, 0.03f);
  EXPECT_EQ(f.cooldown.seconds, 0.0f);
}

}  // namespace
}  // namespace korvan::app
