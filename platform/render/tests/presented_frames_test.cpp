// Frames in flight and presented frames (no-op backend): a frame begins only once the one before it
// is done, and each presented frame reaches the ECS as one FramePresented with its interval.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "render/ecs_sync.h"

using namespace korvan;
using namespace korvan::render;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(60);  // for a hang only

struct Seen {
  std::vector<FramePresented> frames;
};

void record_presented(ecs::EventReader<FramePresented> in, ecs::ResMut<Seen> seen) {
  for (const FramePresented& f : in.read()) seen->frames.push_back(f);
}

class PresentedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.noop_backend = true;
    r = Renderer::create(cfg);
    ASSERT_TRUE(r);
    add_render_plugin(app, *r);
    app.insert_resource(Seen{});
    app.add_systems(ecs::Stage::Update, ecs::Label("Test"), ecs::system<record_presented>());
  }
  // Draws one frame and waits until it is on the screen.
  void present_one() {
    const uint64_t before = r->frames_presented();
    const auto deadline = Clock::now() + kDeadline;
    while (!r->render_frame()) {
      ASSERT_LT(Clock::now(), deadline);
      r->wait_for_frame(std::chrono::milliseconds(2));
    }
    while (r->frames_presented() == before) {
      ASSERT_LT(Clock::now(), deadline);
      r->wait_for_frame(std::chrono::milliseconds(2));
    }
  }
  const std::vector<FramePresented>& seen() { return app.world().resource<Seen>()->frames; }

  std::unique_ptr<Renderer> r;
  ecs::App app;
};

TEST_F(PresentedFrames, AFrameBeginsOnlyOnceTheOneBeforeItIsPresented) {
  int drawn = 0;
  for (int i = 0; i < 400; ++i) {
    const uint64_t presented_before = r->frames_presented();
    const uint64_t rendered_before = r->frames_rendered();
    if (r->render_frame()) {
      ++drawn;
      // The frame before it had reached the screen by the time this one began.
      EXPECT_EQ(r->frames_presented(), rendered_before) << i;
    } else {
      EXPECT_EQ(r->frames_rendered(), rendered_before) << i;
    }
    EXPECT_GE(r->frames_presented(), presented_before);
    EXPECT_LE(r->frames_rendered() - r->frames_presented(), 1u) << i;
  }
  EXPECT_GT(drawn, 0);
  const auto deadline = Clock::now() + kDeadline;
  while (r->frames_presented() < r->frames_rendered() && Clock::now() < deadline)
    r->wait_for_frame(std::chrono::milliseconds(2));
  EXPECT_EQ(r->frames_presented(), r->frames_rendered());
}

TEST_F(PresentedFrames, EachPresentedFrameIsOneEventWithTheTimeSinceTheOneBefore) {
  for (int i = 0; i < 5; ++i) {
    present_one();
    app.update(0.01f);  // the plugin passes the frame on in PostUpdate ...
    app.update(0.01f);  // ... and the next update reads it
  }
  const uint64_t presented = r->frames_presented();
  ASSERT_EQ(seen().size(), presented);
  EXPECT_EQ(seen().back().time, r->last_presented_at());
  EXPECT_EQ(seen().front().interval, 0.0f);  // nothing before the first
  for (size_t i = 1; i < seen().size(); ++i) {
    EXPECT_GE(seen()[i].time, seen()[i - 1].time);
    EXPECT_FLOAT_EQ(seen()[i].interval, float(seen()[i].time - seen()[i - 1].time)) << i;
  }
}

TEST_F(PresentedFrames, FramesPresentedBetweenTwoUpdatesShareTheTimeSinceTheLastOne) {
  present_one();
  app.update(0.01f);
  const double first = r->last_presented_at();
  present_one();
  present_one();
  const uint64_t presented = r->frames_presented();
  const double last = r->last_presented_at();
  app.update(0.01f);
  app.update(0.01f);
  ASSERT_EQ(seen().size(), presented);
  const size_t n = seen().size();
  ASSERT_GE(n, 3u);
  const float share = float((last - first) / double(presented - 1));
  EXPECT_FLOAT_EQ(seen()[n - 1].interval, share);
  EXPECT_FLOAT_EQ(seen()[n - 2].interval, share);
  EXPECT_DOUBLE_EQ(seen()[n - 1].time, last);
}

}  // namespace
