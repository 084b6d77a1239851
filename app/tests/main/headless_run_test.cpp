// The shell run without a window: a few hundred frames from each way a run can start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/new_game.h"
#include "main/schedules.h"
#include "save/save.h"
#include "shared/resources.h"
#include "support/temp_dir.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Mode mode_in(const fs::path& dir, bool bot = false, BotScenario scenario = BotScenario::Full) {
  Mode m;
  m.save_path = dir / "savegame.json";
  m.bot_save_path = dir / "savegame.bot.json";
  m.shot_dir = dir / "shots";
  m.bot = bot;
  m.scenario = scenario;
  return m;
}

void expect_valid(ecs::App& app) {
  const Game* game = app.world().resource<Game>();
  ASSERT_TRUE(game);
  const MaybeMessage fault = validate_game_state(game->state);
  EXPECT_FALSE(fault) << *fault;
}

constexpr int kFrames = 300;
constexpr float kFrame = 1.0f / 60;

TEST(HeadlessRun, NewGame) {
  TempDir t;
  ecs::App app;
  build_app(app, mode_in(t.path), real_sources());
  EXPECT_EQ(app.run_frames(kFrames, kFrame), static_cast<std::uint64_t>(kFrames));
  const Game* game = app.world().resource<Game>();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->state.seed, kDefaultSeed);
  EXPECT_NEAR(game->state.time, kFrames * kFrame, 1e-3);
  EXPECT_EQ(*app.world().resource<StartupLoad>(), StartupLoad{});
  EXPECT_TRUE(fs::is_directory(t.path / "shots"));
  // Five seconds of play: the first autosave has just been written.
  EXPECT_TRUE(load_game(t.path / "savegame.json").ok());
  expect_valid(app);
}

// Self-play scenarios that start from a prepared factory: the machines run and the state stays savable.
// Five seconds in, the automation bot has placed its assembler beside the demo's two buildings.
TEST(HeadlessRun, DemoStates) {
  const std::pair<BotScenario, std::size_t> cases[] = {
      {BotScenario::Automation, 3}, {BotScenario::Research, 4}, {BotScenario::Transport, 4}};
  for (const auto& [scenario, buildings] : cases) {
    SCOPED_TRACE(std::string(scenario_name(scenario)));
    TempDir t;
    ecs::App app;
    build_app(app, mode_in(t.path, true, scenario), real_sources());
    EXPECT_EQ(app.run_frames(kFrames, kFrame), static_cast<std::uint64_t>(kFrames));
    const Game* game = app.world().resource<Game>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state.buildings.size(), buildings);
    EXPECT_EQ(game->state.completed_objectives.size(), 5u);
    expect_valid(app);
  }
}

TEST(HeadlessRun, SavedGame) {
  TempDir t;
  GameState saved = new_game(99);
  saved.time = 42.5f;
  ASSERT_FALSE(save_game(t.path / "savegame.json", saved));
  ecs::App app;
  build_app(app, mode_in(t.path), real_sources());
  app.run_frames(kFrames, kFrame);
  EXPECT_EQ(*app.world().resource<StartupLoad>(), (StartupLoad{std::nullopt, true, true}));
  ASSERT_TRUE(app.world().resource<LastLoaded>()->state);
  EXPECT_EQ(app.world().resource<LastLoaded>()->state->seed, 99u);
  EXPECT_EQ(app.world().resource<Game>()->state.seed, 99u);
  EXPECT_NEAR(app.world().resource<Game>()->state.time, 42.5 + kFrames * kFrame, 1e-2);
  expect_valid(app);
}

TEST(HeadlessRun, DamagedSaveIsKeptUnderANewName) {
  TempDir t;
  const std::string damaged = "{\"format\":\"project-korvan-save\",\"version\":7,";
  std::ofstream(t.path / "savegame.json", std::ios::binary) << damaged;
  ecs::App app;
  build_app(app, mode_in(t.path), real_sources());
  // The toast reaches the HUD's set in the first frame.
  std::vector<std::pair<std::uint64_t, ToastEvent>> toasts;
  app.add_systems(ecs::Stage::Update, UpdateSet::Hud,
                  ecs::system("toast_reader", [&](ecs::Res<ecs::Time> time, ecs::EventReader<ToastEvent> r) {
                    for (const ToastEvent& e : r.read()) toasts.emplace_back(time->frame, e);
                  }));
  app.run_frames(kFrames, kFrame);
  const StartupLoad& load = *app.world().resource<StartupLoad>();
  EXPECT_TRUE(load.attempted);
  EXPECT_FALSE(load.loaded);
  ASSERT_TRUE(load.error);
  EXPECT_EQ(*load.error, "Сохранение повреждено: некорректный JSON.");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].first, 1u);
  EXPECT_EQ(toasts[0].second.kind, ToastKind::Error);
  EXPECT_EQ(toasts[0].second.text,
            "Не удалось загрузить сохранение: Сохранение повреждено: некорректный JSON. — "
            "начата новая игра. Файл сохранён как «savegame.json.damaged-1»");
  EXPECT_EQ(read(t.path / "savegame.json.damaged-1"), damaged);
  // What stands at the save path now is the new game's first autosave, not the damaged text.
  EXPECT_TRUE(load_game(t.path / "savegame.json").ok());
  EXPECT_FALSE(app.world().resource<SaveStatus>()->autosave_held);
  EXPECT_EQ(app.world().resource<Game>()->state.seed, kDefaultSeed);
  expect_valid(app);
  // What autosave does five seconds in: the path is free, so a fresh file goes there and the damaged
  // one stays as it was.
  ASSERT_FALSE(save_game(t.path / "savegame.json", app.world().resource<Game>()->state));
  const auto reloaded = load_game(t.path / "savegame.json");
  ASSERT_TRUE(reloaded.ok()) << reloaded.error();
  EXPECT_EQ(reloaded.value(), app.world().resource<Game>()->state);
  EXPECT_EQ(read(t.path / "savegame.json.damaged-1"), damaged);
}

TEST(HeadlessRun, SaveThatCannotBeReadIsAFailedLoadNotAMissingFile) {
  TempDir t;
  // A file where a directory should be: the save path cannot even be examined.
  std::ofstream(t.path / "blocker", std::ios::binary) << "x";
  Mode mode = mode_in(t.path);
  mode.save_path = t.path / "blocker" / "savegame.json";
  ecs::App app;
  build_app(app, mode, real_sources());
  app.run_frames(10, kFrame);
  const StartupLoad& load = *app.world().resource<StartupLoad>();
  EXPECT_TRUE(load.attempted);
  EXPECT_FALSE(load.loaded);
  ASSERT_TRUE(load.error);
  EXPECT_TRUE(app.world().resource<SaveStatus>()->autosave_held);
  expect_valid(app);
}

}  // namespace
}  // namespace korvan::app
