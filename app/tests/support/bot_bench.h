// One self-play frame's resources held by value, for tests that call the bot's steps directly.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "bot/bot_frame.h"
#include "engine/new_game.h"
#include "gameplay/startup_load.h"
#include "support/temp_dir.h"

namespace korvan::app::testing {

// Owns the resources a bot step works on, with the mode's paths pointed into a temporary folder. A
// test sets members, hands frame() to a step, then reads the members or exit_codes() for what the
// step did.
struct BotBench {
  TempDir dir;
  BotState bot;
  Mode mode;
  GameState state = new_game(kDefaultSeed);
  GhostInfo ghost;
  Overlay overlay;
  AimState aim;
  BlockGhost block_ghost;
  StartupLoad startup;
  ConveyorGhost conveyor_ghost;
  EventCounters counters;
  LastLoaded last_loaded;
  ResearchUi research_ui;
  M4Overlay m4_overlay;
  Intent intent;
  FrameStats stats;
  ecs::Events<ecs::AppExit> exits;
  // Must stay below exits: members are built in declaration order and this writer is bound to that
  // queue.
  ecs::EventWriter<ecs::AppExit> exit{exits};

  BotBench() {
    mode.save_path = dir.path / "savegame.json";
    mode.bot_save_path = dir.path / "savegame.bot.json";
    mode.shot_dir = dir.path / "shots";
    mode.bot = true;
    std::filesystem::create_directories(mode.shot_dir);
  }

  BotFrame frame(float dt = 0.05f) {
    return BotFrame{bot,         mode,    state,
                    ghost,       overlay, aim,
                    block_ghost, startup, BotM3Inputs{conveyor_ghost, counters, last_loaded, research_ui, m4_overlay},
                    intent,      stats,   exit,
                    dt};
  }

  // The exit codes sent so far.
  std::vector<int> exit_codes() const {
    std::vector<int> out;
    // Walks from the oldest id up to, but not including, the next one; an id with no event is
    // skipped.
    for (ecs::EventId id = exits.oldest_id(); id < exits.next_id(); ++id)
      if (const ecs::AppExit* e = exits.find(id)) out.push_back(e->code);
    return out;
  }
};

inline void write_bytes(const std::filesystem::path& p, std::size_t n) {
  // The stream is a temporary, so the file is closed by the end of the statement and its size can
  // be read at once.
  std::ofstream(p, std::ios::binary) << std::string(n, 'x');
}

}  // namespace korvan::app::testing
