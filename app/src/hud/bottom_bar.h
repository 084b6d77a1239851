// The strip along the bottom edge: the interaction prompt with its hold bar, the build bar's cards,
// the day clock and the rover-build hint, the driving panel and the hotkey hints.
#pragma once

#include <string_view>

#include "ecs/ecs.h"
#include "hud/markers.h"
#include "ui/font.h"
#include "ui/style.h"

namespace korvan::app {

// Under the HUD root; the prompt, its hold bar and the driving panel start hidden.
void spawn_bottom_bar(ecs::ChildSpawner& root, ui::FontId font);

// One meter of the driving panel: the label and value over a track, value and fill in `color`.
void spawn_meter_row(ecs::ChildSpawner& parent, ui::FontId font, std::string_view label, std::string_view value,
                     HudText value_marker, HudStyle fill_marker, ui::Color color);

}  // namespace korvan::app
