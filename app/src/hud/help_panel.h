// The controls help in the lower right corner: the frame-rate and expedition-time line over the keys.
#pragma once

#include "ecs/ecs.h"
#include "ui/font.h"

namespace korvan::app {

void spawn_help_panel(ecs::ChildSpawner& root, ui::FontId font);

}  // namespace korvan::app
