// The build bar after a run of the HUD updates: card colours by the tool in hand and the backpack,
// and the price lines coloured item by item.
#include "hud/card_updates.h"

#include <gtest/gtest.h>

#include "hud/cards.h"
#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;

// Spelled out here, so a changed shade in the card code fails the test.
constexpr ui::Color kSelectedBackground = ui::rgba(0.145f, 0.11f, 0.055f, 0.95f);
constexpr ui::Color kRefusedBorder = ui::rgba(0.8f, 0.36f, 0.36f, 0.3f);

// Returns the first entity whose marker has this kind, or the null entity when none matches. The
// callers pass the result straight to a component lookup and dereference it, so the card or price
// must exist in the bar.
template <class Marker>
ecs::Entity find(HudShell& h, auto kind) {
  for (auto [e, m] : h.world().query<ecs::Entity, const Marker>())
    if (m.kind == kind) return e;
  return ecs::Entity::null();
}
// For markers without a kind. Two matches give null just as zero do, so a duplicated card is not
// hidden by picking one of them.
template <class Marker>
ecs::Entity find(HudShell& h) {
  const auto all = h.with<Marker>();
  return all.size() == 1 ? all[0] : ecs::Entity::null();
}

// Folds a card's look into the pair that card_colors returns, background first and border second.
// The border checks compare left with top and right with bottom before the top one is taken.
CardColors colors_of(HudShell& h, ecs::Entity card) {
  const ui::Look& l = *h.world().get<ui::Look>(card);
  EXPECT_EQ(l.border_left, l.border_top);
  EXPECT_EQ(l.border_right, l.border_bottom);
  return {l.background, l.border_top};
}

const ui::Text& text(HudShell& h, ecs::Entity e) { return *h.world().get<ui::Text>(e); }

// The first argument is whether the card is in hand, the second whether the backpack covers its
// price. Being in hand wins: both held rows give the same colours, affordable or not.
TEST(CardUpdates, CardColoursForEachState) {
  EXPECT_EQ(card_colors(true, false), (CardColors{kSelectedBackground, WARN}));
  EXPECT_EQ(card_colors(true, true), (CardColors{kSelectedBackground, WARN}));
  EXPECT_EQ(card_colors(false, true), (CardColors{kCardBackground, PANEL_BORDER}));
  EXPECT_EQ(card_colors(false, false), (CardColors{kCardBackground, kRefusedBorder}));
}

TEST(CardUpdates, TheCardInHandAndTheOthers) {
  HudShell h;
  // This covers the generator (iron 1, copper 2, stone 3) and the smelter (iron 2, stone 3)
  // separately, though not together, as that would take six stone. Each price is thus checked
  // against the whole backpack.
  h.state().inventory = inventory_of({{ResourceId::iron_ore, 2}, {ResourceId::stone, 3}, {ResourceId::copper_ore, 2}});
  h.res<Selection>() = {static_cast<u8>(ToolKind::Building), code(BuildingType::storage), Dir::north};
  h.hud_frame();
  EXPECT_EQ(colors_of(h, find<BuildCard>(h, BuildingType::storage)), card_colors(true, false))
      << "held, not affordable";
  EXPECT_EQ(colors_of(h, find<BuildCard>(h, BuildingType::generator)), card_colors(false, true));
  EXPECT_EQ(colors_of(h, find<BuildCard>(h, BuildingType::smelter)), card_colors(false, true));
  EXPECT_EQ(colors_of(h, find<BuildCard>(h, BuildingType::assembler)), card_colors(false, false));
  EXPECT_EQ(colors_of(h, find<BlockCard>(h, BlockKind::stone)), card_colors(false, true));
  EXPECT_EQ(colors_of(h, find<BlockCard>(h, BlockKind::dirt)), card_colors(false, false)) << "no soil";
  EXPECT_EQ(colors_of(h, find<ConveyorCard>(h)), card_colors(false, false)) << "no plate";

  // The backpack stays the same, so the cards repainted here change because of the selection
  // alone. Storage falls back to the refused look, since its plates and circuit are still missing.
  h.res<Selection>() = {static_cast<u8>(ToolKind::Block), code(BlockKind::dirt), Dir::north};
  h.hud_frame();
  EXPECT_EQ(colors_of(h, find<BuildCard>(h, BuildingType::storage)), card_colors(false, false)) << "dropped";
  EXPECT_EQ(colors_of(h, find<BlockCard>(h, BlockKind::dirt)), card_colors(true, false));
  EXPECT_EQ(colors_of(h, find<BlockCard>(h, BlockKind::stone)), card_colors(false, true)) << "another block kind";

  // The belt has a single card, so it is expected to light up from the tool alone, with 0 as the
  // selection's code.
  h.res<Selection>() = {static_cast<u8>(ToolKind::Conveyor), 0, Dir::east};
  h.hud_frame();
  EXPECT_EQ(colors_of(h, find<ConveyorCard>(h)), card_colors(true, false));
  EXPECT_EQ(colors_of(h, find<BlockCard>(h, BlockKind::dirt)), card_colors(false, false));
}

TEST(CardUpdates, APartlyCoveredBuildingPrice) {
  HudShell h;
  h.state().inventory = inventory_of({{ResourceId::iron_ore, 1}, {ResourceId::stone, 2}, {ResourceId::copper_ore, 5}});
  h.hud_frame();
  const ui::Text& t = text(h, find<BuildCardPrice>(h, BuildingType::generator));
  // Three priced items with a separator between neighbours make five sections: 3 + 2.
  ASSERT_EQ(t.sections.size(), 5u);
  // With iron 1 of 1 and copper 5 of 2 the first two items are covered, while stone 2 of 3 is not.
  // Each item gets its own colour, so one shortage does not turn the whole line.
  const std::pair<std::string, ui::Color> want[] = {
      {"Железо 1", SUCCESS}, {" · ", TEXT_DIM}, {"Медь 2", SUCCESS}, {" · ", TEXT_DIM}, {"Камень 3", ERROR},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.sections[i].value, want[i].first);
    EXPECT_EQ(t.sections[i].color, want[i].second) << i;
    EXPECT_EQ(t.sections[i].size, 10.5f);
    EXPECT_EQ(t.sections[i].font, h.res<ui::UiFont>().handle);
  }
  const ui::Text& smelter = text(h, find<BuildCardPrice>(h, BuildingType::smelter));
  EXPECT_EQ(smelter.sections.at(0).color, ERROR) << "one iron ore of two";
  // Index 2 is the stone entry, as index 1 holds the separator; the backpack has two stone and the
  // smelter needs three.
  EXPECT_EQ(smelter.sections.at(2).color, ERROR);
}

TEST(CardUpdates, ConveyorPriceTurnsTheFrameThePlateIsSpent) {
  HudShell h;
  // One plate is exactly the price, so this also checks that an equal amount counts as enough.
  h.state().inventory[ResourceId::iron_plate] = 1;
  h.hud_frame();
  const ecs::Entity price = find<ConveyorCardPrice>(h);
  EXPECT_EQ(text(h, price).sections.at(0).value, "Пластина 1");
  EXPECT_EQ(text(h, price).sections.at(0).color, SUCCESS);
  EXPECT_EQ(colors_of(h, find<ConveyorCard>(h)), card_colors(false, true));
  // The price text and the card's border must both turn in the next frame, or the bar would
  // contradict itself.
  h.state().inventory[ResourceId::iron_plate] = 0;
  h.hud_frame();
  EXPECT_EQ(text(h, price).sections.at(0).color, ERROR);
  EXPECT_EQ(colors_of(h, find<ConveyorCard>(h)), card_colors(false, false));
}

TEST(CardUpdates, ConveyorPriceKeepsItsSeparatorsAndBlanks) {
  HudShell h;
  ui::Text& t = *h.world().get<ui::Text>(find<ConveyorCardPrice>(h));
  const ui::FontId font = t.sections.at(0).font;
  // A made-up line with two items around a separator and a blank, put in place before the update
  // runs. The real belt price has one section and could not show how the others are treated.
  t.sections = {{"Пластина 1", font, 10.5f, TEXT},
                {" · ", font, 10.5f, TEXT_DIM},
                {"  ", font, 10.5f, TEXT_DIM},
                {"Схема 2", font, 10.5f, TEXT}};
  h.state().inventory[ResourceId::iron_plate] = 3;
  h.hud_frame();
  const ui::Text& after = *h.world().get<ui::Text>(find<ConveyorCardPrice>(h));
  EXPECT_EQ(after.sections[0].color, SUCCESS);
  EXPECT_EQ(after.sections[1].color, TEXT_DIM);
  EXPECT_EQ(after.sections[2].color, TEXT_DIM);
  // The new game holds no circuits, yet this entry turns too: the plate count decides the colour
  // of the whole belt line, and sections of separators or blanks keep theirs.
  EXPECT_EQ(after.sections[3].color, SUCCESS);
}

TEST(CardUpdates, BlockPricesFollowTheBackpack) {
  HudShell h;
  // The dirt block is paid for with soil, so the resource and the block kind have different names
  // here.
  h.state().inventory[ResourceId::soil] = 1;
  h.hud_frame();
  EXPECT_EQ(text(h, find<BlockCardPrice>(h, BlockKind::dirt)).sections.at(0).color, SUCCESS);
  EXPECT_EQ(text(h, find<BlockCardPrice>(h, BlockKind::dirt)).sections.at(0).value, "1 Грунт") << "text unchanged";
  EXPECT_EQ(text(h, find<BlockCardPrice>(h, BlockKind::stone)).sections.at(0).color, ERROR);
}

TEST(CardUpdates, AnUnchangedPriceIsNotRebuilt) {
  HudShell h;
  h.hud_frame();
  // Taken after the first frame, which may still write the prices; the query below then sees
  // writes from the second frame on.
  const ecs::Tick before = h.world().tick();
  h.hud_frame();
  for (auto [e, p] : h.world().query<ecs::Entity, const BuildCardPrice, ecs::Changed<ui::Text>>(before)) {
    ADD_FAILURE() << "price of kind " << int(p.kind) << " rewritten";
  }
}

}  // namespace
}  // namespace korvan::app
