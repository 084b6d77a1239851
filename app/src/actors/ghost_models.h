// The simplified, translucent models of the building placement ghost, one per building kind: the kind's
// own parts, then the locator mast every ghost ends with. All parts share the one ghost material.
#pragma once

#include <span>

#include "actors/model_parts.h"
#include "engine/model/ids.h"

namespace korvan::app {

// The parts of the ghost of `kind` (a BuildingType code 0 to 6; another code gives the generator's).
std::span<const PartRow> ghost_model(u8 kind);

// The ghost root's entity name: "GhostGenerator", "GhostSmelter", ...
const char* ghost_name(u8 kind);

}  // namespace korvan::app
