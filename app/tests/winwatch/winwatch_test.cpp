// The window watchdog's decisions, on a window that only records what is done to it.
#include "winwatch/winwatch.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

namespace korvan::app {
namespace {

// Runs watch_pass by hand on an in-memory window, so that each decision shows as a changed field,
// a counter or a log line. Watch holds the window together with the loop state that carries over
// between passes, and a test edits the window from one pass to the next to play the user. The last
// test calls publish_watched_window instead; it works on the process-wide WATCH_WINDOW,
// WATCH_STARTED and default logger, so it sets them up first and resets them at its end.
struct FakeWindow : WatchedWindow {
  WatchStyle current;
  int x = 100, y = 100, width = 1440, height = 900;
  int screen_w = 1600, screen_h = 1000;
  bool minimised = false, mapped = true, focused = false, rect_fails = false;
  int style_writes = 0, moves = 0, shows = 0;

  WatchStyle style() override { return current; }
  void set_style(const WatchStyle& s) override {
    current = s;
    ++style_writes;
  }
  void move_to(int nx, int ny) override {
    x = nx;
    y = ny;
    ++moves;
  }
  // Clears both ways of being out of sight, since one call has to bring back a minimised window as
  // well as an unmapped one. The position is left alone: parking again is up to the pass.
  void show_without_activation() override {
    minimised = false;
    mapped = true;
    ++shows;
  }
  bool iconic() override { return minimised; }
  // A minimised window counts as not visible too, while mapped = false hides it without making
  // iconic() true. The two kinds of hiding can thus be told apart.
  bool visible() override { return mapped && !minimised; }
  bool is_foreground() override { return focused; }
  // Right and bottom are one past the last pixel: x = -1440 with width 1440 gives right = 0, which
  // does not reach the screen, and x = -1439 gives 1, which does.
  std::optional<ScreenRect> rect() override {
    if (rect_fails) return std::nullopt;
    return ScreenRect{x, y, x + width, y + height};
  }
  std::pair<int, int> screen_size() override { return {screen_w, screen_h}; }
};

struct Watch {
  FakeWindow window;
  WatchLoopState state;
  std::vector<std::string> lines;
  void pass() {
    watch_pass(window, state, [this](const std::string& l) { lines.push_back(l); });
  }
};

TEST(WindowWatch, TheFirstPassRestylesAndParks) {
  Watch w;
  w.pass();
  EXPECT_EQ(w.window.current, (WatchStyle{true, true, false}));
  EXPECT_EQ(w.window.style_writes, 1);
  EXPECT_EQ(w.window.moves, 2) << "the move that applies the style, then the ordinary one";
  EXPECT_EQ(std::pair(w.window.x, w.window.y), std::pair(-4000, 80));
  EXPECT_EQ(
      w.lines,
      (std::vector<std::string>{
          "[winwatch] bot-окно уведено за экран (-4000, 80), TOOLWINDOW|NOACTIVATE; фокус пользователя не трогаем"}));
  EXPECT_FALSE(w.state.first_pass);
  // The parked window spans -4000 to -2560 across, wholly left of the screen, so the second pass
  // finds nothing to do.
  w.pass();
  EXPECT_EQ(w.window.style_writes, 1) << "restyled once per thread";
  EXPECT_EQ(w.window.moves, 2) << "a parked window does not overlap the screen and is left alone";
  EXPECT_EQ(w.lines.size(), 1u);
}

// With the wanted style already there, the style write is skipped and so is the extra move that
// applies it: one move instead of two.
TEST(WindowWatch, AnAlreadyStyledWindowIsOnlyMoved) {
  Watch w;
  w.window.current = WatchStyle{true, true, false};
  w.pass();
  EXPECT_EQ(w.window.style_writes, 0);
  EXPECT_EQ(w.window.moves, 1);
  EXPECT_EQ(w.window.x, -4000);
}

TEST(WindowWatch, AMinimisedWindowIsRestoredEveryTimeAndLoggedSixTimes) {
  Watch w;
  w.pass();
  for (int i = 0; i < 10; ++i) {
    w.window.minimised = true;
    w.pass();
    EXPECT_FALSE(w.window.minimised);
    EXPECT_FALSE(WINDOW_ICONIC.load()) << "cleared once restored";
  }
  EXPECT_EQ(w.window.shows, 10);
  EXPECT_EQ(w.state.restores, 10u);
  // One line from the parking in the first pass plus six for the ten restores; the count in
  // state.restores runs on past the logging limit.
  ASSERT_EQ(w.lines.size(), 7u);
  EXPECT_EQ(w.lines[1], "[winwatch] свёрнутое/скрытое окно возвращено за экран без активации (раз 1)");
  EXPECT_EQ(w.lines[6], "[winwatch] свёрнутое/скрытое окно возвращено за экран без активации (раз 6)");
  w.window.mapped = false;  // hidden, not minimised
  w.pass();
  EXPECT_EQ(w.state.restores, 11u);
  EXPECT_EQ(w.window.x, -4000);
}

TEST(WindowWatch, AFocusedWindowStaysWhereTheUserPutItAndIsParkedOnceItLosesTheFocus) {
  Watch w;
  w.pass();
  for (int i = 0; i < 6; ++i) {
    w.window.x = 200;  // the user drags it onto the screen and keeps it focused
    w.window.focused = true;
    w.pass();
    EXPECT_EQ(w.window.x, 200);
    // Only the focus changes here. The window still spans 200 to 1640 on a 1600 wide screen, so
    // losing the focus is what gets it parked.
    w.window.focused = false;
    w.pass();
    EXPECT_EQ(w.window.x, -4000);
  }
  EXPECT_EQ(w.state.reparks, 6u);
  // Six re-parks leave four lines: this message has its own, lower limit than the restore message.
  EXPECT_EQ(std::count(w.lines.begin(), w.lines.end(), "[winwatch] окно снова уведено за экран (без активации)"), 4);
}

TEST(WindowWatch, OnScreenMeansOverlappingThePrimaryScreen) {
  // (left, top, re-parked)
  const std::tuple<int, int, bool> cases[] = {
      {-4000, 80, false}, {-1440, 0, false}, {-1439, 0, true}, {1599, 999, true},
      {1600, 0, false},   {0, 1000, false},  {0, -900, false}, {0, -899, true},
  };
  for (const auto& [left, top, reparked] : cases) {
    SCOPED_TRACE(::testing::Message() << left << ", " << top);
    Watch w;
    // Parks the window without counting a re-park, so the 0 or 1 checked below comes from the
    // second pass alone.
    w.pass();
    w.window.x = left;
    w.window.y = top;
    w.pass();
    EXPECT_EQ(w.state.reparks, reparked ? 1u : 0u);
  }
  Watch w;
  w.pass();
  w.window.x = 10;
  // At x = 10 the window does overlap the screen, so it would be parked if its rectangle could be
  // read.
  w.window.rect_fails = true;
  w.pass();
  EXPECT_EQ(w.window.x, 10) << "no rectangle, no test";
}

TEST(WindowWatch, TheDriverSeesTheMinimisedFlagUntilTheWindowIsRestored) {
  struct Recording final : FakeWindow {
    bool flag_while_restoring = false;
    // Samples the flag from inside the restore call, because it is already cleared by the time
    // watch_pass returns.
    void show_without_activation() override {
      flag_while_restoring = WINDOW_ICONIC.load();
      FakeWindow::show_without_activation();
    }
  };
  Recording win;
  WatchLoopState st;
  // Enters as a later pass, without the restyling and parking of the first.
  st.first_pass = false;
  win.minimised = true;
  watch_pass(win, st, [](const std::string&) {});
  EXPECT_TRUE(win.flag_while_restoring);
  EXPECT_FALSE(WINDOW_ICONIC.load());
}

TEST(WindowWatch, PublishingOnlyInSelfPlayWithTheWatchOn) {
  std::ostringstream log;
  auto previous = spdlog::default_logger();
  // The sink keeps a reference to the local stream, so the previous logger must be back in place
  // before log is destroyed.
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("t", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
  WATCH_WINDOW.store(0);
  WATCH_STARTED.store(false);
  int starts = 0;
  // Stands in for starting the thread: it only counts the calls and reports success.
  const auto start = [&] {
    ++starts;
    return true;
  };
  Mode play;
  Mode bot;
  bot.bot = true;
  const PrimaryWindow window{0x2a00003};
  const BotWatch on{[] { return true; }};
  const BotWatch off{[] { return false; }};
  // Each of the three calls breaks one condition: not a bot game, the watch switched off, no
  // window handle. None may store a handle, start anything or log.
  EXPECT_FALSE(publish_watched_window(play, on, window, start));
  EXPECT_FALSE(publish_watched_window(bot, off, window, start));
  EXPECT_FALSE(publish_watched_window(bot, on, PrimaryWindow{}, start));
  EXPECT_EQ(WATCH_WINDOW.load(), 0u);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(log.str().empty());

  EXPECT_TRUE(publish_watched_window(bot, on, window, start));
  EXPECT_EQ(WATCH_WINDOW.load(), 0x2a00003u);
  EXPECT_NE(log.str().find("[winwatch] X11-окно получено от движка: 0x2a00003"), std::string::npos) << log.str();
  EXPECT_FALSE(publish_watched_window(bot, on, window, start));
  // False means that no thread was started by this call, not that the handle was ignored: the new
  // one is stored all the same.
  EXPECT_FALSE(publish_watched_window(bot, on, PrimaryWindow{0x2c00001}, start));
  EXPECT_EQ(WATCH_WINDOW.load(), 0x2c00001u) << "a new window is followed";
  EXPECT_EQ(starts, 1) << "one thread per process";

  // The checks above are EXPECT and not ASSERT, so a failed one still gets here and later tests in
  // the process find the globals reset.
  WATCH_WINDOW.store(0);
  WATCH_STARTED.store(false);
  spdlog::set_default_logger(previous);
}

}  // namespace
}  // namespace korvan::app
