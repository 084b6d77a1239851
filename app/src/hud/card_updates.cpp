/*
 * Recolours the build bar's cards and prices from the selection and the backpack. Each system
 * works out the wanted look and marks a component changed only after a write to it. Building
 * prices are rebuilt as a whole when a text or colour differs, whereas block and conveyor prices
 * keep their text and only change colour. The systems hand nothing to one another, so they need no
 * order among themselves.
 */
#include "hud/card_updates.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>
#include <vector>

#include "automation/machines.h"
#include "content/content.h"
#include "hud/cards.h"
#include "hud/node_builders.h"
#include "hud/style_writes.h"
#include "theme/theme.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

constexpr ui::Color kSelectedBackground = ui::rgba(0.145f, 0.11f, 0.055f, 0.95f);
constexpr ui::Color kUnaffordableBorder = ui::rgba(0.8f, 0.36f, 0.36f, 0.3f);
constexpr float kPriceSize = 10.5f;

bool holds(const Selection& s, ToolKind tool) { return s.tool == static_cast<u8>(tool); }
// The tool must match as well as the kind, since a kind code alone could mean a building or a
// block.
bool holds(const Selection& s, ToolKind tool, u8 kind) { return holds(s, tool) && s.kind == kind; }

bool paint(ui::Look& look, const CardColors& c) {
  // The background result is kept first so that both setters run; joining the two calls with ||
  // would skip the border whenever the background had changed.
  const bool wrote = set_background(look, c.background);
  return set_border_color(look, c.border) || wrote;
}

ui::Color price_color(bool covered) { return covered ? SUCCESS : ERROR; }

bool block_affordable(const Inventory& backpack, BlockKind kind) {
  const std::optional<Inventory> price = block_cost(kind);
  // A block with no price counts as not affordable.
  return price && inventory_covers(backpack, *price);
}

// One entry per priced item, with the separators between them, coloured by what the backpack holds.
std::vector<SectionEntry> price_entries(const Inventory& price, const Inventory& backpack) {
  std::vector<SectionEntry> entries;
  for (ResourceId r : kAllResources) {
    if (price[r] == 0) continue;
    if (!entries.empty()) entries.push_back({" · ", kPriceSize, TEXT_DIM});
    // Each item is judged alone: a price of 3 is SUCCESS with 3 held and ERROR with 2, whatever
    // the other items are.
    entries.push_back(
        {fmt::format("{} {}", item_def(r).short_name, price[r]), kPriceSize, price_color(backpack[r] >= price[r])});
  }
  return entries;
}

// Compares only value and colour, section by section, so a change of size or font alone would not
// trigger a rebuild.
bool shows(const ui::Text& text, const std::vector<SectionEntry>& entries) {
  if (text.sections.size() != entries.size()) return false;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (text.sections[i].value != entries[i].value || text.sections[i].color != entries[i].color) return false;
  return true;
}

bool is_separator_or_empty(std::string_view v) {
  const auto first = v.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return true;
  // Trims blanks before comparing: " · " becomes "·" and counts as a separator, while "5 · 2" does
  // not.
  v = v.substr(first, v.find_last_not_of(" \t\n") - first + 1);
  return v == "·";
}

}  // namespace

CardColors card_colors(bool selected, bool affordable) {
  // Selection wins over affordability, so a selected card looks the same whether or not it can be
  // paid for; its price text still tells.
  if (selected) return {kSelectedBackground, WARN};
  return {kCardBackground, affordable ? PANEL_BORDER : kUnaffordableBorder};
}

void update_build_cards(ecs::Res<Game> game, ecs::Res<Selection> selection,
                        ecs::Query<ecs::Entity, const BuildCard, ui::Look> cards) {
  cards.each([&](ecs::Entity e, const BuildCard& card, ui::Look& look) {
    const bool selected = holds(*selection, ToolKind::Building, code(card.kind));
    if (paint(look, card_colors(selected, can_afford_building(game->state, card.kind))))
      cards.mark_changed<ui::Look>(e);
  });
}

void update_block_cards(ecs::Res<Game> game, ecs::Res<Selection> selection,
                        ecs::Query<ecs::Entity, const BlockCard, ui::Look> cards) {
  cards.each([&](ecs::Entity e, const BlockCard& card, ui::Look& look) {
    const bool selected = holds(*selection, ToolKind::Block, code(card.kind));
    if (paint(look, card_colors(selected, block_affordable(game->state.inventory, card.kind))))
      cards.mark_changed<ui::Look>(e);
  });
}

void update_conveyor_card(ecs::Res<Game> game, ecs::Res<Selection> selection,
                          ecs::Query<ecs::Entity, ui::Look, ecs::With<ConveyorCard>> cards,
                          ecs::Query<ecs::Entity, ui::Text, ecs::With<ConveyorCardPrice>> prices) {
  // Fixed at one iron plate, while the price text is built from conveyor_def().cost, so a change
  // to that cost needs a change here.
  const bool affordable = game->state.inventory[ResourceId::iron_plate] >= 1;
  const CardColors colors = card_colors(holds(*selection, ToolKind::Conveyor), affordable);
  cards.each([&](ecs::Entity e, ui::Look& look) {
    if (paint(look, colors)) cards.mark_changed<ui::Look>(e);
  });
  const ui::Color price = price_color(affordable);
  prices.each([&](ecs::Entity e, ui::Text& text) {
    bool wrote = false;
    for (ui::TextSection& s : text.sections) {
      // Separators keep their own colour while the item sections change.
      if (is_separator_or_empty(s.value) || s.color == price) continue;
      s.color = price;
      wrote = true;
    }
    if (wrote) prices.mark_changed<ui::Text>(e);
  });
}

void update_build_prices(ecs::Res<ui::UiFont> font, ecs::Res<Game> game,
                         ecs::Query<ecs::Entity, const BuildCardPrice, ui::Text> prices) {
  prices.each([&](ecs::Entity e, const BuildCardPrice& p, ui::Text& text) {
    const std::vector<SectionEntry> entries = price_entries(building_def(p.kind).cost, game->state.inventory);
    // Returning here only ends this price's callback; the other prices are still visited.
    if (shows(text, entries)) return;
    text.sections = text_sections_raw(entries, font->handle);
    prices.mark_changed<ui::Text>(e);
  });
}

void update_block_prices(ecs::Res<Game> game, ecs::Query<ecs::Entity, const BlockCardPrice, ui::Text> prices) {
  prices.each([&](ecs::Entity e, const BlockCardPrice& p, ui::Text& text) {
    if (set_text_color(text, price_color(block_affordable(game->state.inventory, p.kind))))
      prices.mark_changed<ui::Text>(e);
  });
}

}  // namespace korvan::app
