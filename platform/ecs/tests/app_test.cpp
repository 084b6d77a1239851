// Driving frames without a window, ending the loop and handing it to a runner.
#include <gtest/gtest.h>

#include <limits>

#include "ecs/app.h"

namespace korvan::ecs {
namespace {

TEST(App, TimeFollowsTheGivenFrameTimes) {
  App app;
  app.update(0.25f);
  app.update(0.5f);
  app.update(-1.f);  // refused: counts as no time
  app.update(std::numeric_limits<float>::quiet_NaN());
  // All four updates count as frames, but only 0.25 + 0.5 reach elapsed. The delta is 0 because
  // the last update's time was refused.
  const Time& t = *app.world().resource<Time>();
  EXPECT_EQ(t.frame, 4u);
  EXPECT_EQ(t.delta, 0.f);
  EXPECT_DOUBLE_EQ(t.elapsed, 0.75);
}

TEST(App, ExitRequestStopsTheFramesAndFailureOutweighsSuccess) {
  App app;
  app.add_systems(Stage::Update, "main", system("quit", [](Res<Time> t, EventWriter<AppExit> exit) {
                    if (t->frame == 3) {
                      // The failure sits between two successes, so keeping either the first or the
                      // last request would give 0 and fail the test.
                      exit.send(AppExit{0});
                      exit.send(AppExit{1});
                      exit.send(AppExit{0});
                    }
                  }));
  // Frame 3 is the last to run out of the 10 asked for.
  EXPECT_EQ(app.run_frames(10, 0.01f), 3u);
  ASSERT_TRUE(app.exit_code().has_value());
  EXPECT_EQ(*app.exit_code(), 1);
}

TEST(App, RunWithoutARunnerLoopsUntilExit) {
  App app;
  app.add_systems(Stage::Update, "main", system("quit", [](Res<Time> t, EventWriter<AppExit> exit) {
                    if (t->frame == 5) exit.send(AppExit{0});
                  }));
  // No frame count bounds this loop; the request sent in frame 5 is what ends it.
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.world().resource<Time>()->frame, 5u);
}

TEST(App, RunnerOwnsTheLoop) {
  App app;
  int started_in_runner = 0;
  app.add_startup(system("start", [&]() { ++started_in_runner; }));
  app.set_runner([](App& a) {
    a.update(1.f / 60.f);
    a.update(1.f / 60.f);
    return 7;
  });
  // The runner's own return value becomes the result, and startup runs once although the runner
  // updates twice.
  EXPECT_EQ(app.run(), 7);
  EXPECT_EQ(started_in_runner, 1);
  EXPECT_EQ(app.world().resource<Time>()->frame, 2u);
}

}  // namespace
}  // namespace korvan::ecs
