// The three research cards that stay on screen beside the HUD: the research card (era, current
// technology, its bar, points and labs), the goal card of the first satellite, and the card of the two
// buildings research brings, the laboratory and the cosmodrome. Also the pieces they are made of.
#pragma once

#include <string_view>

#include "ecs/ecs.h"
#include "hud/node_builders.h"
#include "research_ui/research_markers.h"
#include "ui/font.h"

namespace korvan::app {

// A side card placed at (left, top): a column on the panel background with a thin border.
LayoutNode research_panel_node(float left, float top, float width);

// A card's header row: a bar and the title in `colour` on the left, `right` on the right.
void spawn_research_header(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, ui::Color colour,
                           TextNode right);
// The same, with the right-hand text carrying its marker.
void spawn_research_header_sci(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, ui::Color colour,
                               TextNode right, SciText marker);

// A dark square of `side` px holding a key's glyph.
void spawn_key_box(ecs::ChildSpawner& parent, ui::FontId font, std::string_view glyph, float side);

void spawn_research_card(ecs::ChildSpawner& root, ui::FontId font);
void spawn_goal_card(ecs::ChildSpawner& root, ui::FontId font);
void spawn_research_buildings_card(ecs::ChildSpawner& root, ui::FontId font);

}  // namespace korvan::app
