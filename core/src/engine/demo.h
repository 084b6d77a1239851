// The prepared worlds the automation, research and transport self-play scenarios start
// from: a new game whose first stage is done, with the factory under test standing ready.
#pragma once

#include "engine/model/state.h"

namespace korvan {

// A generator and a smelter beside the start. Stops the program with a message naming the
// refusal if either cannot be placed.
GameState create_automation_demo(u32 seed);
// Generator, smelter and up to two labs; the first five technologies done.
GameState create_research_demo(u32 seed);
// Generator, smelter, assembler and storage before dusk; every technology done, no rover.
GameState create_transport_demo(u32 seed);

}  // namespace korvan
