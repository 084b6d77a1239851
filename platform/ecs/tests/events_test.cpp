// Events live for the frame they are sent in and the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ecs/app.h"

namespace korvan::ecs {
namespace {

struct Toast {
  std::string text;
};
struct Frame {
  int n = 0;
};
struct Seen {
  std::vector<std::string> texts;
};
struct ReaderOn {
  int frame = 0;  // the only frame in which the reader looks
};

void count_frames(ResMut<Frame> f) { ++f->n; }
// Compares against the counter raised by count_frames, so it has to run after that system within
// the frame.
void send_in_first_frame(Res<Frame> f, EventWriter<Toast> out) {
  if (f->n == 1) out.send(Toast{"hello"});
}
void read_once(Res<Frame> f, Res<ReaderOn> on, EventReader<Toast> in, ResMut<Seen> seen) {
  // Returns before in.read() on other frames, so the reader has consumed nothing when its chosen
  // frame comes.
  if (f->n != on->frame) return;
  for (const Toast& t : in.read()) seen->texts.push_back(t.text);
}

void build(App& app, int reader_frame) {
  app.insert_resource(Frame{}).insert_resource(Seen{}).insert_resource(ReaderOn{reader_frame});
  app.add_event<Toast>();
  // The expected counts assume this order: in frame 1 the counter becomes 1, the event is sent,
  // and a reader set to frame 1 can already see it.
  app.add_systems(Stage::Update, "main", system<count_frames>(), system<send_in_first_frame>(), system<read_once>());
}

TEST(Events, SurviveOneFrameAndAreGoneAfterTwo) {
  struct Case {
    int reader_frame;
    std::size_t expected;
  };
  // The event is sent in frame 1. Readers in frames 1 and 2 find it, while a reader in frame 3
  // comes too late. Each case needs a fresh App, because the frame counter and the queue carry
  // state.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
    App app;
    build(app, c.reader_frame);
    app.run_frames(3, 0.016f);
    EXPECT_EQ(app.world().resource<Seen>()->texts.size(), c.expected) << "reader in frame " << c.reader_frame;
  }
}

TEST(Events, QueueAgesByFrames) {
  App app;
  app.add_event<Toast>();
  app.add_event<Toast>();  // a second registration keeps the queue
  auto& q = *app.world().resource<Events<Toast>>();
  // Sent straight into the queue before any frame, so the two updates below show the ageing alone:
  // the first keeps the event, the second drops it.
  q.send(Toast{"a"});
  app.update(0.f);
  EXPECT_EQ(q.size(), 1u);
  app.update(0.f);
  EXPECT_EQ(q.size(), 0u);
}

TEST(Events, EachReaderSeesEveryEventOnceWhicheverSideOfTheSender) {
  App app;
  app.insert_resource(Seen{});
  app.add_event<Toast>();
  auto reader = [](EventReader<Toast> in, ResMut<Seen> seen) {
    for (const Toast& t : in.read()) seen->texts.push_back(t.text);
  };
  auto sender = [](EventWriter<Toast> out, Res<Time> t) { out.send(Toast{std::to_string(t->frame)}); };
  // The same lambda is registered twice under different names, and each instance must keep its own
  // reading position; a shared one would let one reader use up the other's events.
  app.add_systems(Stage::Update, "main", system("early", reader), system("send", sender), system("late", reader));
  // Frame 1 logs "1" from late; frame 2 logs "1" from early and "2" from late; frame 3 logs "2"
  // and "3". The "3" appears once because no fourth frame runs for the early reader.
  app.run_frames(3, 0.f);
  // The late reader sees frame N's event in frame N, the early one in frame N+1.
  EXPECT_EQ(app.world().resource<Seen>()->texts, (std::vector<std::string>{"1", "1", "2", "2", "3"}));
}

TEST(Events, SystemUsingAnUnregisteredEventIsSkippedWithAWarning) {
  App app;
  std::vector<std::string> warnings;
  app.world().set_warning_sink([&](std::string_view m) { warnings.emplace_back(m); });
  int runs = 0;
  // Toast is deliberately not registered with add_event here, so the system's parameter cannot be
  // provided and its body must not run in any of the three frames.
  app.add_systems(Stage::Update, "main", system("reader", [&](EventReader<Toast>) { ++runs; }));
  app.run_frames(3, 0.f);
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(warnings.size(), 1u);  // warned once, not every frame
  // The warning has to name the skipped system as well as the reason.
  EXPECT_NE(warnings[0].find("reader"), std::string::npos);
  EXPECT_NE(warnings[0].find("not registered"), std::string::npos);
}

}  // namespace
}  // namespace korvan::ecs
