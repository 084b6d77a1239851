// The start-up load: which state a run begins with, what it records and tells, and what becomes of a
// save that fails to load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include "engine/new_game.h"
#include "gameplay/startup_load.h"
#include "save/save.h"
#include "support/temp_dir.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The seed and time act as a label: the Fake's new game carries time 1.0 while a loaded save in
// these tests carries another seed or time, so comparing out.state shows which source the run took
// its state from.
GameState marked(u32 seed, float time) {
  GameState s;
  s.seed = seed;
  s.time = time;
  return s;
}

// Stand-ins that record what was asked of them.
struct Fake {
  // With the defaults a run finds no save file, has no demo state, and would succeed in moving a
  // file aside. A test sets just the members its case depends on.
  PathProbe probe = PathProbe::Absent;
  std::optional<LoadResult> load;  // unset: loading is a test failure
  std::optional<GameState> demo;
  // A path with an empty error stands for a successful move. Tests of a failed move replace it
  // with std::nullopt and the reason.
  MovedAside moved{fs::path("/saves/savegame.json.damaged-1"), {}};
  std::optional<std::string> dir_error;
  int loads = 0, moves = 0;
  std::optional<SetAside> moved_as;
  std::vector<fs::path> dirs;
  std::vector<fs::path> leftovers;  // what the clean-up reports as removed
  std::vector<fs::path> cleaned;    // the save paths it was asked to clean

  // The callbacks capture this, so the Fake has to outlive the StartSources built from it and must
  // not be copied or moved in between. The tests keep it as a local and pass the result straight
  // into plan_initial_state.
  StartSources sources() {
    StartSources s;
    s.new_game = [](u32 seed) { return marked(seed, 1.0f); };
    // The seed is checked here because the returned demo state is fixed by the test and would not
    // show a wrong one.
    s.demo = [this](BotScenario, u32 seed) -> std::optional<GameState> {
      EXPECT_EQ(seed, 20261221u);
      return demo;
    };
    s.probe = [this](const fs::path&) { return probe; };
    s.load = [this](const fs::path&) {
      ++loads;
      EXPECT_TRUE(load.has_value()) << "no load expected";
      // An unset load has already been reported as a failure one line up; the substitute failure
      // lets the plan run on to its end instead of reading an empty optional.
      return load.value_or(LoadResult{LoadFailure{"unexpected"}});
    };
    // The reason is recorded because the returned path is canned: without moved_as a wrong reason
    // could go unseen behind a matching file name.
    s.move_aside = [this](const fs::path&, SetAside why) {
      ++moves;
      moved_as = why;
      return moved;
    };
    s.create_dirs = [this](const fs::path& p) {
      dirs.push_back(p);
      return dir_error;
    };
    s.remove_leftovers = [this](const fs::path& p) {
      cleaned.push_back(p);
      // This check fixes the order. The load counter must still be zero when the clean-up is
      // called, so moving the clean-up after the load fails each test that loads a save.
      EXPECT_EQ(loads, 0) << "cleaned after the load";
      return leftovers;
    };
    return s;
  }
};

// The player's save lies under /saves and the self-play save under /w, so a mix-up of the two
// paths shows in the expected values. With a Fake these paths are never opened.
Mode mode(bool bot, BotScenario scenario) {
  Mode m;
  m.save_path = "/saves/savegame.json";
  m.bot_save_path = "/w/savegame.bot.json";
  m.shot_dir = "/w/screenshots";
  m.bot = bot;
  m.scenario = scenario;
  return m;
}

// An absent file is not an error: the load result stays at its default, meaning not attempted, and
// there is neither a toast nor a log line. The screenshot directory is still asked for.
TEST(StartupLoad, NoFileStartsANewWorldQuietly) {
  Fake f;
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  EXPECT_EQ(out.state, marked(20261221, 1.0f));
  EXPECT_EQ(out.load, StartupLoad{});
  EXPECT_FALSE(out.last_loaded.state);
  EXPECT_FALSE(out.toast);
  EXPECT_TRUE(out.log.empty());
  EXPECT_EQ(f.loads, 0);
  EXPECT_EQ(f.dirs, std::vector<fs::path>{"/w/screenshots"});
}

// What killed runs left beside the save goes before anything else, each file named in the log; a
// self-play run saves to its own file and cleans only beside that one.
TEST(StartupLoad, LeftoversOfInterruptedSavesAreClearedFirst) {
  Fake f;
  f.probe = PathProbe::Present;
  // The load succeeds, so the log should hold three lines: the two removals first, in the order
  // the clean-up reported them, then the line about the loaded save.
  f.load = marked(7, 2.0f);
  f.leftovers = {"/saves/.savegame.json.4242.0.tmp", "/saves/.savegame.json.4243.7.tmp"};
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  EXPECT_EQ(f.cleaned, std::vector<fs::path>{"/saves/savegame.json"});
  ASSERT_EQ(out.log.size(), 3u);
  EXPECT_EQ(out.log[0], (LogLine{false,
                                 "[save] удалён временный файл прерванного сохранения: "
                                 "/saves/.savegame.json.4242.0.tmp"}));
  EXPECT_EQ(out.log[1], (LogLine{false,
                                 "[save] удалён временный файл прерванного сохранения: "
                                 "/saves/.savegame.json.4243.7.tmp"}));

  // Here the probe stays Absent and load stays unset, since this half looks only at which path the
  // clean-up was given.
  Fake bot;
  plan_initial_state(mode(true, BotScenario::Full), bot.sources());
  EXPECT_EQ(bot.cleaned, std::vector<fs::path>{"/w/savegame.bot.json"});
}

TEST(StartupLoad, SaveFileLoaded) {
  Fake f;
  f.probe = PathProbe::Present;
  // Each number in the expected log line comes from here: 12.34 is printed with one decimal as
  // 12.3, then 2 buildings, 3 voxel edits and 5 soil.
  GameState saved = marked(7, 12.34f);
  saved.buildings.resize(2);
  saved.voxel_edits.resize(3);
  saved.inventory[ResourceId::soil] = 5;
  f.load = saved;
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  EXPECT_EQ(out.state, saved);
  // A save read from disk is also kept in last_loaded, unlike a new game or a demo state, where it
  // stays empty.
  EXPECT_EQ(out.last_loaded.state, saved);
  // The members are the error, attempted and loaded, in that order. A failed load is therefore
  // written as a message followed by true, false.
  EXPECT_EQ(out.load, (StartupLoad{std::nullopt, true, true}));
  EXPECT_EQ(out.toast, (ToastEvent{"Сохранение загружено — продолжаем экспедицию", ToastKind::Info}));
  ASSERT_EQ(out.log.size(), 1u);
  EXPECT_EQ(out.log[0], (LogLine{false,
                                 "[save] загружено сохранение /saves/savegame.json (версия state=7, "
                                 "t=12.3s, построек: 2, правок вокселя: 3, грунт: 5)"}));
  EXPECT_FALSE(out.hold_autosave);
}

TEST(StartupLoad, DamagedSaveIsMovedAsideAndNamedInTheToast) {
  Fake f;
  f.probe = PathProbe::Present;
  // A failure built from a bare string carries no newer-version mark, so it takes the damaged
  // route. The Fake's default move result supplies the name damaged-1.
  f.load = LoadResult{std::string("Сохранение повреждено: некорректный JSON.")};
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  EXPECT_EQ(out.state, marked(20261221, 1.0f));
  EXPECT_EQ(out.load, (StartupLoad{"Сохранение повреждено: некорректный JSON.", true, false}));
  EXPECT_FALSE(out.last_loaded.state);
  EXPECT_EQ(f.moves, 1);
  // The file has left the save path, so autosave may write there again without destroying it.
  EXPECT_FALSE(out.hold_autosave);
  ASSERT_TRUE(out.toast);
  EXPECT_EQ(out.toast->kind, ToastKind::Error);
  // The toast gives just the file name of the moved save, while the log line below gives both full
  // paths.
  EXPECT_EQ(out.toast->text,
            "Не удалось загрузить сохранение: Сохранение повреждено: некорректный JSON. — начата новая игра. "
            "Файл сохранён как «savegame.json.damaged-1»");
  ASSERT_EQ(out.log.size(), 2u);
  EXPECT_EQ(out.log[0], (LogLine{true,
                                 "[save] не удалось загрузить сохранение: Сохранение повреждено: "
                                 "некорректный JSON."}));
  EXPECT_EQ(out.log[1], (LogLine{true,
                                 "[save] повреждённое сохранение перенесено: /saves/savegame.json → "
                                 "/saves/savegame.json.damaged-1"}));
}

// A save of a newer version of the game goes aside as well (autosave must not write over it), but
// under a name of its own, and the player is told that this version cannot read it, not that it
// is damaged.
TEST(StartupLoad, ASaveOfANewerVersionIsSetAsideAsSuch) {
  const std::string e =
      "Неподдерживаемая версия сохранения (8). Ожидается версия 7 (поддерживается миграция с версий 1, 2, 3, 4, 5 и 6).";
  Fake f;
  f.probe = PathProbe::Present;
  // The second member marks the failure as a newer version. That flag, not the wording of the
  // message, is what separates this case from damage.
  f.load = LoadResult{LoadFailure{e, true}};
  f.moved = MovedAside{fs::path("/saves/savegame.json.newer-1"), {}};
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  EXPECT_EQ(out.state, marked(20261221, 1.0f));
  EXPECT_EQ(out.load, (StartupLoad{e, true, false}));
  EXPECT_EQ(f.moves, 1);
  // The reason must reach move_aside, since the real function picks the name from it: newer-1
  // rather than damaged-1.
  EXPECT_EQ(f.moved_as, SetAside::newer_version);
  EXPECT_FALSE(out.hold_autosave);
  EXPECT_EQ(out.toast, (ToastEvent{"Не удалось загрузить сохранение: " + e +
                                       " — начата новая игра. Сохранение сделано "
                                       "более новой версией игры, эта версия его не поддерживает; файл сохранён как "
                                       "«savegame.json.newer-1»",
                                   ToastKind::Error}));
  ASSERT_EQ(out.log.size(), 2u);
  EXPECT_EQ(out.log[0], (LogLine{true, "[save] не удалось загрузить сохранение: " + e}));
  EXPECT_EQ(out.log[1], (LogLine{true,
                                 "[save] сохранение более новой версии игры не поддерживается этой версией и "
                                 "перенесено: /saves/savegame.json → /saves/savegame.json.newer-1"}));
  // The stem is searched for instead of a whole word, so that different endings of the Russian
  // word for damaged are caught, in the log and in the toast alike.
  for (const LogLine& line : out.log) EXPECT_EQ(line.text.find("поврежд"), std::string::npos) << line.text;
  EXPECT_EQ(out.toast->text.find("поврежд"), std::string::npos);

  // Kept where it is, autosave holds off, and the log still names it for what it is.
  Fake stuck;
  stuck.probe = PathProbe::Present;
  stuck.load = LoadResult{LoadFailure{e, true}};
  // No new path means the move failed. The newer save is then still at the save path, and holding
  // autosave is what keeps it from being overwritten.
  stuck.moved = MovedAside{std::nullopt, "Permission denied"};
  const StartupOutcome held = plan_initial_state(mode(false, BotScenario::Full), stuck.sources());
  EXPECT_TRUE(held.hold_autosave);
  ASSERT_EQ(held.log.size(), 2u);
  EXPECT_EQ(held.log[1].text,
            "[save] не удалось перенести сохранение более новой версии игры /saves/savegame.json: "
            "Permission denied; автосохранение не будет писать в этот файл до сохранения вручную");
}

TEST(StartupLoad, DamagedSaveThatCannotBeMovedHoldsAutosave) {
  Fake f;
  f.probe = PathProbe::Unreadable;  // a permission error is a failed load, not a missing file
  f.load = LoadResult{std::string("Не удалось прочитать сохранение «/saves/savegame.json»: Permission denied")};
  f.moved = MovedAside{std::nullopt, "Permission denied"};
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  // Unreadable goes through the load like Present does. Treating it as Absent would start a new
  // world quietly, with autosave free to write to a path where a save may exist.
  EXPECT_EQ(f.loads, 1);
  EXPECT_TRUE(out.load.attempted);
  EXPECT_FALSE(out.load.loaded);
  EXPECT_TRUE(out.hold_autosave);
  ASSERT_TRUE(out.toast);
  // The toast has to say this because the player otherwise would not know that progress is no
  // longer saved until a manual save.
  EXPECT_NE(out.toast->text.find("автосохранение отключено до сохранения вручную"), std::string::npos);
  ASSERT_EQ(out.log.size(), 2u);
  EXPECT_TRUE(out.log[1].warning);
  EXPECT_NE(out.log[1].text.find("Permission denied"), std::string::npos);
}

// One row of the table below: a self-play scenario, what the probe answers, and whether the save
// file must be loaded.
struct ScenarioCase {
  BotScenario scenario;
  PathProbe probe;
  bool loads;
};
// The migration scenarios load even when the probe says Absent, because a missing file is a
// failure for them. The others leave the save unread even when it is Present. The canned load
// fails each time, as only the number of calls is compared.
TEST(StartupLoad, WhichRunsTryTheSaveFile) {
  const ScenarioCase cases[] = {
      {BotScenario::Migrate, PathProbe::Absent, true},      {BotScenario::MigrateV2, PathProbe::Absent, true},
      {BotScenario::Migrate, PathProbe::Present, true},     {BotScenario::Full, PathProbe::Present, false},
      {BotScenario::Automation, PathProbe::Present, false}, {BotScenario::Research, PathProbe::Present, false},
      {BotScenario::Transport, PathProbe::Present, false},
  };
  for (const ScenarioCase& c : cases) {
    Fake f;
    f.probe = c.probe;
    f.load = LoadResult{std::string("Сохранение не найдено: «/saves/savegame.json».")};
    plan_initial_state(mode(true, c.scenario), f.sources());
    EXPECT_EQ(f.loads, c.loads ? 1 : 0) << scenario_name(c.scenario);
  }
}

// The same absent file that a normal run passes over in silence is reported here as a failed load.
// With nothing to move there is no note about a kept file in the toast, and autosave is not held.
TEST(StartupLoad, MigrateWithAMissingFileFailsAndMovesNothing) {
  Fake f;
  f.load = LoadResult{std::string("Сохранение не найдено: «/saves/savegame.json».")};
  const StartupOutcome out = plan_initial_state(mode(true, BotScenario::Migrate), f.sources());
  EXPECT_EQ(out.load, (StartupLoad{"Сохранение не найдено: «/saves/savegame.json».", true, false}));
  EXPECT_EQ(f.moves, 0);
  EXPECT_FALSE(out.hold_autosave);
  ASSERT_TRUE(out.toast);
  EXPECT_EQ(out.toast->text,
            "Не удалось загрузить сохранение: Сохранение не найдено: «/saves/savegame.json». — "
            "начата новая игра");
}

// The same failure in a normal run would move the file. Self-play reports the error but neither
// renames the player's save nor holds autosave, and the toast ends after the new-game notice.
TEST(StartupLoad, SelfPlayLeavesADamagedSaveWhereItIs) {
  Fake f;
  f.probe = PathProbe::Present;
  f.load = LoadResult{std::string("Сохранение повреждено: некорректный JSON.")};
  const StartupOutcome out = plan_initial_state(mode(true, BotScenario::MigrateV2), f.sources());
  EXPECT_EQ(out.load, (StartupLoad{"Сохранение повреждено: некорректный JSON.", true, false}));
  EXPECT_EQ(f.moves, 0);
  EXPECT_FALSE(out.hold_autosave);
  ASSERT_TRUE(out.toast);
  EXPECT_EQ(out.toast->text,
            "Не удалось загрузить сохранение: Сохранение повреждено: некорректный JSON. — "
            "начата новая игра");
}

TEST(StartupLoad, DemoStatesAreLoadedButNotLastLoaded) {
  struct DemoCase {
    BotScenario scenario;
    const char* log;
  };
  // The sizes differ so that the log's counts can be told apart: 3 buildings of which 1 is a lab,
  // 2 objectives, 4 conveyors, 1 technology and 3 nodes of which 1 is wild. The time 3.456 prints
  // as 3.46 in two scenarios and as 3.5 in the transport one.
  GameState demo = marked(20261221, 3.456f);
  demo.buildings.resize(3);
  demo.buildings[1].kind = BuildingType::lab;
  demo.completed_objectives = {"gather", "generator"};
  demo.conveyors.resize(4);
  demo.research.completed = {TechId::deep_drilling};
  demo.nodes.resize(3);
  demo.nodes[2].id = "wild-iron-1";
  const DemoCase cases[] = {
      {BotScenario::Automation,
       "[demo] automation: create_automation_demo (построек: 3, целей: 2, конвейеров: 4, время: 3.46)"},
      {BotScenario::Research,
       "[demo] research: create_research_demo (построек: 3, лабораторий: 1, технологий: 1, время: 3.46)"},
      {BotScenario::Transport, "[demo] transport: create_transport_demo (построек: 3, узлов: 3, wild: 1, время: 3.5)"},
  };
  for (const DemoCase& c : cases) {
    Fake f;
    f.probe = PathProbe::Present;  // the player's save is never read in these scenarios
    f.demo = demo;
    const StartupOutcome out = plan_initial_state(mode(true, c.scenario), f.sources());
    EXPECT_EQ(out.state, demo);
    // A demo state counts as attempted and loaded although no file was read. Code that needs a
    // state that came from a save must look at last_loaded, which stays empty.
    EXPECT_EQ(out.load, (StartupLoad{std::nullopt, true, true}));
    EXPECT_FALSE(out.last_loaded.state);
    EXPECT_FALSE(out.toast);
    EXPECT_EQ(f.loads, 0);
    ASSERT_EQ(out.log.size(), 1u);
    EXPECT_EQ(out.log[0], (LogLine{false, c.log}));
  }
}

TEST(StartupLoad, DemoScenarioWithoutSelfPlayIsANewGame) {
  Fake f;
  // A state with a different seed and time is on offer, so using it by mistake would show in the
  // comparison below. The scenario takes effect only together with the bot flag.
  f.demo = marked(1, 2);
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Automation), f.sources());
  EXPECT_EQ(out.state, marked(20261221, 1.0f));
  EXPECT_FALSE(out.load.attempted);
}

// A missing screenshot directory does not stop the start. The true in the expected line marks it
// as a warning.
TEST(StartupLoad, ShotDirFailureIsOnlyLogged) {
  Fake f;
  f.dir_error = "Permission denied";
  const StartupOutcome out = plan_initial_state(mode(false, BotScenario::Full), f.sources());
  ASSERT_EQ(out.log.size(), 1u);
  EXPECT_EQ(out.log[0], (LogLine{true, "[shots] не удалось создать каталог /w/screenshots: Permission denied"}));
}

// KORVAN_SHOT_DIR set but empty: the working directory, which needs no making and gives no warning.
TEST(StartupLoad, AnEmptyShotDirIsTheWorkingDirectory) {
  TempDir t;
  Mode m = mode(false, BotScenario::Full);
  m.save_path = t.path / "savegame.json";
  m.shot_dir = "";
  const StartupOutcome out = plan_initial_state(m, real_sources());
  // The streamed text is evaluated only when the check fails, so log[0] is not read while the log
  // is empty.
  EXPECT_TRUE(out.log.empty()) << out.log[0].text;
  Fake f;
  plan_initial_state(m, f.sources());
  // The empty path reaches create_dirs as a dot, while shot_dir itself stays empty so that joining
  // a file name gives a plain relative name.
  EXPECT_EQ(f.dirs, std::vector<fs::path>{"."});
  EXPECT_EQ((m.shot_dir / "shot.png").native(), "shot.png") << "files land in the working directory";
}

// ---- the real file-system pieces

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
// Binary mode gives back the exact bytes, which the comparisons of moved files rely on. A file
// that cannot be opened reads as an empty string.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The difference decides the start: Absent gives a new world without a word, whereas Unreadable
// leads to a load attempt and a reported failure.
TEST(StartupFiles, ProbeTellsMissingFromUnreadable) {
  TempDir t;
  EXPECT_EQ(probe_path(t.path / "none.json"), PathProbe::Absent);
  write(t.path / "a.json", "x");
  EXPECT_EQ(probe_path(t.path / "a.json"), PathProbe::Present);
  EXPECT_EQ(probe_path(t.path), PathProbe::Present);  // a directory is something
  // A file used as a directory: not "not found".
  EXPECT_EQ(probe_path(t.path / "a.json" / "b.json"), PathProbe::Unreadable);
}

TEST(StartupFiles, MoveAsideTakesTheFirstFreeNameAndKeepsTheBytes) {
  TempDir t;
  const fs::path save = t.path / "savegame.json";
  // The first number is already taken, so the search must go on to damaged-2. A plain rename to
  // damaged-1 would replace the older file, which is why its contents are checked as well.
  write(t.path / "savegame.json.damaged-1", "older damage");
  write(save, "{broken");
  const MovedAside m = move_damaged_save(save);
  ASSERT_TRUE(m.moved_to) << m.error;
  EXPECT_EQ(*m.moved_to, t.path / "savegame.json.damaged-2");
  EXPECT_EQ(read(*m.moved_to), "{broken");
  EXPECT_EQ(read(t.path / "savegame.json.damaged-1"), "older damage");
  EXPECT_FALSE(fs::exists(save));
}

// The reason selects the suffix, and numbering starts at 1 for it. The file is renamed with its
// contents unchanged, so a version that knows the format can still read it.
TEST(StartupFiles, ASaveOfANewerVersionTakesANameOfItsOwn) {
  TempDir t;
  const fs::path save = t.path / "savegame.json";
  write(save, "{\"version\":8}");
  const MovedAside m = move_save_aside(save, SetAside::newer_version);
  ASSERT_TRUE(m.moved_to) << m.error;
  EXPECT_EQ(*m.moved_to, t.path / "savegame.json.newer-1");
  EXPECT_EQ(read(*m.moved_to), "{\"version\":8}");
  EXPECT_FALSE(fs::exists(save));
}

// Through the real save module and disk: an envelope of version 8 is known as a newer save.
TEST(StartupFiles, ANewerSaveOnDiskIsSetAsideAsNewer) {
  TempDir t;
  Mode m = mode(false, BotScenario::Full);
  m.save_path = t.path / "savegame.json";
  m.shot_dir = t.path / "shots";
  // The state object is empty, yet the file must still be recognised by its version number and not
  // be reported as damaged for what the state lacks.
  const std::string text = "{\"format\":\"project-korvan-save\",\"version\":8,\"savedAt\":\"x\",\"state\":{}}";
  write(m.save_path, text);
  const StartupOutcome out = plan_initial_state(m, real_sources());
  EXPECT_EQ(read(t.path / "savegame.json.newer-1"), text);
  EXPECT_FALSE(fs::exists(m.save_path));
  ASSERT_TRUE(out.toast);
  EXPECT_NE(out.toast->text.find("«savegame.json.newer-1»"), std::string::npos) << out.toast->text;
}

// Through the real sources: a dead writer's temporary file beside the save goes, this process's stays.
TEST(StartupFiles, ADeadWritersTemporaryFileIsRemovedAtStart) {
  TempDir t;
  Mode m = mode(false, BotScenario::Full);
  m.save_path = t.path / "savegame.json";
  m.shot_dir = t.path / "shots";
  // The child provides a process id that belonged to a real process and is now free. It leaves
  // through _exit so that it does not run the test program's exit handlers or flush its copied
  // buffers.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  // Waiting reaps the child. Until then it would remain as a zombie, and its id would still count
  // as an existing process.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The name carries the writer's process id between the save's name and a counter, and that id is
  // how the two files differ: the first names the ended child, the second this test.
  const fs::path dead = t.path / (".savegame.json." + std::to_string(child) + ".0.tmp");
  const fs::path live = t.path / (".savegame.json." + std::to_string(::getpid()) + ".0.tmp");
  write(dead, "half");
  write(live, "half");
  const StartupOutcome out = plan_initial_state(m, real_sources());
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
  ASSERT_FALSE(out.log.empty());
  EXPECT_EQ(out.log[0].text, "[save] удалён временный файл прерванного сохранения: " + dead.native());
}

// A version-3 save with 2,403 one-metre air edits upgrades into more edits than the game keeps: the
// player is told so, with the numbers, and the file goes aside before autosave could write over it.
TEST(StartupFiles, AnOldSavePastTheEditBoundIsToldAndSetAside) {
  TempDir t;
  Mode m = mode(false, BotScenario::Full);
  m.save_path = t.path / "savegame.json";
  m.shot_dir = t.path / "shots";
  // A valid current save is relabelled as version 3, in the envelope and in the state, since both
  // carry the number.
  nlohmann::json save = nlohmann::json::parse(serialize_state(new_game(kDefaultSeed)));
  save["version"] = 3;
  save["state"]["version"] = 3;
  // The top metre of the first 2,403 columns with ground, dug out.
  std::set<std::tuple<int, int, int>> dug;
  // Both loops test the count, so the scan stops at exactly 2,403 columns and not at the end of a
  // row. Each column adds at most one block, the one just below the surface level, and columns
  // without a solid block at height 1 or above are skipped.
  for (int x = -64; x < 64 && dug.size() < 2403; ++x)
    for (int z = -64; z < 64 && dug.size() < 2403; ++z) {
      const int y = static_cast<int>(surface_level_v1(kDefaultSeed, x, z)) - 1;
      if (y >= 1 && base_block_v1(kDefaultSeed, x, y, z) != BlockKind::air) dug.insert({x, y, z});
    }
  // The count must be exact because the expected message quotes the total after the upgrade:
  // 529562 is 5274 above the limit of 524288.
  ASSERT_EQ(dug.size(), 2403u);
  nlohmann::json& edits = save["state"]["voxel_edits"];
  for (const auto& [x, y, z] : dug) edits.push_back({{"x", x}, {"y", y}, {"z", z}, {"block", "air"}});
  write(m.save_path, save.dump());

  const StartupOutcome out = plan_initial_state(m, real_sources());
  const std::string e =
      "Не удалось мигрировать сохранение: обновлённый мир содержал бы больше правок вокселей, "
      "чем хранит игра (529562 при пределе 524288).";
  EXPECT_EQ(out.load.error, e);
  // The save object has not changed since it was written, so dumping it again yields the same
  // bytes. The file set aside must be the old save, not a partly upgraded one.
  EXPECT_EQ(read(t.path / "savegame.json.damaged-1"), save.dump());
  EXPECT_FALSE(fs::exists(m.save_path));
  EXPECT_FALSE(out.hold_autosave);
  ASSERT_TRUE(out.toast);
  EXPECT_EQ(out.toast->text, "Не удалось загрузить сохранение: " + e +
                                 " — начата новая игра. Файл сохранён как «savegame.json.damaged-1»");
}

// A rename would work on a directory too, so this needs an explicit refusal. The result is an
// empty moved_to with a reason, and the directory stays in place.
TEST(StartupFiles, DirectoryIsNotMoved) {
  TempDir t;
  fs::create_directory(t.path / "savegame.json");
  const MovedAside m = move_damaged_save(t.path / "savegame.json");
  EXPECT_FALSE(m.moved_to);
  EXPECT_FALSE(m.error.empty());
  EXPECT_TRUE(fs::is_directory(t.path / "savegame.json"));
}

// The parent is a regular file, so the path can neither be examined nor renamed. The function must
// return an error and leave that parent file as it was.
TEST(StartupFiles, PathThatCannotBeExaminedIsNotMoved) {
  TempDir t;
  write(t.path / "plain", "x");
  const MovedAside m = move_damaged_save(t.path / "plain" / "savegame.json");
  EXPECT_FALSE(m.moved_to);
  EXPECT_FALSE(m.error.empty());
  EXPECT_EQ(read(t.path / "plain"), "x");
}

TEST(StartupFiles, UnwritableDirectoryLeavesTheFileAndSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  TempDir t;
  const fs::path save = t.path / "savegame.json";
  write(save, "{broken");
  // Renaming needs write permission on the directory, not on the file. Read and execute remain, so
  // the save can still be found and the failure comes from the move itself.
  fs::permissions(t.path, fs::perms::owner_read | fs::perms::owner_exec);
  const MovedAside m = move_damaged_save(save);
  // Permissions are restored before the checks, so the temporary directory can be emptied
  // afterwards whatever they find.
  fs::permissions(t.path, fs::perms::owner_all);
  EXPECT_FALSE(m.moved_to);
  EXPECT_FALSE(m.error.empty());
  EXPECT_EQ(read(save), "{broken");
}

}  // namespace
}  // namespace korvan::app
