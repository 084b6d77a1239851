// The HUD as start-up builds it, before any update: which markers it carries, the texts it starts
// with, what is hidden, and where the fixed pieces sit at 1440 × 900.
#include "hud/hud_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/content.h"
#include "hud/side_panels.h"
#include "shared/continue_button.h"
#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;
using K = HudTextKind;
using S = HudStyleKind;

// How many nodes carry each kind: per objective row, per requirement text, per info row, per item.
TEST(HudTree, MarkerCensus) {
  HudShell h;
  std::map<K, int> texts;
  for (auto [e, t] : h.world().query<ecs::Entity, const HudText>()) ++texts[t.kind];
  for (size_t k = 0; k < kHudTextKindCount; ++k) {
    const K kind = static_cast<K>(k);
    // Kinds default to one node; the exceptions follow the layout: five objective rows, five info
    // rows, three requirement texts and eleven backpack items. A new kind that repeats needs its
    // own branch here, or its count is compared with 1.
    int want = 1;
    if (kind == K::ObjectiveTitle || kind == K::ObjectiveHint || kind == K::ObjectiveNote || kind == K::ObjectInfo)
      want = 5;
    if (kind == K::ObjectiveRequirementLine) want = 3;
    if (kind == K::BackpackCount) want = 11;
    EXPECT_EQ(texts[kind], want) << "HudText kind " << k;
  }
  // Indexing with texts[kind] in the loop inserts a zero for an absent kind, so the map already
  // holds each value below kHudTextKindCount. A size above that means some node carries a kind
  // outside the range.
  EXPECT_EQ(texts.size(), kHudTextKindCount);

  std::map<S, int> styles;
  for (auto [e, s] : h.world().query<ecs::Entity, const HudStyle>()) ++styles[s.kind];
  for (size_t k = 0; k < kHudStyleKindCount; ++k) {
    const S kind = static_cast<S>(k);
    // The conditional applies to the whole || expression: ObjectiveFill and ObjectInfoBlock expect
    // five nodes, the other kinds one.
    EXPECT_EQ(styles[kind], kind == S::ObjectiveFill || kind == S::ObjectInfoBlock ? 5 : 1) << "HudStyle kind " << k;
  }
  EXPECT_EQ(styles.size(), kHudStyleKindCount);

  // One dot plus four ticks; CrosshairAtTheScreenCentre checks where each of them lies.
  EXPECT_EQ(h.with<CrosshairFill>().size(), 5u);
  for (size_t n : {h.with<CrosshairRing>().size(), h.with<AimHintRoot>().size(), h.with<ToastContainer>().size(),
                   h.with<OverlayRoot>().size(), h.with<ContinueButton>().size(), h.with<HudRoot>().size(),
                   h.with<ConveyorCard>().size(), h.with<ConveyorCardPrice>().size()})
    EXPECT_EQ(n, 1u);
  // The toast container exists from the start, but it holds no toasts until something is reported.
  EXPECT_TRUE(h.with<ToastItem>().empty());
  EXPECT_TRUE(h.with<ToastText>().empty());

  // Multisets keep duplicates and ignore order: two cards for one building fail the comparison,
  // while a different spawn order does not.
  std::multiset<BuildingType> cards, prices;
  for (auto [e, c] : h.world().query<ecs::Entity, const BuildCard>()) cards.insert(c.kind);
  for (auto [e, c] : h.world().query<ecs::Entity, const BuildCardPrice>()) prices.insert(c.kind);
  const std::multiset<BuildingType> five = {BuildingType::generator, BuildingType::smelter, BuildingType::assembler,
                                            BuildingType::auto_miner, BuildingType::storage};
  EXPECT_EQ(cards, five);
  EXPECT_EQ(prices, five);
  std::multiset<BlockKind> blocks, block_prices;
  for (auto [e, c] : h.world().query<ecs::Entity, const BlockCard>()) blocks.insert(c.kind);
  for (auto [e, c] : h.world().query<ecs::Entity, const BlockCardPrice>()) block_prices.insert(c.kind);
  EXPECT_EQ(blocks, (std::multiset<BlockKind>{BlockKind::dirt, BlockKind::stone}));
  // Prices are compared with the cards just checked, so each block card has to have exactly one
  // price of its own kind.
  EXPECT_EQ(block_prices, blocks);

  // The row index ties an ObjRow to its ObjMarker and to the texts carrying the same index, so
  // both sets have to be exactly 0 to 4.
  std::multiset<u32> rows, marks;
  for (auto [e, r] : h.world().query<ecs::Entity, const ObjRow>()) rows.insert(r.index);
  for (auto [e, m] : h.world().query<ecs::Entity, const ObjMarker>()) marks.insert(m.index);
  EXPECT_EQ(rows, (std::multiset<u32>{0, 1, 2, 3, 4}));
  EXPECT_EQ(marks, rows);
}

// Complements the census, which counts nodes but ignores their payload. Five ObjectiveTitle nodes
// indexed 0, 1, 2, 3, 3 would pass there; here the lookup for index 4 would come back null. Five
// nodes and five indexes found together mean one node per index.
TEST(HudTree, PayloadsNameEveryRowOnce) {
  HudShell h;
  for (u32 i = 0; i < 5; ++i) {
    for (K k : {K::ObjectiveTitle, K::ObjectiveHint, K::ObjectiveNote, K::ObjectInfo})
      EXPECT_FALSE(h.text_node(hud_text(k, i)).is_null()) << int(k) << " " << i;
    for (S k : {S::ObjectiveFill, S::ObjectInfoBlock}) EXPECT_FALSE(h.style_node(hud_style(k, i)).is_null());
  }
  // Only the first objective has requirement texts.
  for (u32 j = 0; j < 3; ++j) EXPECT_FALSE(h.text_node(requirement_text(0, j)).is_null()) << j;
  for (u32 i = 1; i < 5; ++i) EXPECT_TRUE(h.text_node(requirement_text(i, 0)).is_null());
  for (ResourceId r : kAllResources) EXPECT_FALSE(h.text_node(backpack_count_text(r)).is_null()) << int(r);
}

// One expected text: marker finds the node, and the rest describes its single section. The font is
// left out because it is the same for all of them and is compared with the UiFont resource.
struct InitialText {
  HudText marker;
  std::string text;
  float size;
  ui::Color color;
};

TEST(HudTree, TextsBeforeTheFirstUpdate) {
  HudShell h;
  // The day clock's colour is spelled out here, unlike the other entries, which use the theme's
  // named colours.
  const ui::Color clock = ui::rgba(1.0f, 0.824f, 0.49f);
  // Order does not matter, since each entry is looked up by its marker. An empty string is an
  // expectation too: the node exists and has one section with no characters in it.
  std::vector<InitialText> cases = {
      {hud_text(K::ObjectiveCount), "0 / 5", 12.5f, WARN},
      {hud_text(K::GridState), "НЕ ПОДКЛЮЧЕНА", 10.5f, TEXT_DIM},
      {hud_text(K::GridOutput), "0.0 кВт", 22, TEXT},
      {hud_text(K::GridLoad), "0.0 кВт", 22, TEXT},
      {hud_text(K::GridBuffer), "0.0 / 0 кДж", 12.5f, TEXT},
      {hud_text(K::GridFuel), "0 / 0 ед.", 12.5f, TEXT},
      {hud_text(K::GridConsumers), "0 подкл. · 0 активны", 12.5f, TEXT},
      {hud_text(K::GridLabs), "0/0", 12.5f, TEXT},
      {hud_text(K::AutoDrills), "0 подкл. · 0 активны", 12.5f, TEXT},
      {hud_text(K::AutoMachines), "0 подкл. · 0 активны", 12.5f, TEXT},
      {hud_text(K::AutoConveyors), "0 · предметов: 0", 12.5f, TEXT},
      {hud_text(K::AutoStorage), "не построен", 12.5f, TEXT},
      {hud_text(K::StorageContents), "", 10.5f, GOLD},
      {hud_text(K::ObjectName), "—", 10.5f, TEXT_DIM},
      {hud_text(K::ObjectState), "ПЕЧЬ НЕ ПОСТРОЕНА", 14, TEXT_DIM},
      {hud_text(K::ObjectProgress), "0%", 11.5f, TEXT_DIM},
      {hud_text(K::ObjectHint), "", 10.5f, TEXT_MUTED},
      {hud_text(K::BackpackTotal), "0 ед.", 11.5f, TEXT_SOFT},
      {hud_text(K::PromptKey), "F", 18, INK},
      {hud_text(K::PromptAction), "", 14.5f, TEXT},
      {hud_text(K::PromptDetail), "", 11.5f, TEXT_SOFT},
      {hud_text(K::BuildHint),
       "1–2 — энергия · 5–6 — автоматизация · 7 — конвейер (R) · 8 — склад · X — копать · 3/4 — блоки", 10.5f,
       TEXT_SOFT},
      {hud_text(K::AimHint), "", 11, TEXT},
      {hud_text(K::OverlayStats), "", 12.5f, TEXT_SOFT},
      {hud_text(K::SaveState), "Автосохранение каждые 5 с", 10.5f, TEXT_DIM},
      {hud_text(K::DayClock), "ДЕНЬ · 06:00", 11, clock},
      {hud_text(K::DayForecast), "ЯСНО · ДО ЗАКАТА 3:15", 10.5f, TEXT_SOFT},
      {hud_text(K::RoverCraftHint),
       "B — СОБРАТЬ РОВЕР «СТРАННИК» · 5 пластин · 2 шестерни · 4 провода · 2 схемы · 2 камня", 11, ACCENT},
      {hud_text(K::RoverSpeed), "0.0 м/с", 12, ACCENT},
      {hud_text(K::RoverCharge), "36.0 / 36 кДж", 12, SUCCESS},
      {hud_text(K::RoverCargo), "0 / 60", 12, WARN},
      {hud_text(K::RoverHelp), "W/S — газ/назад · A/D — руль · Space — тормоз · F — бур · H — фары · V — выйти", 10.5f,
       TEXT_SOFT},
      {hud_text(K::FpsClock), "FPS — · T+ 00:00", 10.5f, TEXT_DIM},
  };
  // The position in this array is the objective's index, so the titles have to stay in the order
  // of the rows.
  const char* titles[] = {"Подготовьте первое сырьё", "Постройте угольный генератор", "Заправьте генератор углём",
                          "Постройте плавильную печь в зоне сети", "Выплавите первый железный слиток"};
  for (u32 i = 0; i < 5; ++i) {
    cases.push_back({hud_text(K::ObjectiveTitle, i), titles[i], 13.5f, TEXT_SOFT});
    cases.push_back({hud_text(K::ObjectiveHint, i), "", 11.5f, TEXT_SOFT});
    cases.push_back({hud_text(K::ObjectiveNote, i), "", 11, WARN});
  }
  // Requirement lines start as a dash rather than empty, unlike the hints and notes of the same
  // rows.
  for (u32 j = 0; j < 3; ++j) cases.push_back({requirement_text(0, j), "—", 11.5f, TEXT_SOFT});
  for (ResourceId r : kAllResources) cases.push_back({backpack_count_text(r), "0", 13.5f, TEXT_DIM});

  for (const InitialText& c : cases) {
    const ecs::Entity e = h.text_node(c.marker);
    // ASSERT rather than EXPECT, because the next line dereferences the node's Text; a missing
    // node ends the test here with its kind number in the message.
    ASSERT_FALSE(e.is_null()) << int(c.marker.kind);
    const ui::Text& t = *h.world().get<ui::Text>(e);
    // Also an ASSERT, as sections[0] is read below. A second section would fail too, so a text
    // split into differently styled parts needs a check of its own, like the info lines further
    // down.
    ASSERT_EQ(t.sections.size(), 1u) << c.text;
    EXPECT_EQ(t.sections[0].value, c.text);
    // Exact comparison of floats works because the sizes are whole or half pixels, which a float
    // holds exactly.
    EXPECT_EQ(t.sections[0].size, c.size) << c.text;
    EXPECT_EQ(t.sections[0].color, c.color) << c.text;
    EXPECT_EQ(t.sections[0].font, h.res<ui::UiFont>().handle);
  }
  // The object panel's info lines: label, two blanks, value, all empty but the blanks.
  for (u32 i = 0; i < 5; ++i) {
    const ui::Text& t = *h.world().get<ui::Text>(h.text_node(hud_text(K::ObjectInfo, i)));
    ASSERT_EQ(t.sections.size(), 3u);
    EXPECT_EQ(t.sections[0], (ui::TextSection{"", h.res<ui::UiFont>().handle, 10, TEXT_DIM}));
    // The blanks form a section of their own, so label and value can be replaced without touching
    // the gap. The value is larger than the label, 11.5 against 10, and brighter, which one shared
    // section could not express.
    EXPECT_EQ(t.sections[1], (ui::TextSection{"  ", h.res<ui::UiFont>().handle, 10, TEXT_DIM}));
    EXPECT_EQ(t.sections[2], (ui::TextSection{"", h.res<ui::UiFont>().handle, 11.5f, TEXT}));
  }
  // 33 single texts, 5 × 3 objective texts, 3 requirement lines and 11 backpack counts make 62;
  // the 5 info lines checked above bring it to 67. BuiltWithTheFallbackFont counts the same 67 in
  // the built tree, so a new marked text changes both numbers and needs an entry in the table.
  EXPECT_EQ(cases.size() + 5, 67u) << "every marked text is in the table";
}

// Whether the node belongs to the HUD's tree (the research panel has a root of its own).
bool in_hud(ecs::World& w, ecs::Entity e) {
  // The walk starts at the node itself, so the root counts as part of its own tree. It ends when a
  // parent is null, which also makes a null argument return false.
  for (; !e.is_null(); e = w.parent_of(e))
    if (w.has<HudRoot>(e)) return true;
  return false;
}

// Ranges take the en dash, everything else the em dash, and the separator is the middle dot.
TEST(HudTree, DashesAndSeparators) {
  HudShell h;
  int en_dashes = 0, separators = 0;
  for (auto [e, t] : h.world().query<ecs::Entity, const ui::Text>()) {
    // Without this filter, texts outside the HUD's tree would be added to the totals checked at
    // the end.
    if (!in_hud(h.world(), e)) continue;
    for (const ui::TextSection& s : t.sections) {
      const std::string& v = s.value;
      // The search resumes one byte further on, inside the dash just found. That is harmless in
      // UTF-8: a continuation byte cannot be taken for the start of another dash.
      for (size_t at = v.find("–"); at != std::string::npos; at = v.find("–", at + 1)) {
        ++en_dashes;
        // The en dash takes three bytes in UTF-8, so its neighbours are at - 1 and at + 3. Both
        // have to exist before they are read, which is why a dash at either end of a text stops
        // the test.
        ASSERT_TRUE(at > 0 && at + 3 < v.size()) << v;
        // Bytes of Cyrillic letters are above 127 and may be negative as plain char, which
        // std::isdigit does not accept; hence the cast.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(v[at - 1])) &&
                    std::isdigit(static_cast<unsigned char>(v[at + 3])))
            << "an en dash outside a range: " << v;
      }
      for (size_t at = v.find("·"); at != std::string::npos; at = v.find("·", at + 1)) ++separators;
      // Only a hyphen with a blank on both sides is rejected, as that is one standing in for a
      // dash. Hyphens inside words may stay.
      EXPECT_EQ(v.find(" - "), std::string::npos) << v;
      EXPECT_EQ(v.find("\u2022"), std::string::npos) << v;
    }
  }
  // Two ranges in each of two places give 4. The keys 3/4 in the hint bar use a slash and do not
  // count.
  EXPECT_EQ(en_dashes, 4) << "1–2 and 5–6 in the hint bar and the help panel";
  // A lower bound, so wording may change freely; it also shows that the loop really went through
  // the HUD's texts.
  EXPECT_GT(separators, 20);
}

TEST(HudTree, WhatStartsHiddenAndTheEmptyFills) {
  HudShell h;
  const std::set<S> hidden = {S::PromptRoot, S::HoldTrack, S::DrivePanel, S::OverlayPanel};
  // The comparison works both ways: a listed panel that is visible fails, and so does an unlisted
  // one that is hidden. A new panel that starts hidden has to join the set.
  for (auto [e, s, style] : h.world().query<ecs::Entity, const HudStyle, const ui::Style>())
    EXPECT_EQ(style.display == ui::Display::None, hidden.contains(s.kind)) << "HudStyle kind " << int(s.kind);
  for (ecs::Entity e : h.with<AimHintRoot>()) EXPECT_EQ(h.world().get<ui::Style>(e)->display, ui::Display::None);
  for (ecs::Entity e : h.with<OverlayRoot>()) {
    EXPECT_FALSE(h.displayed(e));
    EXPECT_TRUE(h.world().has<HudStyle>(e)) << "the overlay root carries its HudStyle as well";
  }
  for (ecs::Entity e : h.with<ContinueButton>()) {
    EXPECT_TRUE(h.world().has<ui::Button>(e));
    EXPECT_EQ(*h.world().get<ui::Interaction>(e), ui::Interaction::None);
  }

  struct Fill {
    S kind;
    ui::Color color;
  };
  // Bars start at zero width whatever the text beside them says: RoverCharge begins at "36.0 / 36
  // кДж" while ChargeFill is still 0% wide.
  const Fill fills[] = {{S::HoldFill, WARN},     {S::BufferFill, ACCENT},  {S::ObjectProgressFill, WARN},
                        {S::SpeedFill, ACCENT},  {S::ChargeFill, SUCCESS}, {S::CargoFill, WARN},
                        {S::ObjectiveFill, WARN}};
  // Matching on the kind alone lets the one ObjectiveFill entry cover the fills of all five rows.
  for (const Fill& f : fills)
    for (auto [e, s, style, look] : h.world().query<ecs::Entity, const HudStyle, const ui::Style, const ui::Look>())
      if (s.kind == f.kind) {
        EXPECT_EQ(style.width, ui::pct(0)) << int(f.kind);
        EXPECT_EQ(look.background, f.color) << int(f.kind);
      }
}

TEST(HudTree, CrosshairAtTheScreenCentre) {
  HudShell h;
  // The ring and the dot on (720, 450); the ticks span 15 to 22 px from it on each side.
  std::multiset<std::tuple<float, float, float, float>> want = {
      {718, 448, 4, 4},         // dot
      {719.25f, 428, 1.5f, 7},  // upper
      {719.25f, 465, 1.5f, 7},  // lower
      {698, 449.25f, 7, 1.5f},  // left
      {735, 449.25f, 7, 1.5f},  // right
  };
  std::multiset<std::tuple<float, float, float, float>> got;
  for (ecs::Entity e : h.with<CrosshairFill>()) {
    const ui::Rect r = h.rect(e);
    got.insert({r.x, r.y, r.w, r.h});
    EXPECT_EQ(h.world().get<ui::ZOrder>(e)->global, 41);
  }
  // Comparing floats exactly is fine here, since each coordinate is a multiple of a quarter pixel.
  // The multiset frees the test from the order in which the pieces were spawned.
  EXPECT_EQ(got, want);
  const ecs::Entity ring = h.with<CrosshairRing>().at(0);
  // 24 px around the centre: 720 - 12 = 708 and 450 - 12 = 438. With a radius of 12 the ring ends
  // 3 px short of the ticks, which begin at 15.
  EXPECT_EQ(h.rect(ring), (ui::Rect{708, 438, 24, 24}));
  EXPECT_EQ(h.world().get<ui::ZOrder>(ring)->global, 40);
  EXPECT_EQ(h.world().get<ui::Look>(ring)->border_top, ui::rgba(0.85f, 0.95f, 1.0f, 0.7f));
}

TEST(HudTree, CornerColumnsAndPanels) {
  HudShell h;
  // The help panel: 366 wide, 26 px from the right and 18 from the bottom; its lines flush right
  // inside the 10 px padding.
  const ecs::Entity fps = h.text_node(hud_text(K::FpsClock));
  // The panel is reached through its FPS line, so that text has to remain a direct child of it.
  const ecs::Entity help = h.world().parent_of(fps);
  const ui::Rect hr = h.rect(help);
  // 1440 - 26 = 1414 for the right edge, 1414 - 366 = 1048 for the left, and 900 - 18 = 882 for
  // the bottom.
  EXPECT_FLOAT_EQ(hr.x, 1048);
  EXPECT_FLOAT_EQ(hr.x + hr.w, 1414);
  EXPECT_FLOAT_EQ(hr.y + hr.h, 882);
  ASSERT_EQ(h.world().children_of(help).size(), 10u);
  for (ecs::Entity line : h.world().children_of(help)) {
    const ui::Rect r = h.rect(line);
    EXPECT_FLOAT_EQ(r.x + r.w, 1404) << h.text_of(line);
    // The inside is 366 - 2 × 10 = 346 px wide. A line stretched over all of it would also end at
    // 1404, so the strict bound shows that the line is aligned right and fits with room to spare.
    EXPECT_LT(r.w, 346) << h.text_of(line);
  }

  // The right column: 330 wide at 1084; the object panel under the power and automation panels.
  const ui::Rect object = h.rect(h.style_node(hud_style(S::ObjectPanel)));
  EXPECT_FLOAT_EQ(object.x, 1084);
  EXPECT_FLOAT_EQ(object.w, 330);
  const ecs::Entity right_column = h.world().parent_of(h.style_node(hud_style(S::ObjectPanel)));
  const auto panels = h.world().children_of(right_column);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_FLOAT_EQ(h.rect(panels[0]).y, 20);
  // Only the first panel has a fixed top. The others are placed from the measured height of the
  // one before plus the 8 px gap, so the check holds when a panel's contents change its height.
  EXPECT_FLOAT_EQ(h.rect(panels[1]).y, h.rect(panels[0]).y + h.rect(panels[0]).h + 8);
  EXPECT_FLOAT_EQ(object.y, h.rect(panels[1]).y + h.rect(panels[1]).h + 8);

  // Objective rows fill the panel's 340 px inside; titles and hints start past the marker, at 70.
  for (auto [e, row] : h.world().query<ecs::Entity, const ObjRow>()) {
    const ui::Rect r = h.rect(e);
    // The panel starts at 26 and has 16 px of padding, giving 42; the row then ends at 42 + 340 =
    // 382.
    EXPECT_FLOAT_EQ(r.x, 42);
    EXPECT_FLOAT_EQ(r.w, 340);
    EXPECT_EQ(h.world().get<ui::Style>(e)->border, (ui::Edges{ui::px(2), {}, {}, {}})) << "left border only";
    const ui::Rect title = h.rect(h.text_node(hud_text(K::ObjectiveTitle, row.index)));
    const ui::Rect hint = h.rect(h.text_node(hud_text(K::ObjectiveHint, row.index)));
    // Titles end at 70 + 300 = 370 and hints at 372, both inside the row's right edge at 382.
    EXPECT_EQ(std::make_pair(title.x, title.w), std::make_pair(70.0f, 300.0f));
    EXPECT_EQ(std::make_pair(hint.x, hint.w), std::make_pair(70.0f, 302.0f));
  }
}

TEST(HudTree, BackpackListsElevenItemsInTwoEqualColumns) {
  HudShell h;
  // Both lists are in display order from top to bottom, because check_column compares them row by
  // row.
  const std::vector<ResourceId> left = {ResourceId::iron_ore, ResourceId::copper_ore, ResourceId::coal,
                                        ResourceId::stone,    ResourceId::soil,       ResourceId::iron_plate};
  const std::vector<ResourceId> right = {ResourceId::iron_ingot, ResourceId::copper_ingot, ResourceId::copper_wire,
                                         ResourceId::gear, ResourceId::circuit};
  const ecs::Entity first = h.text_node(backpack_count_text(ResourceId::iron_ore));
  // The way up is count, row, column, then the pair of columns; one more wrapper around the count
  // would make these steps land on the wrong node.
  const ecs::Entity left_column = h.world().parent_of(h.world().parent_of(first));
  const ecs::Entity columns = h.world().parent_of(left_column);
  ASSERT_EQ(h.world().children_of(columns).size(), 2u);
  const ecs::Entity right_column = h.world().children_of(columns)[1];

  // Panel 26..398 with 16 px inside: two columns of (340 - 16) / 2 = 162 px.
  EXPECT_EQ(std::make_pair(h.rect(left_column).x, h.rect(left_column).w), std::make_pair(42.0f, 162.0f));
  // The left column ends at 42 + 162 = 204; after the 16 px gap the right one runs from 220 to
  // 382. Those two ends are the right edges the counts are checked against below.
  EXPECT_EQ(std::make_pair(h.rect(right_column).x, h.rect(right_column).w), std::make_pair(220.0f, 162.0f));
  const auto check_column = [&](ecs::Entity column, const std::vector<ResourceId>& items, float right_edge) {
    const auto rows = h.world().children_of(column);
    // Inside a lambda ASSERT returns from the lambda only, so a wrong row count on the left does
    // not keep the right column from being checked.
    ASSERT_EQ(rows.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const ItemDef& item = item_def(items[i]);
      EXPECT_EQ(h.texts_under(rows[i]), (std::vector<std::string>{std::string(item.name), "0"}));
      const ecs::Entity count = h.text_node(backpack_count_text(items[i]));
      EXPECT_EQ(h.world().parent_of(count), rows[i]);
      EXPECT_FLOAT_EQ(h.rect(count).x + h.rect(count).w, right_edge) << item.name;
      // The swatch is the row's first child and has no text, so texts_under gives just the name
      // and the count.
      const ecs::Entity swatch = h.world().children_of(rows[i])[0];
      EXPECT_EQ(h.world().get<ui::Look>(swatch)->background, parse_hex_color(item.color));
    }
  };
  check_column(left_column, left, 204);
  check_column(right_column, right, 382);

  // The bottom-left column sits 18 px above the bottom edge.
  const ecs::Entity panel = h.world().parent_of(columns);
  EXPECT_FLOAT_EQ(h.rect(panel).y + h.rect(panel).h, 882);
  EXPECT_FLOAT_EQ(h.rect(panel).x, 26);
}

TEST(HudTree, BottomBarStacksWithoutTheHiddenPanels) {
  HudShell h;
  const ecs::Entity build_bar = h.style_node(hud_style(S::BuildBar));
  const ecs::Entity bar = h.world().parent_of(build_bar);
  const ecs::Entity hint_bar = h.style_node(hud_style(S::HintBar));
  const auto parts = h.world().children_of(bar);
  ASSERT_EQ(parts.size(), 5u);  // prompt, build bar, clock block, driving panel, hint bar
  // Taken by position, which is why the number of parts is asserted first. The last check of this
  // test confirms the choice: the day clock sits at the top of this block.
  const ecs::Entity clock_block = parts[2];
  // Equal tops mean that the hidden prompt costs neither its height nor the 6 px gap that would
  // follow it.
  EXPECT_FLOAT_EQ(h.rect(bar).y, h.rect(build_bar).y) << "the hidden prompt takes no space";
  EXPECT_FLOAT_EQ(h.rect(clock_block).y, h.rect(build_bar).y + h.rect(build_bar).h + 6);
  EXPECT_FLOAT_EQ(h.rect(hint_bar).y, h.rect(clock_block).y + h.rect(clock_block).h + 6)
      << "nor does the driving panel";
  // The bar ends 900 - 889 = 11 px above the bottom edge, lower than the side columns at 882.
  EXPECT_FLOAT_EQ(h.rect(hint_bar).y + h.rect(hint_bar).h, 889);
  EXPECT_FLOAT_EQ(h.rect(hint_bar).x + h.rect(hint_bar).w / 2, 720) << "centred";
  EXPECT_FLOAT_EQ(h.rect(h.text_node(hud_text(K::DayClock))).y, h.rect(clock_block).y);
}

TEST(HudTree, OnlyTheRootIsNamedAndNothingIsSpawnedLater) {
  HudShell h;
  std::vector<std::string> names;
  // Asking for ui::Style as well leaves out named entities that are not UI nodes.
  for (auto [e, n, s] : h.world().query<ecs::Entity, const ecs::Name, const ui::Style>())
    if (in_hud(h.world(), e)) names.push_back(n.value);
  EXPECT_EQ(names, (std::vector<std::string>{"HudRoot"}));
  const ecs::Entity root = h.with<HudRoot>().at(0);
  EXPECT_EQ(h.rect(root), (ui::Rect{0, 0, 1440, 900}));
  EXPECT_EQ(h.world().children_of(root).size(),
            14u);  // 3 columns, bar, help, 6 crosshair pieces, hint, toasts, overlay

  // Counts styled nodes in the whole world, not only the HUD's, so a node added by another panel
  // during the steps would show up as well.
  const auto count_nodes = [&] { return h.world().query<ecs::Entity, const ui::Style>().count(); };
  const size_t nodes = count_nodes();
  for (int i = 0; i < 30; ++i) h.act({});
  h.layout();
  EXPECT_EQ(count_nodes(), nodes);
  // After the layout the UI tree has to hold one entry per styled node: none left out and none
  // left over.
  EXPECT_EQ(h.ui().tree().size(), nodes);
}

// A colour text that does not parse gives the accent swatch.
TEST(HudTree, BackpackSwatchFallsBackToTheAccent) {
  ecs::App app;
  // A copy, so the damaged colour stays out of the shared item table. The system below holds it by
  // reference, which works because run_startup finishes within this test.
  ItemDef odd = item_def(ResourceId::gear);
  odd.color = "#12345";
  ecs::Entity row;
  app.add_startup(ecs::system("rows", [&](ecs::Commands c) {
    c.spawn(ui::Style{}).with_children([&](ecs::ChildSpawner& s) { spawn_backpack_row(s, ui::FontId{}, odd); });
  }));
  app.run_startup();
  // The count is the one marked text in this small world, and its parent is the row. If nothing
  // had been spawned, row would stay null and the ASSERT would stop the test.
  for (auto [e, t] : app.world().query<ecs::Entity, const HudText>()) row = app.world().parent_of(e);
  ASSERT_FALSE(row.is_null());
  EXPECT_EQ(app.world().get<ui::Look>(app.world().children_of(row)[0])->background, ACCENT);
}

// A font that does not parse leaves the built-in one, and the HUD is built all the same.
TEST(HudTree, BuiltWithTheFallbackFont) {
  ecs::App app;
  // The UI resources have to be in the world before start-up runs, since bad_font takes UiLayer as
  // a parameter.
  ui::add_ui_resources(app.world());
  std::vector<std::string> log;
  const std::vector<uint8_t> zeros(1024, 0);
  app.add_startup(ecs::system("bad_font",
                              [&](ecs::Commands c, ecs::ResMut<ui::UiLayer> ui) {
                                ui::setup_font_from(c, *ui, zeros,
                                                    [&](ui::LogLevel, const std::string& l) { log.push_back(l); });
                              }),
                  ecs::system<setup_hud>());
  app.run_startup();
  // Exactly one message: the failure is reported once, and falling back adds nothing to the log.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("InvalidFont"), std::string::npos);
  EXPECT_EQ(app.world().resource<ui::UiFont>()->handle, ui::FontStore::builtin());
  const auto texts = app.world().query<ecs::Entity, const HudText>().count();
  const auto roots = app.world().query<ecs::Entity, const HudRoot>().count();
  // The number of marked texts does not depend on the font, so it equals the total from
  // TextsBeforeTheFirstUpdate.
  EXPECT_EQ(texts, 67u);
  EXPECT_EQ(roots, 1u);
}

}  // namespace
}  // namespace korvan::app
