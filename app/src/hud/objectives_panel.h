// The objectives panel: one row per objective of the first stage, each with room for its hint, its
// note and a progress bar; the first row also shows the three gathering counts.
#pragma once

#include "ecs/ecs.h"
#include "ui/font.h"

namespace korvan::app {

void spawn_objectives_panel(ecs::ChildSpawner& parent, ui::FontId font);

}  // namespace korvan::app
