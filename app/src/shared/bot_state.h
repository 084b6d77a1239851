// The self-play driver's script state, inserted at start-up. The driver owns its contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvan::app {

struct BotState {
  std::uint32_t stage = 0;
  float timer = 0;
  std::vector<std::string> log;
};

// Empty logs and lists, stage 0, timers zero.
inline BotState default_bot_state() { return BotState{}; }

}  // namespace korvan::app
