// A long run of random play: autosave keeps writing, the file on disk is the state as of the last write,
// and no temporary file is left behind. KORVAN_SOAK_FRAMES raises the frame count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "automation/interaction.h"
#include "automation/placement.h"
#include "gameplay/building_ghost.h"
#include "main/schedules.h"
#include "save/save.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

// Steps the whole app through thousands of frames of random input while autosave writes into a
// scratch directory. A seeded generator fills the Intent resource and now and then queues a
// building, then app.update runs one frame of 1/60 s. A change in SaveStatus::saves marks a write,
// on which the game state is copied; at the end the file is loaded and compared with the last
// copy. The environment value counts only if the entire text is a number above zero, otherwise
// 10000 frames are run.
std::uint64_t soak_frames() {
  if (const char* v = std::getenv("KORVAN_SOAK_FRAMES")) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    if (end != v && *end == '\0' && n > 0) return n;
  }
  return 10000;
}

TEST(AutosaveSoak, RandomPlayKeepsAnExactSaveAndNoTemporaryFiles) {
  // The process id keeps parallel runs apart; clearing the directory first drops what an earlier
  // process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("korvan-soak-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Mode mode;
  mode.save_path = dir / "savegame.json";
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  ecs::App app;
  build_app(app, mode, real_sources());
  app.update(1.0f / 60);
  ecs::World& w = app.world();
  // Plenty to build with, so that placements succeed and the factory runs.
  for (u32& c : w.resource<Game>()->state.inventory.counts) c = 500;

  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  std::uniform_int_distribution<int> kind(0, 6), chance(0, 99);
  std::optional<GameState> last_written;
  u32 saves_seen = 0;
  const std::uint64_t frames = soak_frames();
  for (std::uint64_t f = 0; f < frames; ++f) {
    GameState& s = w.resource<Game>()->state;
    Intent& intent = *w.resource<Intent>();
    intent.frame.forward = axis(rng);
    intent.frame.strafe = axis(rng);
    // The second draw happens only when the first one hits, so the number of draws varies per
    // frame; adding or moving a draw changes all the play after it.
    intent.frame.turn = chance(rng) < 20 ? axis(rng) : 0.0f;
    intent.frame.sprint = chance(rng) < 30;
    intent.frame.jump = chance(rng) < 3;
    intent.frame.interact = chance(rng) < 25;
    if (chance(rng) < 2) {
      // Build at the ghost's spot, as the Place action does.
      Selection& sel = *w.resource<Selection>();
      sel.tool = static_cast<u8>(ToolKind::Building);
      sel.kind = static_cast<u8>(kind(rng));
      GhostInfo g;
      update_ghost_info(g, sel, s);
      BuildingPlacement p = place_building(s, static_cast<BuildingType>(sel.kind), g.x, g.z, g.yaw);
      append_events(w.resource<EngineEvents>()->events, std::move(p.events));
    }
    app.update(1.0f / 60);
    const SaveStatus& st = *w.resource<SaveStatus>();
    ASSERT_FALSE(st.last_error) << *st.last_error;
    // The copy is taken after the complete frame, so the final comparison holds only if nothing
    // changes the state between the write and the end of that frame.
    if (st.saves != saves_seen) {
      saves_seen = st.saves;
      last_written = w.resource<Game>()->state;
    }
  }
  std::printf("[ soak     ] %llu frames, %u autosaves, %zu buildings, %u items collected\n",
              static_cast<unsigned long long>(frames), saves_seen, w.resource<Game>()->state.buildings.size(),
              w.resource<EventCounters>()->collected);
  // One save of slack covers rounding in the period: 10000 frames give 10000 / 60 / 5 = 33, so 32
  // saves are enough.
  EXPECT_GE(saves_seen, static_cast<u32>(frames / 60 / 5) - 1);
  ASSERT_TRUE(last_written);
  auto loaded = load_game(mode.save_path);
  ASSERT_TRUE(loaded.ok());
  EXPECT_TRUE(loaded.value() == *last_written) << "the save on disk differs from the state it was written from";
  // The bot's save is not on this list either, so a write to bot_save_path would fail here.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(e.path().filename() == "savegame.json" || e.path().filename() == "shots") << e.path();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korvan::app
