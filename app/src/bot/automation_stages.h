// The automation scenario's stage handlers: the assembler and the conveyor ghost (100–106) and the line,
// the save and the end (107–111). Each returns whether F is held this frame.
#pragma once

#include "bot/bot_frame.h"

namespace korvan::app {

bool automation_machine_stage(BotFrame& f);  // 100–106
void automation_line_stage(BotFrame& f);     // 107–111

// "Some(IronPlate)" or "None" for the recipe of an assembler that may be missing.
std::string assembler_recipe_text(const BuildingState* assembler);

}  // namespace korvan::app
