/*
 * Maps a self-play scenario to a fixed name; a value outside the enumerators falls past the switch
 * and reads "Full".
 */
#include "gameplay/mode.h"

namespace korvan::app {

std::string_view scenario_name(BotScenario s) {
  switch (s) {
    case BotScenario::Full: return "Full";
    case BotScenario::Migrate: return "Migrate";
    case BotScenario::MigrateV2: return "MigrateV2";
    case BotScenario::Automation: return "Automation";
    case BotScenario::Research: return "Research";
    case BotScenario::Transport: return "Transport";
  }
  return "Full";
}

}  // namespace korvan::app
