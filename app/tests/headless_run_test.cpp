// The shell run without a window: a few hundred frames from each way a run can start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "schedules.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string of its own
    // and not a literal.
    std::string tmpl = (fs::temp_directory_path() / "korvan-run-XXXXXX").native();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// All paths lie inside the given directory, which keeps the real start-up sources away from the
// player's files.
Mode mode_in(const fs::path& dir, bool bot = false, BotScenario scenario = BotScenario::Full) {
  Mode m;
  m.save_path = dir / "savegame.json";
  m.bot_save_path = dir / "savegame.bot.json";
  m.shot_dir = dir / "shots";
  m.bot = bot;
  m.scenario = scenario;
  return m;
}

// 300 frames of 1/60 second make 5 seconds of play.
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
  // The time is a sum of 300 rounded float steps, so it is compared with 5 seconds within a
  // tolerance.
  EXPECT_NEAR(game->state.time, kFrames * kFrame, 1e-3);
  EXPECT_EQ(*app.world().resource<StartupLoad>(), StartupLoad{});
  EXPECT_TRUE(fs::is_directory(t.path / "shots"));
  EXPECT_FALSE(fs::exists(t.path / "savegame.json"));
}

TEST(HeadlessRun, DamagedSaveIsKeptUnderANewName) {
  TempDir t;
  // The text breaks off after a current version number, so it is invalid JSON and must be treated
  // as damaged, not as newer.
  const std::string damaged = "{\"format\":\"project-korvan-save\",\"version\":7,";
  std::ofstream(t.path / "savegame.json", std::ios::binary) << damaged;
  ecs::App app;
  build_app(app, mode_in(t.path), real_sources());
  app.run_frames(kFrames, kFrame);
  const StartupLoad& load = *app.world().resource<StartupLoad>();
  EXPECT_TRUE(load.attempted);
  EXPECT_FALSE(load.loaded);
  EXPECT_TRUE(load.error);
  EXPECT_EQ(read(t.path / "savegame.json.damaged-1"), damaged);
  // The old path stays empty through the 5 seconds: the damaged file was moved and no new save has
  // been written yet.
  EXPECT_FALSE(fs::exists(t.path / "savegame.json"));
  EXPECT_FALSE(app.world().resource<SaveStatus>()->autosave_held);
  EXPECT_EQ(app.world().resource<Game>()->state.seed, kDefaultSeed);
}

}  // namespace
}  // namespace korvan::app
