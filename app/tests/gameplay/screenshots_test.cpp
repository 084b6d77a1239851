// Screenshot requests one per frame, oldest first, and the frame-rate windows.
#include "gameplay/screenshots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

TEST(Screenshots, OnePathPerFrameOldestFirstAndRefusalsWait) {
  const fs::path dir = fs::temp_directory_path() / ("korvan-shots-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ScreenshotQueue q;
  q.pending = {(dir / "a" / "1.png").native(), (dir / "2.png").native(), "3.png"};
  std::vector<std::string> asked;
  bool refuse = false;
  const CaptureFn capture = [&](const std::string& p) {
    asked.push_back(p);
    return !refuse;
  };
  EXPECT_TRUE(request_next_screenshot(q, capture));
  EXPECT_TRUE(fs::is_directory(dir / "a")) << "the directory is made before the capture is asked for";
  refuse = true;
  EXPECT_FALSE(request_next_screenshot(q, capture));
  EXPECT_EQ(q.pending.size(), 2u);
  refuse = false;
  EXPECT_TRUE(request_next_screenshot(q, capture));
  EXPECT_TRUE(request_next_screenshot(q, capture));
  EXPECT_FALSE(request_next_screenshot(q, capture));
  EXPECT_TRUE(q.pending.empty());
  EXPECT_EQ(q.requested, (std::vector<std::string>{(dir / "a" / "1.png").native(), (dir / "2.png").native(), "3.png"}));
  EXPECT_EQ(asked.size(), 4u);
  fs::remove_all(dir);
}

TEST(Screenshots, WithoutAWindowTheQueueWaits) {
  ecs::World w;
  w.insert_resource(ScreenshotQueue{{"x.png"}, {}});
  process_screenshots(w);
  EXPECT_EQ(w.resource<ScreenshotQueue>()->pending.size(), 1u);
}

TEST(ShellFrameStats, SixtyHertzClosesTheFirstWindowOnTheFifteenthFrame) {
  FrameStats s;
  for (int i = 0; i < 14; ++i) add_frame(s, 1.0f / 60);
  EXPECT_EQ(s.window_frames, 14u);
  EXPECT_EQ(s.fps, 0.0f);
  add_frame(s, 1.0f / 60);
  EXPECT_EQ(s.window_frames, 0u);
  EXPECT_FLOAT_EQ(s.last_fps, 60.0f);
  EXPECT_FLOAT_EQ(s.fps, 60.0f);
  EXPECT_FLOAT_EQ(s.frame_ms, 1000.0f / 60);
  EXPECT_EQ(s.min_fps, 0.0f);
  EXPECT_EQ(s.max_fps, 0.0f);
  EXPECT_EQ(s.total_frames, 15u);
}

TEST(ShellFrameStats, LongFramesCountAsAQuarterSecond) {
  FrameStats s;
  add_frame(s, 2.0f);
  EXPECT_FLOAT_EQ(s.last_fps, 4.0f);
  EXPECT_FLOAT_EQ(s.elapsed, 0.25f);
  // min and max wait until more than a second has passed.
  for (int i = 0; i < 3; ++i) add_frame(s, 2.0f);
  EXPECT_EQ(s.min_fps, 0.0f);
  add_frame(s, 2.0f);  // elapsed 1.25
  EXPECT_FLOAT_EQ(s.min_fps, 4.0f);
  EXPECT_FLOAT_EQ(s.max_fps, 4.0f);
  // Then the smoothing: 0.45 of the new window and 0.55 of the old rate.
  add_frame(s, 0.125f);
  add_frame(s, 0.125f);
  EXPECT_FLOAT_EQ(s.last_fps, 8.0f);
  EXPECT_FLOAT_EQ(s.fps, 0.45f * 8.0f + 0.55f * 4.0f);
  EXPECT_FLOAT_EQ(s.max_fps, 8.0f);
  EXPECT_FLOAT_EQ(s.min_fps, 4.0f);
}

// The statistics follow the frames shown, however many updates run between two of them.
TEST(ShellFrameStats, CountPresentedFramesNotUpdates) {
  ecs::App app;
  app.insert_resource(FrameStats{}).add_event<render::FramePresented>();
  app.add_systems(ecs::Stage::Update, ecs::Label("Bot"), ecs::system<update_frame_stats>());
  app.run_frames(100, 1.0f / 240);  // a renderer that has shown nothing yet
  EXPECT_EQ(*app.world().resource<FrameStats>(), FrameStats{});
  for (int i = 1; i <= 15; ++i) {
    app.world().resource<ecs::Events<render::FramePresented>>()->send({i / 60.0, 1.0f / 60});
    app.run_frames(7, 1.0f / 420);
    const FrameStats& s = *app.world().resource<FrameStats>();
    EXPECT_EQ(s.total_frames, static_cast<std::uint64_t>(i));
    if (i < 15) EXPECT_EQ(s.fps, 0.0f) << i;
    else EXPECT_FLOAT_EQ(s.fps, 60.0f);  // the first window closes on the 15th frame shown
  }
  EXPECT_FLOAT_EQ(app.world().resource<FrameStats>()->frame_ms, 1000.0f / 60);
}

}  // namespace
}  // namespace korvan::app
