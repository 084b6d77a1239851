// The technology tree as the window draws it over the research demo: opened with the panel's action
// and Telemetry (at 40 % from earlier) started from it at once, captured three seconds in. Leaves
// research-window.png in the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdio>

#include "gameplay/gameplay_resources.h"
#include "shared/resources.h"
#include "support/pixel_counts.h"
#include "support/window_capture.h"

namespace korvan::app {
namespace {

using testing::count_near;
using testing::count_where;

// The palette's research blue as 8-bit sRGB.
size_t count_science(const render::Image& img, testing::Region r) { return count_near(img, r, 125, 212, 252, 30); }

// Pixels where green clearly leads: the success colour, also where small text blends it with the panel.
size_t count_green(const render::Image& img, testing::Region r) {
  return count_where(img, r, [](int red, int green, int blue) { return green > red + 50 && green > blue + 30; });
}

TEST(ResearchWindow, TheTreeOverTheResearchDemo) {
  const testing::WindowCapture shot = testing::capture_new_game("research-window", 3.0, [](ecs::App& app) {
    app.world().resource<Mode>()->scenario = BotScenario::Research;
    testing::park_bot(app);  // only the test's own keys: the research run would close the tree
    app.add_systems(
        ecs::Stage::Update, UpdateSet::Bot,
        ecs::system("open_the_tree", [done = false](ecs::ResMut<Intent> intent, ecs::ResMut<Game> game) mutable {
          if (done) return;
          done = true;
          // Telemetry was researched to 40 % before, so that its bar shows plainly.
          game->state.research.progress[TechId::telemetry] = 20;
          intent->actions.push_back(act::ToggleResearch{});
          intent->actions.push_back(act::ConfirmResearch{});
        }));
  });
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  const render::Image& img = shot.image;
  ASSERT_EQ(img.width, 1440u);
  ASSERT_EQ(img.height, 900u);

  // The panel's blue border, 1060 × 680 at (190, 110): its top and bottom edges.
  EXPECT_GT(count_science(img, {190, 109, 1250, 112}), 900u) << "no top border";
  EXPECT_GT(count_science(img, {190, 788, 1250, 791}), 900u) << "no bottom border";
  // The cursor on Telemetry, the sixth row (420 px into the panel): its number box filled blue.
  EXPECT_GT(count_science(img, {227, 545, 249, 567}), 250u) << "no cursor box on the Telemetry row";
  // Its bar, 44 px into the row: blue over the first 40 % and more of the 600 px track, not over the last quarter.
  EXPECT_GT(count_science(img, {265, 575, 495, 578}), 500u) << "no research bar on the Telemetry row";
  EXPECT_LT(count_science(img, {711, 575, 855, 578}), 20u) << "the bar runs too far";
  // "ГОТОВО" in green at the right end of the five completed rows, none on the last two.
  EXPECT_GT(count_green(img, {1120, 213, 1240, 531}), 200u) << "no completed rows";
  EXPECT_LT(count_green(img, {1120, 531, 1240, 660}), 10u) << "the last two rows are not completed";
  // The final overlay's gold headline is not showing.
  EXPECT_LT(count_near(img, {420, 340, 1020, 400}, 255, 217, 140, 24), 50u) << "the final overlay is showing";
  std::printf("[ capture  ] %s; %.2f ms per frame\n", shot.png.c_str(), shot.frame_ms);
}

}  // namespace
}  // namespace korvan::app
