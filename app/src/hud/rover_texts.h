// The rover's texts: the craft hint under the clock while on foot, and the driving panel's meters and
// help line. Without a rover its battery, speed and cargo count as 0 and its lights as off.
#pragma once

#include "engine/model/state.h"
#include "hud/hud_snapshot.h"
#include "hud/markers.h"

namespace korvan::app {

// The text of one of the rover kinds (RoverCraftHint to RoverHelp).
ShownText rover_text(HudTextKind kind, const GameState& s);

}  // namespace korvan::app
