// The cards of the build bar: one per building, the conveyor and the two blocks the number keys pick.
// Each shows its key, its name and what it costs; the card and price updates recolour them later.
#pragma once

#include <string_view>
#include <vector>

#include "ecs/ecs.h"
#include "engine/model/ids.h"
#include "engine/model/inventory.h"
#include "ui/font.h"
#include "ui/text.h"

namespace korvan::app {

// Every card's own background, under its base border colour PANEL_BORDER.
inline constexpr ui::Color kCardBackground = ui::rgba(0.032f, 0.058f, 0.105f, 0.96f);

// The name a building goes by on the HUD.
std::string_view building_card_name(BuildingType kind);

// "Железо 1 · Медь 2 · ...": a section per resource the cost holds, in resource order, with a dimmed
// separator between entries; no sections for an empty cost.
std::vector<ui::TextSection> cost_line_sections(const Inventory& cost, ui::FontId font);

void spawn_build_card(ecs::ChildSpawner& parent, ui::FontId font, BuildingType kind, std::string_view key);
void spawn_conveyor_card(ecs::ChildSpawner& parent, ui::FontId font);
void spawn_block_card(ecs::ChildSpawner& parent, ui::FontId font, BlockKind kind, std::string_view key,
                      std::string_view name, std::string_view price);

}  // namespace korvan::app
