// The bot's screenshot pipeline: requests, hand-over, checks on disk, retakes, and the rule that only a
// file this run wrote after asking for it counts.
#include "bot/shots.h"

#include <gtest/gtest.h>

#include "support/bot_bench.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using testing::BotBench;
using testing::write_bytes;

// Plays the screenshot steps frame by frame, with files of a chosen size in place of rendered
// pictures. A request waits in the bot state until its delay runs out, then moves to the queue and
// starts being verified; it ends up good, asked for again or listed as failed. The bot state
// carries all of this from call to call, so each test builds its own bench. Within a frame the
// hand-over comes first and the writer last, so a file written in one frame is first examined in
// the next.
constexpr float kFrame = 0.05f;

// Frames of the pipeline; `write` stands in for the renderer, called with each path the queue hands it.
template <class Write>
void run_frames(BotState& bot, ScreenshotQueue& q, int frames, Write write, bool iconic = false) {
  for (int i = 0; i < frames; ++i) {
    hand_over_due_shots(bot, q, kFrame, iconic);
    verify_shots(bot, kFrame);
    for (const std::string& p : q.pending) write(p);
    // Every hand-over is appended here, repeats included, so a test can count them after pending
    // is emptied. Without the clear below, the writer would get the same path again in the next
    // frame.
    q.requested.insert(q.requested.end(), q.pending.begin(), q.pending.end());
    q.pending.clear();
  }
}

TEST(BotShots, ARequestIsKeptOnceUntilAndAfterItsHandOver) {
  BotBench b;
  request_shot(b.bot, b.mode.shot_dir, "02-gather.png", 0.0f);
  // The later delay of 0.5 s is ignored: the entry that is already waiting keeps its 0.0.
  request_shot(b.bot, b.mode.shot_dir, "02-gather.png", 0.5f);
  ASSERT_EQ(b.bot.pending_shots.size(), 1u);
  EXPECT_EQ(b.bot.pending_shots[0], (PendingShot{(b.mode.shot_dir / "02-gather.png").string(), 0.0f}));
  ScreenshotQueue q;
  hand_over_due_shots(b.bot, q, kFrame, false);
  EXPECT_TRUE(b.bot.pending_shots.empty());
  EXPECT_EQ(q.pending, (std::vector<std::string>{(b.mode.shot_dir / "02-gather.png").string()}));
  EXPECT_EQ(b.bot.requested_shots, q.pending);
  // Verification starts at hand-over with age 0 and no retakes used.
  EXPECT_EQ(b.bot.verifying_shots, (std::vector<ShotVerify>{{q.pending[0], 0.0f, 0}}));
  request_shot(b.bot, b.mode.shot_dir, "02-gather.png", 0.0f);
  EXPECT_TRUE(b.bot.pending_shots.empty()) << "already handed over";
  EXPECT_TRUE(shot_requested(b.bot, "02-gather.png"));
  EXPECT_FALSE(shot_requested(b.bot, "04-smelt.png"));
}

TEST(BotShots, DelaysCountDownAndAMinimisedWindowHoldsDueShots) {
  BotBench b;
  request_shot(b.bot, b.mode.shot_dir, "01-start.png", 0.12f);
  ScreenshotQueue q;
  hand_over_due_shots(b.bot, q, kFrame, false);
  hand_over_due_shots(b.bot, q, kFrame, false);
  ASSERT_EQ(b.bot.pending_shots.size(), 1u);
  // Two frames take 0.10 s off the 0.12 s delay, leaving 0.02 s.
  EXPECT_NEAR(b.bot.pending_shots[0].delay, 0.02f, 1e-6f);
  // This frame takes the delay below zero, so the shot is due. The iconic flag keeps it out of the
  // queue and sets a fresh 0.08 s wait instead of dropping it.
  hand_over_due_shots(b.bot, q, kFrame, true);
  ASSERT_EQ(b.bot.pending_shots.size(), 1u);
  EXPECT_FLOAT_EQ(b.bot.pending_shots[0].delay, 0.08f) << "due while minimised: waits 0.08 s";
  EXPECT_TRUE(q.pending.empty());
  // A step of exactly 0.08 s brings the delay to zero, which already counts as due.
  hand_over_due_shots(b.bot, q, 0.08f, false);
  EXPECT_EQ(q.pending.size(), 1u);
}

// The size limit is strict: 5001 bytes pass and 5000 do not. A bad file costs one retake and one
// log line, and its entry stays under verification while the retake waits.
TEST(BotShots, AFileMustBeLargerThan5000BytesAfterItsAge) {
  // (bytes written, good after the first check, retakes logged)
  const std::tuple<std::size_t, bool, std::size_t> cases[] = {{5001, true, 0}, {5000, false, 1}};
  for (const auto& [bytes, good, retakes] : cases) {
    SCOPED_TRACE(bytes);
    BotBench b;
    request_shot(b.bot, b.mode.shot_dir, "a.png", 0.0f);
    ScreenshotQueue q;
    // 24 frames: 1.2 s, past both the first check (0.9 s) and the retake mark (1.1 s).
    run_frames(b.bot, q, 24, [n = bytes](const std::string& p) { write_bytes(p, n); });
    // The run stops at 1.2 s, before the 0.4 s delay of the retake can run out, so the new request
    // is still pending and not yet handed over.
    EXPECT_EQ(b.bot.pending_shots.size(), retakes) << "a retake is asked for 0.4 s later";
    EXPECT_EQ(b.bot.verifying_shots.empty(), good);
    EXPECT_EQ(all_shots_good(b.bot), good);
    EXPECT_EQ(b.bot.log.size(), retakes);
    if (retakes) {
      EXPECT_NE(b.bot.log[0].find("снимок " + b.bot.requested_shots[0] + " пустой (5000 байт) — переснимаю, попытка 1"),
                std::string::npos);
    }
  }
}

// The four hand-overs are the first request and three retakes. The log gets a line for each retake
// and a last one for giving up, so it also holds four. 200 frames give 10 s, enough for all the
// rounds.
TEST(BotShots, AShotThatStaysEmptyIsHandedOverFourTimesThenGivenUp) {
  BotBench b;
  request_shot(b.bot, b.mode.shot_dir, "a.png", 0.0f);
  ScreenshotQueue q;
  run_frames(b.bot, q, 200, [](const std::string& p) { write_bytes(p, 10); });
  EXPECT_EQ(q.requested.size(), 4u);
  EXPECT_EQ(b.bot.requested_shots.size(), 1u) << "no duplicates";
  EXPECT_EQ(b.bot.failed_shots, b.bot.requested_shots);
  EXPECT_TRUE(b.bot.verifying_shots.empty());
  EXPECT_TRUE(b.bot.pending_shots.empty());
  ASSERT_EQ(b.bot.log.size(), 4u);
  EXPECT_NE(b.bot.log[2].find("попытка 3"), std::string::npos);
  EXPECT_NE(b.bot.log[3].find("НЕ УДАЛОСЬ получить корректный снимок " + b.bot.requested_shots[0]), std::string::npos);
  write_bytes(b.bot.requested_shots[0], 9000);
  EXPECT_FALSE(all_shots_good(b.bot)) << "a failed shot spoils the run even if the file turns up later";
}

TEST(BotShots, APictureLeftByAnEarlierRunNeverCounts) {
  BotBench b;
  const fs::path old = b.mode.shot_dir / "05-complete.png";
  // At 900000 bytes the old picture would pass the size check, so only its removal at hand-over
  // keeps it from counting.
  write_bytes(old, 900000);
  request_shot(b.bot, b.mode.shot_dir, "05-complete.png", 0.0f);
  ScreenshotQueue q;
  hand_over_due_shots(b.bot, q, kFrame, false);
  EXPECT_FALSE(fs::exists(old)) << "the target is cleared when the request is handed over";
  EXPECT_FALSE(shot_file_check(b.bot.requested_shots, "05-complete.png").value());
  // The renderer never delivers: the old picture does not come back, and the shot is given up.
  run_frames(b.bot, q, 200, [](const std::string&) {});
  EXPECT_FALSE(all_shots_good(b.bot));
  EXPECT_EQ(b.bot.failed_shots, b.bot.requested_shots);
  EXPECT_EQ(count_good_shot_files(b.bot.requested_shots), 0u);
}

TEST(BotShots, ChecksOfExpectedNames) {
  BotBench b;
  const std::string good = (b.mode.shot_dir / "01-start.png").string();
  const std::string small = (b.mode.shot_dir / "02-gather.png").string();
  write_bytes(good, 6000);
  write_bytes(small, 100);
  const std::vector<std::string> requested = {good, small, (b.mode.shot_dir / "03-missing.png").string()};
  // Each row holds the name, whether it was requested and whether its file is good. A requested
  // file that was never written differs from a name nobody asked for only in the middle value.
  EXPECT_EQ(check_expected_shots({"01-start.png", "02-gather.png", "03-missing.png", "04-smelt.png"}, requested),
            (std::vector<ShotCheck>{{"01-start.png", true, true},
                                    {"02-gather.png", true, false},
                                    {"03-missing.png", true, false},
                                    {"04-smelt.png", false, false}}));
  EXPECT_EQ(count_good_shot_files(requested), 1u);
  // An empty optional means the name was not requested; a requested shot with a bad or absent file
  // gives false instead.
  EXPECT_EQ(shot_file_check(requested, "04-smelt.png"), std::nullopt);
  EXPECT_EQ(shot_file_size(requested[2]), 0u);
  BotState empty;
  EXPECT_FALSE(all_shots_good(empty)) << "nothing requested is not a success";

  // A scenario's verdict on its named files: every one good, and none given up on.
  EXPECT_TRUE(named_shots_good(b.bot, b.mode.shot_dir, {"01-start.png"}));
  EXPECT_FALSE(named_shots_good(b.bot, b.mode.shot_dir, {"01-start.png", "02-gather.png"}));
  EXPECT_FALSE(named_shots_good(b.bot, b.mode.shot_dir, {"01-start.png", "04-smelt.png"}));
  // The given-up file is not among the names asked about below, yet the verdict turns false: one
  // failed shot spoils it for good files too.
  b.bot.failed_shots.push_back(small);
  EXPECT_FALSE(named_shots_good(b.bot, b.mode.shot_dir, {"01-start.png"}));
}

}  // namespace
}  // namespace korvan::app
