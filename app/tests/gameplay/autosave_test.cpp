// The five-second autosave: when it writes, what the HUD line shows, which failures are toasted, and
// that self-play never touches the player's save.
#include "gameplay/autosave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/new_game.h"
#include "main/schedules.h"
#include "save/save.h"
#include "support/temp_dir.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Checks autosave_frame at three levels: against a scripted save function, against the real
// save_game, and inside the complete app. The function adds frame time to the caller's SaveStatus,
// calls the save function once five seconds have gathered, and takes nullopt as success and a
// string as the error. It returns a toast only when that error differs from the one remembered in
// last_error. The tests therefore keep one status across calls and often pass 5.0f, so that a
// single call is a full period.
Mode mode_in(const fs::path& dir, bool bot) {
  Mode m;
  m.save_path = dir / "savegame.json";
  m.bot_save_path = dir / "savegame.bot.json";
  m.shot_dir = dir / "shots";
  m.bot = bot;
  return m;
}

TEST(Autosave, ClockTextIsShownAtUtcPlusThree) {
  // 21:59:58 UTC on some day.
  EXPECT_EQ(saved_clock_text(86400LL * 20000 + 21 * 3600 + 59 * 60 + 58), "00:59:58");
  EXPECT_EQ(saved_clock_text(0), "03:00:00");
  // A time before the epoch reads as zero; without that, -5 would show 02:59:55.
  EXPECT_EQ(saved_clock_text(-5), "03:00:00");
}

// Hands out the answers in order, one per save. at() throws once they run out, so a save beyond
// the script cannot pass unnoticed. The returned function captures this, so the Scripted object
// has to outlive it and stay where it is.
struct Scripted {
  std::vector<std::optional<std::string>> answers;
  std::size_t calls = 0;
  SaveFn fn() {
    return [this](const fs::path&, const GameState&) { return answers.at(calls++); };
  }
};

TEST(Autosave, SavesOnceEveryFiveSeconds) {
  SaveStatus st;
  Scripted s{{std::nullopt, std::nullopt}};
  const GameState g = new_game(1);
  Mode m;
  const auto save = s.fn();
  // 299 frames of 1/60 s stay below 5 s; the 300th completes the period (within float rounding, so
  // run a few more).
  for (int i = 0; i < 290; ++i) EXPECT_FALSE(autosave_frame(st, m, g, 1.0f / 60, save, 0));
  EXPECT_EQ(s.calls, 0u);
  for (int i = 0; i < 20; ++i) autosave_frame(st, m, g, 1.0f / 60, save, 0);
  EXPECT_EQ(s.calls, 1u);
  EXPECT_EQ(st.saves, 1u);
  EXPECT_EQ(st.last_saved, "03:00:00");
  EXPECT_FALSE(st.last_error);
}

// A world grown past what the loader takes is not written (the file on disk stays whole), and the
// player hears of it once, however the world goes on growing.
TEST(Autosave, AWorldTooLargeToLoadBackIsToldOnce) {
  TempDir t;
  const Mode m = mode_in(t.path, false);
  // A small valid save goes in first, so that its unchanged size can show that the refused write
  // did not replace it.
  ASSERT_EQ(save_game(m.save_path, new_game(3)), std::nullopt);
  const std::uintmax_t kept = fs::file_size(m.save_path);
  GameState g = new_game(3);
  BuildingState b;
  b.kind = BuildingType::storage;
  b.x = 20.5f;
  b.z = 20.5f;
  // The id alone is as long as the limit, so the written text exceeds it whatever else the state
  // holds.
  b.id = std::string(kMaxSaveBytes, 'x');  // any text is a building id
  g.buildings.push_back(b);
  SaveStatus st;
  const SaveFn save = [](const fs::path& p, const GameState& s) { return save_game(p, s); };
  std::vector<ToastEvent> toasts;
  for (int period = 0; period < 3; ++period) {
    // The world is a different size in each period, yet one toast is expected: the error text must
    // not carry the size, or it would count as a new failure each time.
    g.buildings[0].id += "x";
    if (auto toast = autosave_frame(st, m, g, 5.0f, save, 0)) toasts.push_back(*toast);
  }
  const std::string e = "Не удалось сохранить: сохранение больше 64 МиБ, игра не смогла бы его загрузить.";
  EXPECT_EQ(toasts, (std::vector<ToastEvent>{{"Автосохранение не удалось: " + e, ToastKind::Error}}));
  EXPECT_EQ(st.last_error, e);
  EXPECT_EQ(st.saves, 0u);
  EXPECT_EQ(fs::file_size(m.save_path), kept);
}

TEST(Autosave, EachNewFailureIsToastedOnce) {
  SaveStatus st;
  st.last_saved = "01:02:03";
  // Toasts come from answers 1, 3, 4 and 6. The second A repeats the remembered error, while the
  // last A follows a success, which has cleared it.
  Scripted s{{"A", "A", "B", "A", std::nullopt, "A"}};
  const GameState g = new_game(1);
  const auto save = s.fn();
  std::vector<std::string> toasts;
  for (int i = 0; i < 6; ++i)
    if (auto t = autosave_frame(st, Mode{}, g, 5.0f, save, 0)) {
      EXPECT_EQ(t->kind, ToastKind::Error);
      toasts.push_back(t->text);
    }
  EXPECT_EQ(toasts, (std::vector<std::string>{"Автосохранение не удалось: A", "Автосохранение не удалось: B",
                                              "Автосохранение не удалось: A", "Автосохранение не удалось: A"}));
  EXPECT_EQ(st.last_error, "A");
  EXPECT_EQ(st.saves, 1u);
}

TEST(Autosave, SelfPlayAndAHeldPathNeverSave) {
  const GameState g = new_game(1);
  // With no answers scripted, the first call to the save function would throw.
  Scripted s{{}};
  const auto save = s.fn();
  SaveStatus bot;
  Mode m;
  m.bot = true;
  for (int i = 0; i < 10; ++i) autosave_frame(bot, m, g, 5.0f, save, 0);
  // Comparing the whole status shows that self-play does not even gather time towards a save.
  EXPECT_EQ(bot, SaveStatus{});
  SaveStatus held;
  held.autosave_held = true;
  for (int i = 0; i < 10; ++i) autosave_frame(held, Mode{}, g, 5.0f, save, 0);
  EXPECT_EQ(s.calls, 0u);
}

TEST(Autosave, HeadlessPlayWritesTheSaveWithinFiveSeconds) {
  TempDir t;
  ecs::App app;
  const Mode m = mode_in(t.path, false);
  build_app(app, m, real_sources());
  // 290 frames end just before five seconds and the next 20 cross it, so exactly one save is
  // expected.
  app.run_frames(290, 1.0f / 60);
  EXPECT_FALSE(fs::exists(m.save_path));
  app.run_frames(20, 1.0f / 60);
  ASSERT_TRUE(fs::exists(m.save_path));
  EXPECT_EQ(app.world().resource<SaveStatus>()->saves, 1u);
  EXPECT_TRUE(load_game(m.save_path).ok());
}

TEST(Autosave, HeadlessSelfPlayLeavesThePlayersSaveAlone) {
  TempDir t;
  ecs::App app;
  const Mode m = mode_in(t.path, true);
  build_app(app, m, real_sources());
  // 700 frames are about 11.7 s, long enough for two autosaves if self-play made them.
  app.run_frames(700, 1.0f / 60);
  EXPECT_FALSE(fs::exists(m.save_path));
  EXPECT_EQ(*app.world().resource<SaveStatus>(), SaveStatus{});
}

}  // namespace
}  // namespace korvan::app
