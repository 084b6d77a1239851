// The Hud-set systems that colour the build bar: each card by whether its tool is in hand and whether
// the backpack pays for it, and each price by which of its items the backpack holds.
#pragma once

#include "ecs/ecs.h"
#include "engine/model/inventory.h"
#include "hud/markers.h"
#include "shared/resources.h"
#include "ui/ecs_ui.h"

namespace korvan::app {

// A card's background and border for its state.
struct CardColors {
  ui::Color background, border;
  friend bool operator==(const CardColors&, const CardColors&) = default;
};
CardColors card_colors(bool selected, bool affordable);

void update_build_cards(ecs::Res<Game> game, ecs::Res<Selection> selection,
                        ecs::Query<ecs::Entity, const BuildCard, ui::Look> cards);
void update_block_cards(ecs::Res<Game> game, ecs::Res<Selection> selection,
                        ecs::Query<ecs::Entity, const BlockCard, ui::Look> cards);
void update_conveyor_card(ecs::Res<Game> game, ecs::Res<Selection> selection,
                          ecs::Query<ecs::Entity, ui::Look, ecs::With<ConveyorCard>> cards,
                          ecs::Query<ecs::Entity, ui::Text, ecs::With<ConveyorCardPrice>> prices);
void update_build_prices(ecs::Res<ui::UiFont> font, ecs::Res<Game> game,
                         ecs::Query<ecs::Entity, const BuildCardPrice, ui::Text> prices);
void update_block_prices(ecs::Res<Game> game, ecs::Query<ecs::Entity, const BlockCardPrice, ui::Text> prices);

}  // namespace korvan::app
