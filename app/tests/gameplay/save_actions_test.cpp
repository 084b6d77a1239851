// Saving and loading by key, the two overlays and the technology tree, through the running shell.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>

#include "gameplay/save_actions.h"
#include "research/research.h"
#include "save/save.h"
#include "support/shell_harness.h"

namespace korvan::app {
namespace {

using testing::Shell;

// Gives the file's bytes unchanged. A file that cannot be opened reads as an empty string, so
// callers check for that before comparing.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(SaveActions, ClockTextIsThreeHoursAheadOfUtc) {
  const std::int64_t day = 86400;
  // 21:15:07 UTC plus three hours passes midnight, so the hour wraps to 00 and the day is dropped.
  EXPECT_EQ(save_clock_text(20000 * day + 21 * 3600 + 15 * 60 + 7), "00:15:07");
  EXPECT_EQ(save_clock_text(0), "03:00:00");
  // Negative times count as 0. Without that, -5000 + 10800 = 5800 s would read 01:36:40.
  EXPECT_EQ(save_clock_text(-5000), "03:00:00") << "a clock before 1970";
  EXPECT_EQ(save_clock_text(20000 * day + 20 * 3600 + 59 * 60 + 59), "23:59:59");
}

TEST(SaveActions, GameTimeText) {
  // The fraction is cut, not rounded: 125 s is 2 min 5 s, where rounding would show 02:06.
  EXPECT_EQ(game_time_text(125.9f), "02:05");
  EXPECT_EQ(game_time_text(-3.0f), "00:00");
  EXPECT_EQ(game_time_text(std::numeric_limits<float>::quiet_NaN()), "00:00");
  // 4294967295 = 71582788 * 60 + 15. The value has to be limited before the conversion, as a float
  // too large for the integer type has no defined result.
  EXPECT_EQ(game_time_text(1e20f), "71582788:15") << "the largest 32-bit count of seconds";
  EXPECT_EQ(game_time_text(6000.0f), "100:00") << "minutes do not wrap";
}

TEST(SaveActions, SaveThenLoadGivesBackTheSameGame) {
  Shell sh;
  sh.state().time = 125.9f;
  // Set by hand so that the check below can see the save release it.
  sh.res<SaveStatus>().autosave_held = true;
  const GameState saved = sh.state();
  // With a frame of 0 s the game clock stands still, so the file holds exactly the state copied
  // above.
  sh.tap({SDL_SCANCODE_F5}, 0);
  // toasts() also empties the list, so the later comparison sees only the load's toast.
  std::vector<ToastEvent> t = sh.toasts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kind, ToastKind::Success);
  ASSERT_TRUE(starts_with(t[0].text, "Игра сохранена · ")) << t[0].text;
  const SaveStatus& st = sh.res<SaveStatus>();
  ASSERT_TRUE(st.last_saved);
  EXPECT_EQ(t[0].text, "Игра сохранена · " + *st.last_saved);
  // Eight characters, as in "12:34:56".
  EXPECT_EQ(st.last_saved->size(), 8u);
  EXPECT_EQ(st.saves, 1u);
  EXPECT_FALSE(st.last_error);
  EXPECT_FALSE(st.autosave_held) << "the player's own save releases the save path";

  // Play on, pick a tool, show the cycle overlay; F9 brings the saved game back.
  sh.tap({SDL_SCANCODE_W}, 0.05f);
  sh.tap({SDL_SCANCODE_3}, 0.05f);
  sh.res<Overlay>() = Overlay{1.5f, true};
  ASSERT_NE(sh.state(), saved);
  const u32 gen = sh.res<WorldReset>().generation;
  sh.tap({SDL_SCANCODE_F9}, 0);
  EXPECT_EQ(sh.state(), saved);
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{
                {"Сохранение загружено · построек: 0, правок вокселя: 0, время: 02:05", ToastKind::Success}}));
  EXPECT_EQ(sh.res<WorldReset>().generation, gen + 1);
  // The tool and the overlay are not part of GameState, so the equality above says nothing of
  // them; the load has to reset them separately.
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
  EXPECT_EQ(sh.res<Overlay>(), (Overlay{0, false}));
  EXPECT_EQ(sh.res<SaveStatus>().saves, 1u) << "a load is not counted as a save";
  EXPECT_FALSE(sh.res<LastLoaded>().state) << "the player's load leaves the start-up copy alone";
}

TEST(SaveActions, FailedLoadKeepsTheGame) {
  // The first round has no file at all, the second one cut off in the middle of a key.
  for (const bool damaged : {false, true}) {
    Shell sh;
    if (damaged) std::ofstream(sh.mode().save_path) << "{\"format\": \"project-korvan-save\", \"vers";
    const GameState before = sh.state();
    const u32 gen = sh.res<WorldReset>().generation;
    sh.tap({SDL_SCANCODE_F9}, 0);
    // The expected reason comes from load_game on the same path, so this test does not depend on
    // its wording.
    const SaveResult<GameState> expected = load_game(sh.mode().save_path);
    ASSERT_FALSE(expected.ok());
    EXPECT_EQ(sh.toasts(),
              (std::vector<ToastEvent>{{"Не удалось загрузить сохранение: " + expected.error(), ToastKind::Error}}));
    EXPECT_EQ(sh.res<SaveStatus>().last_error, expected.error());
    EXPECT_EQ(sh.state(), before);
    // An unchanged generation means that no world reset was announced for a load that failed.
    EXPECT_EQ(sh.res<WorldReset>().generation, gen);
  }
}

TEST(SaveActions, SaveIntoAnUnwritablePathReportsTheError) {
  Shell sh;
  // A plain file stands where a directory is needed. That makes the save fail for root too, which
  // missing permissions would not.
  std::ofstream(sh.dir.path / "not-a-dir") << "x";
  Mode& m = sh.res<Mode>();
  m.save_path = sh.dir.path / "not-a-dir" / "savegame.json";
  sh.tap({SDL_SCANCODE_F5}, 0);
  const std::vector<ToastEvent> t = sh.toasts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kind, ToastKind::Error);
  ASSERT_TRUE(sh.res<SaveStatus>().last_error);
  EXPECT_EQ(t[0].text, "Не удалось сохранить игру: " + *sh.res<SaveStatus>().last_error);
  EXPECT_EQ(sh.res<SaveStatus>().saves, 0u);
  EXPECT_FALSE(sh.res<SaveStatus>().last_saved);
}

TEST(SaveActions, FailedSaveLeavesTheOldFileWhole) {
  Shell sh;
  sh.tap({SDL_SCANCODE_F5}, 0);
  const std::string old = read(sh.mode().save_path);
  ASSERT_FALSE(old.empty());
  // Drops the first save's toast, so that the single one expected later is the failure's.
  sh.toasts();
  // Makes the new content differ from the old; otherwise a file that was overwritten could pass
  // for one left whole.
  sh.state().time = 500.0f;
  // The file system refuses to let the new file grow (root ignores permissions, not this limit).
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // the write returns an error instead, and the save can report it.
  const auto prev = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without privileges.
  tight.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  sh.tap({SDL_SCANCODE_F5}, 0);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler apply to the whole process, so both are put back before any check can leave
  // the test. The limit goes first: while it is tight, the signal must stay ignored.
  std::signal(SIGXFSZ, prev);
  const std::vector<ToastEvent> t = sh.toasts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kind, ToastKind::Error);
  EXPECT_TRUE(starts_with(t[0].text, "Не удалось сохранить игру: ")) << t[0].text;
  EXPECT_EQ(read(sh.mode().save_path), old);
  // Still the 1 from the first save: a failed one is not counted.
  EXPECT_EQ(sh.res<SaveStatus>().saves, 1u);
  // A later good save clears the error.
  sh.tap({SDL_SCANCODE_F5}, 0);
  EXPECT_FALSE(sh.res<SaveStatus>().last_error);
}

TEST(SaveActions, SelfPlaySaveAndLoadUseTheirOwnFile) {
  Shell sh(true);
  // 61 s is the 01:01 in the load's toast below.
  sh.state().time = 61.0f;
  const GameState saved = sh.state();
  sh.act({act::SaveBot{}}, 0);
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Сохранено (bot): savegame.bot.json", ToastKind::Info}}));
  EXPECT_TRUE(std::filesystem::exists(sh.mode().bot_save_path));
  EXPECT_FALSE(std::filesystem::exists(sh.mode().save_path));
  sh.state().time = 99.0f;
  sh.act({act::LoadBot{}}, 0);
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{
                             {"Сохранение загружено · построек: 0, конвейеров: 0, время: 01:01", ToastKind::Success}}));
  EXPECT_EQ(sh.state(), saved);
  // Unlike the player's load, the self-play load also keeps a copy of the loaded state here.
  ASSERT_TRUE(sh.res<LastLoaded>().state);
  EXPECT_EQ(*sh.res<LastLoaded>().state, saved);
}

// The time of the last save is the time the game was last written; neither load writes it.
TEST(SaveActions, ALoadLeavesTheLastSaveTimeAsItWas) {
  for (const bool bot : {false, true}) {
    Shell sh(bot);
    sh.state().time = 42.0f;
    const std::filesystem::path& path = bot ? sh.mode().bot_save_path : sh.mode().save_path;
    // Written with save_game directly, not through an action, so SaveStatus knows of no save in
    // this run.
    ASSERT_EQ(save_game(path, sh.state()), std::nullopt);
    sh.state().time = 50.0f;
    SaveStatus& st = sh.res<SaveStatus>();
    // Planted so that the check below can see a good load clear it.
    st.last_error = "an earlier failure";
    sh.act({bot ? GameAction{act::LoadBot{}} : GameAction{act::Load{}}}, 0);
    ASSERT_EQ(sh.state().time, 42.0f) << bot;
    EXPECT_FALSE(st.last_saved) << "no save was made in this run, bot " << bot;
    EXPECT_FALSE(st.last_error) << bot;
    EXPECT_EQ(st.saves, 0u) << bot;

    // The second round starts with a time already set: the load must neither clear it nor replace
    // it.
    st.last_saved = "12:34:56";
    sh.act({bot ? GameAction{act::LoadBot{}} : GameAction{act::Load{}}}, 0);
    EXPECT_EQ(st.last_saved, "12:34:56") << bot;
  }
}

TEST(SaveActions, OverlaysAreDismissed) {
  Shell sh;
  sh.res<Overlay>() = Overlay{2.0f, true};
  sh.res<M4Overlay>() = M4Overlay{1.0f, false, true};
  sh.act({act::DismissOverlay{}, act::DismissM4Overlay{}}, 0);
  EXPECT_EQ(sh.res<Overlay>(), (Overlay{2.0f, false})) << "the timer is left alone";
  // Here the timer does go back to 0, unlike the stage overlay's.
  EXPECT_EQ(sh.res<M4Overlay>(), (M4Overlay{0, false, false}));
}

TEST(SaveActions, TreeOpensOnTheSuggestionAndDropsTheTool) {
  Shell sh;
  sh.tap({SDL_SCANCODE_5});
  ASSERT_NE(sh.res<Selection>().tool, kNoTool);
  sh.tap({SDL_SCANCODE_T});
  EXPECT_TRUE(sh.res<ResearchUi>().open);
  EXPECT_EQ(sh.res<ResearchUi>().cursor, static_cast<std::size_t>(suggested_tech(sh.state())));
  EXPECT_EQ(sh.res<Selection>().tool, kNoTool);
  // Set by hand, since the suggested entry the tree opened on need not be the first row.
  sh.res<ResearchUi>().cursor = 0;
  sh.tap({SDL_SCANCODE_W});
  EXPECT_EQ(sh.res<ResearchUi>().cursor, 6u) << "up from the first row wraps to the last";
  sh.tap({SDL_SCANCODE_DOWN});
  EXPECT_EQ(sh.res<ResearchUi>().cursor, 0u);
  sh.tap({SDL_SCANCODE_ESCAPE});
  EXPECT_FALSE(sh.res<ResearchUi>().open);
}

TEST(SaveActions, OverlaysBlockTheTree) {
  Shell sh;
  sh.res<Overlay>().visible = true;
  sh.act({act::ToggleResearch{}}, 0);
  EXPECT_FALSE(sh.res<ResearchUi>().open);
  // The overlay alone blocked the toggle: once it is hidden, the same action opens the tree.
  sh.res<Overlay>().visible = false;
  sh.act({act::ToggleResearch{}}, 0);
  ASSERT_TRUE(sh.res<ResearchUi>().open);
  // Also an open tree stays open while an overlay is shown or armed.
  sh.res<M4Overlay>().pending = true;
  // The toggle is refused in both directions, and pending is enough for that, before the final
  // overlay is visible.
  sh.act({act::ToggleResearch{}}, 0);
  EXPECT_TRUE(sh.res<ResearchUi>().open);
}

TEST(SaveActions, ResearchToggleStartsPausesAndExplains) {
  Shell sh;
  // The actions of one frame run in order, so the tree is already open when PickTech arrives.
  // Picking an available entry starts its research at once, without a confirmation.
  sh.act({act::ToggleResearch{}, act::PickTech{0}}, 0);
  EXPECT_EQ(sh.state().research.current, TechId::thermal_processing);
  sh.act({act::ConfirmResearch{}}, 0);
  EXPECT_FALSE(sh.state().research.current) << "confirming the current research pauses it";
  sh.toasts();  // the start and the pause are announced by the event feedback
  sh.act({act::PickTech{99}}, 0);
  // 99 is past the end and is clamped to the last index, 6. The cursor moves there although the
  // entry is locked, and the toast names what must be researched first.
  EXPECT_EQ(sh.res<ResearchUi>().cursor, 6u);
  EXPECT_EQ(sh.toasts(),
            (std::vector<ToastEvent>{{"Закрыто: сначала исследуйте «Импульсные накопители»", ToastKind::Info}}));
  sh.act({act::PickTech{2}}, 0);
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Закрыто: сначала исследуйте «Термообработка»", ToastKind::Info}}));
  // Marked as completed directly; it is the entry at index 1, which is picked next.
  sh.state().research.completed.push_back(TechId::deep_drilling);
  sh.act({act::PickTech{1}}, 0);
  EXPECT_EQ(sh.toasts(), (std::vector<ToastEvent>{{"Уже исследовано: Глубокое бурение", ToastKind::Info}}));
  // With the tree closed the panel actions do nothing.
  sh.act({act::ToggleResearch{}, act::PickTech{0}, act::MoveTechCursor{1}, act::ConfirmResearch{}}, 0);
  EXPECT_FALSE(sh.state().research.current);
  // Still 1 from the last pick: the toggle closed the tree first, so the three actions behind it
  // in the same frame had no effect.
  EXPECT_EQ(sh.res<ResearchUi>().cursor, 1u);
}

}  // namespace
}  // namespace korvan::app
