// The build bar's cards as start-up spawns them: keys, names and cost lines, their markers and where
// they sit at 1440 × 900.
#include "hud/cards.h"

#include <gtest/gtest.h>

#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;

// Walks through all entities with the marker and keeps the last match. Null means that no card of
// this kind was spawned, which the test below uses to show that some buildings have no card.
template <class Marker>
ecs::Entity card_of(HudShell& h, auto kind) {
  ecs::Entity found = ecs::Entity::null();
  for (auto [e, m] : h.world().query<ecs::Entity, const Marker>())
    if (m.kind == kind) found = e;
  return found;
}

TEST(Cards, KeyNameAndCostOfEveryCard) {
  HudShell h;
  struct Case {
    BuildingType kind;
    std::vector<std::string> texts;  // key, name, cost line
  };
  const Case cases[] = {
      {BuildingType::generator, {"1", "ГЕНЕРАТОР «ИСКРА»", "Железо 1 · Медь 2 · Камень 3"}},
      {BuildingType::smelter, {"2", "ПЕЧЬ «ГЕФЕСТ»", "Железо 2 · Камень 3"}},
      {BuildingType::auto_miner, {"5", "АВТОБУР «КРОТ»", "Мед. слиток 1 · Пластина 2 · Шестерня 1"}},
      // Resource order, not recipe order: stone before the iron ingots.
      {BuildingType::assembler, {"6", "СТАНОК «МОЛОТ»", "Камень 2 · Жел. слиток 2"}},
      {BuildingType::storage, {"8", "СКЛАД «КОВЧЕГ»", "Камень 1 · Пластина 2 · Схема 1"}},
  };
  for (const Case& c : cases) {
    const ecs::Entity card = card_of<BuildCard>(h, c.kind);
    ASSERT_FALSE(card.is_null()) << int(c.kind);
    EXPECT_EQ(h.texts_under(card), c.texts);
    // The price marker must sit on the text entity of the cost line itself, because the later
    // recolouring finds the line through that marker.
    EXPECT_EQ(h.text_of(card_of<BuildCardPrice>(h, c.kind)), c.texts[2]);
  }
  EXPECT_TRUE(card_of<BuildCard>(h, BuildingType::lab).is_null()) << "no card for the lab";
  EXPECT_TRUE(card_of<BuildCard>(h, BuildingType::cosmodrome).is_null()) << "no card for the cosmodrome";

  const auto conveyor = h.with<ConveyorCard>(), conveyor_price = h.with<ConveyorCardPrice>();
  ASSERT_EQ(conveyor.size(), 1u);
  ASSERT_EQ(conveyor_price.size(), 1u);
  // Building and belt prices put the name before the amount, as in "Пластина 1"; the block cards
  // further down put the amount first, as in "1 Грунт".
  EXPECT_EQ(h.texts_under(conveyor[0]), (std::vector<std::string>{"7", "КОНВЕЙЕР", "Пластина 1"}));
  EXPECT_EQ(h.world().get<ui::Text>(conveyor_price[0])->sections.size(), 1u) << "one entry, no separator";

  EXPECT_EQ(h.texts_under(card_of<BlockCard>(h, BlockKind::dirt)), (std::vector<std::string>{"3", "ГРУНТ", "1 Грунт"}));
  EXPECT_EQ(h.texts_under(card_of<BlockCard>(h, BlockKind::stone)),
            (std::vector<std::string>{"4", "КАМЕНЬ", "1 Камень"}));
}

// For n items the line has 2n - 1 sections, so two items give three, and an empty price gives
// none, not a lone separator. The gear is passed in first but the stone comes out first, which
// pins the resource order.
TEST(Cards, CostLineSectionsAndTheirColours) {
  // An arbitrary handle, used to see that the caller's font reaches the items and the separator
  // alike.
  const ui::FontId font{2};
  const auto s = cost_line_sections(inventory_of({{ResourceId::gear, 2}, {ResourceId::stone, 5}}), font);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], (ui::TextSection{"Камень 5", font, 10.5f, TEXT}));
  EXPECT_EQ(s[1], (ui::TextSection{" · ", font, 10.5f, TEXT_DIM}));
  EXPECT_EQ(s[2], (ui::TextSection{"Шестерня 2", font, 10.5f, TEXT}));
  EXPECT_TRUE(cost_line_sections(Inventory{}, font).empty());
}

// No hud_frame runs here, so these are the colours set at start-up. Block prices begin as refused,
// while the building cards begin with the background and border of an affordable card.
TEST(Cards, BlockPricesStartInTheRefusalColour) {
  HudShell h;
  for (auto [e, p] : h.world().query<ecs::Entity, const BlockCardPrice>())
    EXPECT_EQ(h.world().get<ui::Text>(e)->sections.at(0).color, ERROR);
  for (auto [e, c] : h.world().query<ecs::Entity, const BuildCard>()) {
    EXPECT_EQ(h.world().get<ui::Look>(e)->background, kCardBackground);
    EXPECT_EQ(h.world().get<ui::Look>(e)->border_top, PANEL_BORDER);
  }
}

TEST(Cards, ThreeRowsCentredOnTheScreen) {
  HudShell h;
  // The left edge of the wide rows is (1440 - 640) / 2 = 400, and each further card adds 208 + 8,
  // giving 616 and 832. The block row starts at (1440 - 328) / 2 = 556, and its second card is 160
  // + 8 further, at 724.
  struct Case {
    ecs::Entity card;
    float x, w;
  };
  // Rows of 3 × 208 + 2 × 8 = 640 px and 2 × 160 + 8 = 328 px, centred in 1440.
  const Case cases[] = {
      {card_of<BuildCard>(h, BuildingType::generator), 400, 208},
      {card_of<BuildCard>(h, BuildingType::smelter), 616, 208},
      {card_of<BuildCard>(h, BuildingType::auto_miner), 832, 208},
      {card_of<BuildCard>(h, BuildingType::assembler), 400, 208},
      {h.with<ConveyorCard>().at(0), 616, 208},
      {card_of<BuildCard>(h, BuildingType::storage), 832, 208},
      {card_of<BlockCard>(h, BlockKind::dirt), 556, 160},
      {card_of<BlockCard>(h, BlockKind::stone), 724, 160},
  };
  for (const Case& c : cases) {
    const ui::Rect r = h.rect(c.card);
    EXPECT_FLOAT_EQ(r.x, c.x);
    EXPECT_FLOAT_EQ(r.w, c.w);
  }
  // A building card is no lower than its minimum; the rows stack 6 px apart.
  const ui::Rect first = h.rect(cases[0].card), second = h.rect(cases[3].card), third = h.rect(cases[6].card);
  // Entries 0, 3 and 6 of the table open the three rows, so the table's order matters here. At the
  // minimum height of 68 the second row starts 74 px below the first.
  EXPECT_FLOAT_EQ(first.h, 68);
  EXPECT_FLOAT_EQ(second.y, first.y + first.h + 6);
  EXPECT_FLOAT_EQ(third.y, second.y + second.h + 6);
}

}  // namespace
}  // namespace korvan::app
