// The panels of the HUD's corner columns: the title block, the power grid, automation, the object in
// focus and the backpack. Each takes its column's child builder and spawns its top node, then the
// nodes inside it; every text starts as a fixed string, before any game state is read.
#pragma once

#include "content/content.h"
#include "ecs/ecs.h"
#include "ui/font.h"

namespace korvan::app {

void spawn_title_block(ecs::ChildSpawner& column, ui::FontId font);
void spawn_power_panel(ecs::ChildSpawner& column, ui::FontId font);
void spawn_automation_panel(ecs::ChildSpawner& column, ui::FontId font);
void spawn_object_panel(ecs::ChildSpawner& column, ui::FontId font);
void spawn_backpack_panel(ecs::ChildSpawner& column, ui::FontId font);

// One backpack line: the item's swatch (its colour text parsed; ACCENT when that fails), its name and
// its count.
void spawn_backpack_row(ecs::ChildSpawner& column, ui::FontId font, const ItemDef& item);

}  // namespace korvan::app
