// Everything one frame of a self-play scenario reads and writes, handed from the driver to the script.
#pragma once

#include <utility>

#include "bot/bot_state.h"
#include "ecs/ecs.h"
#include "engine/model/state.h"
#include "factory/factory_resources.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"
#include "shared/resources.h"
#include "voxel/voxel_resources.h"

namespace korvan::app {

// The later scenarios' extra inputs, passed whole.
struct BotM3Inputs {
  ConveyorGhost& conveyor_ghost;
  EventCounters& counters;
  LastLoaded& last_loaded;
  ResearchUi& research_ui;
  M4Overlay& m4_overlay;
};

struct BotFrame {
  BotState& bot;
  const Mode& mode;
  const GameState& state;
  const GhostInfo& ghost;
  const Overlay& overlay;
  const AimState& aim;
  const BlockGhost& block_ghost;
  const StartupLoad& startup;
  BotM3Inputs m3;
  Intent& intent;
  const FrameStats& stats;
  ecs::EventWriter<ecs::AppExit>& exit;
  float dt;

  bool first() const { return bot.stage_timer == 0.0f; }
  float t() const { return bot.stage_timer; }
  void go(std::uint32_t stage) const {
    bot.stage = stage;
    bot.stage_timer = 0;
  }
  void queue(GameAction action) const { intent.actions.push_back(std::move(action)); }
};

// The stage timer after a frame that began in `stage_before`: 0 on a change, else one more frame
// (never less than 1e-5 s, so that a stage's first frame is told from its later ones).
void advance_stage_timer(BotState& bot, std::uint32_t stage_before, float dt);

}  // namespace korvan::app
