/*
 * Spawns the cards of the build bar with key badge, name and price in their starting colours.
 * Building and conveyor cards share one template and take their price from the content
 * definitions; block cards are a single row with a price text from the caller. Each card and each
 * price gets its own marker, by which the systems in card_updates.cpp find and recolour it.
 */
#include "hud/cards.h"

#include <fmt/format.h>

#include "content/content.h"
#include "hud/markers.h"
#include "hud/node_builders.h"
#include "theme/theme.h"

namespace korvan::app {

std::string_view building_card_name(BuildingType kind) {
  switch (kind) {
    case BuildingType::generator: return "ГЕНЕРАТОР «ИСКРА»";
    case BuildingType::smelter: return "ПЕЧЬ «ГЕФЕСТ»";
    case BuildingType::assembler: return "СТАНОК «МОЛОТ»";
    case BuildingType::auto_miner: return "АВТОБУР «КРОТ»";
    case BuildingType::storage: return "СКЛАД «КОВЧЕГ»";
    case BuildingType::lab: return "ЛАБОРАТОРИЯ «ЭВРИКА»";
    case BuildingType::cosmodrome: return "КОСМОДРОМ «ЗАРЯ»";
  }
  // Reached only by a value outside the listed kinds; without a default label, a compiler can warn
  // when a new kind has no name.
  return "";
}

std::vector<ui::TextSection> cost_line_sections(const Inventory& cost, ui::FontId font) {
  std::vector<SectionEntry> entries;
  for (ResourceId r : kAllResources) {
    const u32 n = cost[r];
    if (n == 0) continue;
    // Goes in before every entry but the first, so three items give five entries and none trails a
    // dot. is_separator_or_empty in card_updates.cpp matches this dot, so a new separator must be
    // changed there as well.
    if (!entries.empty()) entries.push_back({" · ", 10.5f, TEXT_DIM});
    entries.push_back({fmt::format("{} {}", item_def(r).short_name, n), 10.5f, TEXT});
  }
  return text_sections(entries, font);
}

namespace {

LayoutNode card_frame() {
  return node()
      .col(4)
      .width(ui::px(208))
      .min_height(68)
      .pad(10, 10, 6, 6)
      .border(1)
      .radius(9)
      .background(kCardBackground)
      .border_color(PANEL_BORDER);
}

// The marker types are template parameters, so one layout serves a building, whose markers hold
// its kind, and the conveyor, whose markers are passed empty.
template <class CardMarker, class PriceMarker>
void spawn_priced_card(ecs::ChildSpawner& parent, ui::FontId font, std::string_view key, std::string_view name,
                       const Inventory& cost, CardMarker card, PriceMarker price) {
  spawn_node(parent, card_frame(), card).with_children([&](ecs::ChildSpawner& c) {
    spawn_node(c, node().row(6).centred()).with_children([&](ecs::ChildSpawner& head) {
      spawn_node(head, node().size(18, 18).no_shrink().centred_both().radius(5).background(ACCENT))
          .with_children([&](ecs::ChildSpawner& badge) { spawn_text(badge, text_bundle(font, key, 11.5f, INK)); });
      spawn_text(head, text_bundle(font, name, 11.5f, TEXT));
    });
    spawn_text(c, TextNode{{}, {cost_line_sections(cost, font)}}, price);
  });
}

}  // namespace

void spawn_build_card(ecs::ChildSpawner& parent, ui::FontId font, BuildingType kind, std::string_view key) {
  spawn_priced_card(parent, font, key, building_card_name(kind), building_def(kind).cost, BuildCard{kind},
                    BuildCardPrice{kind});
}

void spawn_conveyor_card(ecs::ChildSpawner& parent, ui::FontId font) {
  spawn_priced_card(parent, font, "7", "КОНВЕЙЕР", conveyor_def().cost, ConveyorCard{}, ConveyorCardPrice{});
}

void spawn_block_card(ecs::ChildSpawner& parent, ui::FontId font, BlockKind kind, std::string_view key,
                      std::string_view name, std::string_view price) {
  const LayoutNode frame = node()
                               .row(6)
                               .centred()
                               .width(ui::px(160))
                               .pad(8, 8, 3, 3)
                               .border(1)
                               .radius(7)
                               .background(kCardBackground)
                               .border_color(PANEL_BORDER);
  spawn_node(parent, frame, BlockCard{kind}).with_children([&](ecs::ChildSpawner& c) {
    spawn_node(c, node().size(16, 16).no_shrink().centred_both().radius(4).background(ACCENT))
        .with_children([&](ecs::ChildSpawner& badge) { spawn_text(badge, text_bundle(font, key, 10.5f, INK)); });
    spawn_text(c, text_bundle(font, name, 10.5f, TEXT));
    // An empty growing node takes up the spare width and pushes the price to the right edge.
    spawn_node(c, node().grow(1));
    // Starts in ERROR and keeps it until update_block_prices finds the block affordable.
    spawn_text(c, text_bundle(font, price, 10.5f, ERROR), BlockCardPrice{kind});
  });
}

}  // namespace korvan::app
