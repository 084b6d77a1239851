// The research panel as start-up builds it, before any update: how many nodes, which markers they
// carry, the texts they start with, what is hidden, and where the cards, the tree overlay and its
// rows sit at 1440 × 900.
#include "research_ui/research_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "content/content.h"
#include "research_ui/research_overlays.h"
#include "support/research_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::ResearchPanel;
using T = SciTextKind;
using C = SciColorKind;

// Counts e itself, so a leaf gives 1 and the figure for a card includes the card's own node.
std::size_t subtree_size(ecs::World& w, ecs::Entity e) {
  std::size_t n = 1;
  for (ecs::Entity c : w.children_of(e)) n += subtree_size(w, c);
  return n;
}

// Pre-order walk: a parent comes before its children and siblings keep their order. FixedTexts
// compares its list by position, so another order here would break it.
void collect(ecs::World& w, ecs::Entity e, std::vector<ecs::Entity>& out) {
  out.push_back(e);
  for (ecs::Entity c : w.children_of(e)) collect(w, c, out);
}

TEST(ResearchTree, OneHundredTwentyEightNodesUnderTheRoot) {
  ResearchPanel p(false);
  const ecs::Entity root = p.named("ResearchHudRoot");
  ASSERT_FALSE(root.is_null());
  EXPECT_EQ(subtree_size(p.world(), root), 128u);
  // The research card, the goal card, the buildings card, the tree overlay and the final overlay.
  std::vector<std::size_t> parts;
  for (ecs::Entity c : p.world().children_of(root)) parts.push_back(subtree_size(p.world(), c));
  // 13 + 11 + 19 + 75 + 9 = 127, and the root makes 128. The order matters too:
  // SideCardsAt1440By900 picks the first three cards by index.
  EXPECT_EQ(parts, (std::vector<std::size_t>{13, 11, 19, 75, 9}));
  EXPECT_EQ(p.rect(root), (ui::Rect{0, 0, 1440, 900}));
  // This counts styles in the whole world, not just below the root. As the number equals the
  // subtree size, no UI node has been left outside the root.
  EXPECT_EQ(testing::count_of<ui::Style>(p.world()), 128u) << "every node is a UI node";

  std::set<std::string> names;
  for (auto [e, n] : p.world().query<ecs::Entity, const ecs::Name>()) names.insert(n.value);
  EXPECT_EQ(names, (std::set<std::string>{"ResearchHudRoot", "ResearchOverlay", "M4FinalOverlay"}));
}

TEST(ResearchTree, MarkerCensus) {
  ResearchPanel p(false);
  // A multiset keeps duplicates: two rows marked with technology 3 would show as 3, 3 instead of
  // merging into one and passing unseen.
  std::map<T, std::multiset<int>> texts;  // kind → tech payloads (or building codes)
  // The payload is picked by a range test on the enum, so the building kinds from BuildingCost to
  // BuildingName must stay consecutive. The same holds for TechName to TechMarker below.
  for (auto [e, m] : p.world().query<ecs::Entity, const SciText>())
    texts[m.kind].insert(m.kind >= T::BuildingCost && m.kind <= T::BuildingName ? int(m.building) : int(m.tech));
  const std::multiset<int> rows = {0, 1, 2, 3, 4, 5, 6};
  const std::multiset<int> tiles = {int(BuildingType::lab), int(BuildingType::cosmodrome)};
  for (std::size_t k = 0; k < kSciTextKindCount; ++k) {
    const T kind = static_cast<T>(k);
    // A kind outside both ranges belongs to a single text with technology 0; a technology kind is
    // wanted once per row, a building kind once per tile.
    std::multiset<int> want = {0};
    if (kind >= T::TechName && kind <= T::TechMarker) want = rows;
    if (kind >= T::BuildingCost && kind <= T::BuildingName) want = tiles;
    // operator[] adds an empty entry for a kind that no node carries, and that differs from the
    // wanted set, so a missing marker fails here.
    EXPECT_EQ(texts[kind], want) << "SciText kind " << k;
  }
  // The loop has already made an entry for each known kind, so a larger size means a marker whose
  // kind lies outside the range.
  EXPECT_EQ(texts.size(), kSciTextKindCount);

  std::map<C, std::multiset<int>> colors;
  for (auto [e, m] : p.world().query<ecs::Entity, const SciColor>())
    colors[m.kind].insert(m.kind == C::BuildingTile ? int(m.building) : int(m.tech));
  for (std::size_t k = 0; k < kSciColorKindCount; ++k) {
    const C kind = static_cast<C>(k);
    // The two card fills occur once, the tiles once per building, and the remaining kinds once per
    // technology.
    const std::multiset<int> want = kind == C::ResearchFill || kind == C::GoalFill ? std::multiset<int>{0}
                                    : kind == C::BuildingTile                      ? tiles
                                                                                   : rows;
    EXPECT_EQ(colors[kind], want) << "SciColor kind " << k;
  }

  std::map<SciBarKind, std::multiset<int>> bars;
  for (auto [e, m] : p.world().query<ecs::Entity, const SciBar>()) bars[m.kind].insert(m.tech);
  EXPECT_EQ(bars, (std::map<SciBarKind, std::multiset<int>>{
                      {SciBarKind::ResearchBar, {0}}, {SciBarKind::GoalBar, {0}}, {SciBarKind::TechBar, rows}}));
  std::map<SciVisKind, std::multiset<int>> vis;
  for (auto [e, m] : p.world().query<ecs::Entity, const SciVis>()) vis[m.kind].insert(m.tech);
  EXPECT_EQ(vis, (std::map<SciVisKind, std::multiset<int>>{{SciVisKind::TreeOverlay, {0}},
                                                           {SciVisKind::FinalOverlay, {0}},
                                                           {SciVisKind::GoalDoneLine, {0}},
                                                           {SciVisKind::TechTrack, rows}}));

  // Markers that come in pairs: every bar fill is recoloured too, the completion line is a text that
  // is shown or not, and the two backdrops are the named nodes.
  for (auto [e, m] : p.world().query<ecs::Entity, const SciBar>()) EXPECT_TRUE(p.world().has<SciColor>(e));
  EXPECT_EQ((testing::count_of<SciVis, SciText>(p.world())), 1u);
  EXPECT_TRUE(p.world().has<SciText>(p.only(SciVis{SciVisKind::GoalDoneLine, 0})));
  EXPECT_EQ(p.only(SciVis{SciVisKind::TreeOverlay, 0}), p.named("ResearchOverlay"));
  EXPECT_EQ(p.only(SciVis{SciVisKind::FinalOverlay, 0}), p.named("M4FinalOverlay"));
}

struct InitialText {
  SciText marker;
  std::string text;
  float size;
  ui::Color color;
};

TEST(ResearchTree, MarkedTextsBeforeTheFirstUpdate) {
  ResearchPanel p(false);
  std::vector<InitialText> cases = {
      {sci_text(T::Era), "ЭПОХА I · МАСТЕРСКИЕ", 10, TEXT_DIM},
      {sci_text(T::ActiveTech), "Исследование не выбрано", 13, TEXT_SOFT},
      {sci_text(T::ActiveProgress), "—", 13, SCIENCE},
      {sci_text(T::ResearchHint), "T — дерево наук · 7 технологий", 11, TEXT_SOFT},
      {sci_text(T::LabsSummary), "Лаборатории: 0/0 · готово 0/7 · 9 — построить", 11, TEXT_SOFT},
      {sci_text(T::M4Steps12), "1 Космонавтика — · 2 Космодром —", 10.5f, TEXT_SOFT},
      {sci_text(T::M4Steps34), "3 Запуск — · 4 Спутник на орбите —", 10.5f, TEXT_SOFT},
      {sci_text(T::M4Complete), "M4 ЗАВЕРШЁН · спутник «Заря-1» на орбите", 10.5f, SUCCESS},
      {sci_text(T::TreeSummary), "", 11, TEXT_SOFT},
      {sci_text(T::TechDetails), "", 11, TEXT},
      {sci_text(T::FinalStats), "", 11, TEXT_SOFT},
      {building_text(T::BuildingName, BuildingType::lab), "ЛАБОРАТОРИЯ «ЭВРИКА»", 10, TEXT},
      {building_text(T::BuildingCost, BuildingType::lab), "2 Пластина · 2 Провод · 1 Схема", 9.5f, TEXT_SOFT},
      {building_text(T::BuildingStatus, BuildingType::lab), "1.0 кВт · 1.0 очк/с", 9.5f, TEXT_MUTED},
      {building_text(T::BuildingName, BuildingType::cosmodrome), "КОСМОДРОМ «ЗАРЯ»", 10, TEXT},
      {building_text(T::BuildingCost, BuildingType::cosmodrome),
       "5 Пластина · 2 Шестерня · 2 Схема · 2 Провод · 4 Камень", 9.5f, TEXT_SOFT},
      {building_text(T::BuildingStatus, BuildingType::cosmodrome), "3.0 кВт · 40 с", 9.5f, TEXT_MUTED},
  };
  for (TechId t : kAllTechs) {
    const auto i = static_cast<u8>(t);
    cases.push_back({tech_text(T::TechMarker, i), std::to_string(i + 1), 11.5f, TEXT_SOFT});
    // Name and effect come from the content table and pass through font_safe_text, so editing the
    // content needs no edit here.
    cases.push_back({tech_text(T::TechName, i), font_safe_text(tech_def(t).name), 13, TEXT});
    cases.push_back({tech_text(T::TechDescription, i), font_safe_text(tech_def(t).effect), 10.5f, TEXT_SOFT});
    cases.push_back({tech_text(T::TechState, i), "", 11, TEXT_DIM});
  }
  for (const InitialText& c : cases) {
    const ui::Text* text = p.world().get<ui::Text>(p.only(c.marker));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->sections.size(), 1u);
    const ui::TextSection& s = text->sections[0];
    EXPECT_EQ(s.value, c.text) << int(c.marker.kind) << " " << int(c.marker.tech);
    EXPECT_FLOAT_EQ(s.size, c.size) << c.text;
    EXPECT_EQ(s.color, c.color) << c.text;
  }
  // 11 general texts, 6 for the two buildings and 4 for each of the 7 technologies make 11 + 6 +
  // 28 = 45. A new marked text without a row above makes the world's count larger and fails.
  EXPECT_EQ(cases.size(), testing::count_of<SciText>(p.world())) << "every marked text is here";
}

// The texts nobody rewrites, in tree order, with their sizes.
TEST(ResearchTree, FixedTexts) {
  ResearchPanel p(false);
  std::vector<std::pair<std::string, float>> fixed;
  std::vector<ecs::Entity> all;
  collect(p.world(), p.named("ResearchHudRoot"), all);
  for (ecs::Entity e : all)
    if (const ui::Text* t = p.world().get<ui::Text>(e); t && !p.world().has<SciText>(e))
      fixed.emplace_back(t->sections.at(0).value, t->sections.at(0).size);
  // Sizes are compared exactly, so 0.62f * 18 is written as a float product; a rounded 11.16 might
  // differ in its last bit. The repeated "НАУКА" is told apart by position and size.
  const std::vector<std::pair<std::string, float>> want = {
      {"НАУКА", 12},
      {"ЦЕЛЬ M4", 12},
      {"ПЕРВЫЙ СПУТНИК НА ОРБИТЕ", 9.5f},
      {"ПОСТРОЙКИ M4", 12},
      {"НАУКА", 10},
      {"9", 0.62f * 18},
      {"0", 0.62f * 18},
      {"НАУКА · ТЕХНОЛОГИЧЕСКОЕ ДРЕВО", 20},
      {"T / Esc — закрыть", 11},
      {"I · МАСТЕРСКИЕ", 10.5f},
      {"II · АВТОМАТИЗАЦИЯ", 10.5f},
      {"III · ЭЛЕКТРОНИКА", 10.5f},
      {"IV · КОСМОНАВТИКА", 10.5f},
      {"W/S — выбор · Enter — исследовать / приостановить · 1–7 — выбрать и запустить · T/Esc — закрыть", 10.5f},
      {"ЦЕЛЬ M4 · ПЕРВЫЙ СПУТНИК НА ОРБИТЕ", 10.5f},
      {"СПУТНИК НА ОРБИТЕ", 34},
      {"«Заря-1» выведена на орбиту. Наука и космос — следующий рубеж.", 13},
      {"Продолжить · Enter / клик", 12.5f},
      {"Окно закроется само через 12 с", 10},
  };
  EXPECT_EQ(fixed, want);
}

// One en dash, in the "1–7" of the help line; the em dash everywhere else; no hyphen for a dash.
TEST(ResearchTree, DashesAndSeparators) {
  ResearchPanel p(false);
  int en_dashes = 0;
  for (auto [e, t] : p.world().query<ecs::Entity, const ui::Text>())
    for (const ui::TextSection& s : t.sections) {
      // The search works on bytes. Starting again at at + 1 lands inside the three-byte dash,
      // where no new match can begin.
      for (std::size_t at = s.value.find("–"); at != std::string::npos; at = s.value.find("–", at + 1)) {
        ++en_dashes;
        // The en dash takes three bytes in UTF-8, so "1–7" is five bytes long and starts one byte
        // before the dash.
        EXPECT_EQ(s.value.substr(at - 1, 5), "1–7") << s.value;
      }
      EXPECT_EQ(s.value.find(" - "), std::string::npos) << s.value;
    }
  EXPECT_EQ(en_dashes, 1);
}

TEST(ResearchTree, WhatStartsHiddenAndTheEmptyBars) {
  ResearchPanel p(false);
  // Covers ten nodes: the two overlays, the completion line and the seven technology tracks. As
  // they are out of the layout, a test that measures inside an overlay must first set Flex and lay
  // out again.
  for (auto [e, m, style] : p.world().query<ecs::Entity, const SciVis, const ui::Style>()) {
    EXPECT_EQ(style.display, ui::Display::None) << "SciVis kind " << int(m.kind);
    EXPECT_EQ(p.rect(e), ui::Rect{}) << "nothing hidden is laid out";
  }
  for (auto [e, m, style] : p.world().query<ecs::Entity, const SciBar, const ui::Style>())
    EXPECT_EQ(style.width, ui::pct(0)) << "SciBar kind " << int(m.kind);
  EXPECT_EQ(p.background(sci_color(C::ResearchFill)), SCIENCE);
  EXPECT_EQ(p.background(sci_color(C::GoalFill)), WARN);
  for (u8 i = 0; i < kTechCount; ++i) {
    EXPECT_EQ(p.background(tech_color(C::TechFill, i)), SCIENCE);
    EXPECT_EQ(p.background(tech_color(C::TechRow, i)), ui::Color{});
    EXPECT_EQ(p.background(tech_color(C::TechStripe, i)), ui::Color{});
    EXPECT_EQ(p.background(tech_color(C::TechMarkerBox, i)), ui::rgba(0.032f, 0.058f, 0.105f, 0.96f));
  }
  for (BuildingType b : {BuildingType::lab, BuildingType::cosmodrome})
    EXPECT_EQ(p.background(building_color(C::BuildingTile, b)), ui::rgba(0.032f, 0.058f, 0.105f, 0.96f));
}

// The side cards beside the HUD and the tiles of the buildings card.
TEST(ResearchTree, SideCardsAt1440By900) {
  ResearchPanel p(false);
  const auto cards = p.world().children_of(p.named("ResearchHudRoot"));
  const ui::Rect research = p.rect(cards[0]), goal = p.rect(cards[1]), buildings = p.rect(cards[2]);
  EXPECT_EQ((std::array{research.x, research.y, research.w}), (std::array{26.0f, 402.0f, 372.0f}));
  EXPECT_EQ((std::array{goal.x, goal.y, goal.w}), (std::array{26.0f, 520.0f, 372.0f}));
  // This card mirrors the left ones: 1440 − 1414 leaves a margin of 26 on the right, as they have
  // at x = 26. Its left edge is at 1414 − 330 = 1084.
  EXPECT_EQ((std::array{buildings.x + buildings.w, buildings.y, buildings.w}), (std::array{1414.0f, 524.0f, 330.0f}));
  const ui::Rect lab = p.rect(p.only(building_color(C::BuildingTile, BuildingType::lab)));
  const ui::Rect cosmodrome = p.rect(p.only(building_color(C::BuildingTile, BuildingType::cosmodrome)));
  // 1084 + 1 + 14 = 1099. Two tiles of 146 with a gap of 8 take 300, which is the card's 330 less
  // 15 on either side.
  EXPECT_FLOAT_EQ(lab.x, buildings.x + 1 + 14);
  EXPECT_FLOAT_EQ(lab.w, 146);
  EXPECT_FLOAT_EQ(cosmodrome.x, lab.x + 146 + 8);
  EXPECT_FLOAT_EQ(p.rect(p.only(building_text(T::BuildingName, BuildingType::lab))).w, 128);
  // The card's bar runs across its padding box.
  const ui::Rect track = p.rect(p.world().parent_of(p.only(SciBar{SciBarKind::ResearchBar, 0})));
  // The track is the fill's parent and is measured in its place, because the fill starts with zero
  // width. It begins at 42 and is 340 wide.
  EXPECT_FLOAT_EQ(track.x, 26 + 1 + 15);
  EXPECT_FLOAT_EQ(track.w, 372 - 2 - 30);
  EXPECT_FLOAT_EQ(track.h, 6);
}

// Tops of the era headings and the rows relative to the tree panel's padding box.
struct TreeTops {
  std::vector<float> headings, rows;  // rows by technology index
};

// Shows the tree and lays it out again, which leaves the passed panel changed. Until then the
// overlay is hidden and has no rectangles from which tops could be read.
TreeTops laid_out_tree(ResearchPanel& p) {
  for (auto [e, m, style] : p.world().query<ecs::Entity, const SciVis, ui::Style>())
    if (m.kind == SciVisKind::TreeOverlay) style.display = ui::Display::Flex;
  p.layout();
  const ecs::Entity panel = p.world().children_of(p.named("ResearchOverlay"))[0];
  // The one pixel is the panel's border: its rectangle starts at 110, so tops are counted from
  // 111.
  const float top = p.rect(panel).y + 1;
  TreeTops out;
  const std::set<std::string> headings = {"I · МАСТЕРСКИЕ", "II · АВТОМАТИЗАЦИЯ", "III · ЭЛЕКТРОНИКА",
                                          "IV · КОСМОНАВТИКА"};
  // Headings carry no marker, so they are found by their text among the panel's direct children
  // and listed in child order.
  for (ecs::Entity c : p.world().children_of(panel))
    if (const ui::Text* t = p.world().get<ui::Text>(c); t && headings.contains(t->sections[0].value))
      out.headings.push_back(p.rect(c).y - top);
  // Rows are looked up by technology index, so rows[2] is the third technology wherever it stands
  // on screen.
  for (u8 i = 0; i < kTechCount; ++i) out.rows.push_back(p.rect(p.only(tech_color(C::TechRow, i))).y - top);
  return out;
}

TEST(ResearchTree, TreeOverlayAt1440By900) {
  ResearchPanel p(false);
  const TreeTops tops = laid_out_tree(p);
  // A heading takes 20, a row 54 (50 high and 4 apart), and 4 more close an era: 82 + 20 + 2 × 54
  // + 4 = 214. The same step of 132 leads on to 346 and 478.
  EXPECT_EQ(tops.headings, (std::vector<float>{82, 214, 346, 478}));
  EXPECT_EQ(tops.rows, (std::vector<float>{102, 156, 234, 288, 366, 420, 498}));

  const ecs::Entity backdrop = p.named("ResearchOverlay");
  const ecs::Entity panel = p.world().children_of(backdrop)[0];
  EXPECT_EQ(p.rect(backdrop), (ui::Rect{0, 0, 1440, 900}));
  EXPECT_EQ(p.rect(panel), (ui::Rect{190, 110, 1060, 680})) << "centred: 190 + 1060 + 190, 110 + 680 + 110";
  const float x0 = 191, y0 = 111;  // the panel's padding box
  const ui::Rect last = p.rect(p.only(tech_color(C::TechRow, 6)));
  EXPECT_FLOAT_EQ(last.y + last.h - y0, 548);
  // The last row starts at 498 and is 50 high, so it ends at 548; the details begin 26 below that.
  const ui::Rect details = p.rect(p.only(sci_text(T::TechDetails)));
  EXPECT_EQ((std::array{details.x - x0, details.y - y0, details.w}), (std::array{28.0f, 574.0f, 1004.0f}));
  EXPECT_GT(details.y - y0, 548) << "the details sit under the last row";
  const ui::Rect summary = p.rect(p.only(sci_text(T::TreeSummary)));
  EXPECT_EQ((std::array{summary.x - x0, summary.y - y0, summary.w}), (std::array{28.0f, 56.0f, 1010.0f}));

  // Inside a row: the stripe at its left edge, the number box, the name and the effect line.
  const ui::Rect row = p.rect(p.only(tech_color(C::TechRow, 2)));
  EXPECT_EQ((std::array{row.x - x0, row.w, row.h}), (std::array{20.0f, 1020.0f, 50.0f}));
  const ui::Rect stripe = p.rect(p.only(tech_color(C::TechStripe, 2)));
  EXPECT_EQ(stripe, (ui::Rect{row.x, row.y, 2, 50}));
  const ui::Rect box = p.rect(p.only(tech_color(C::TechMarkerBox, 2)));
  // 14 above and 14 below the box of 22 make up the row's 50. The box ends at 38 from the row's
  // left edge, and the name begins 12 further, at 50.
  EXPECT_EQ(box, (ui::Rect{row.x + 16, row.y + 14, 22, 22}));
  const ui::Rect name = p.rect(p.only(tech_text(T::TechName, 2)));
  EXPECT_EQ((std::array{name.x - row.x, name.y - row.y, name.w}), (std::array{50.0f, 4.0f, 560.0f}));
  const ui::Rect effect = p.rect(p.only(tech_text(T::TechDescription, 2)));
  EXPECT_EQ((std::array{effect.x - row.x, effect.y - row.y, effect.w}), (std::array{50.0f, 24.0f, 720.0f}));
}

TEST(ResearchTree, FinalOverlayCardIsCentred) {
  ResearchPanel p(false);
  const ecs::Entity backdrop = p.named("M4FinalOverlay");
  p.world().get<ui::Style>(backdrop)->display = ui::Display::Flex;
  p.layout();
  const ecs::Entity card = p.world().children_of(backdrop)[0];
  // Across, 380 + 680 + 380 = 1440. Down the screen 300 is left above the card and 320 below it,
  // so it sits 10 above the exact middle.
  EXPECT_EQ(p.rect(card), (ui::Rect{380, 300, 680, 280}));
  EXPECT_EQ(p.world().get<ui::ZOrder>(card)->global, 71);
  EXPECT_EQ(p.world().get<ui::ZOrder>(backdrop)->global, 70);
  EXPECT_EQ(p.world().get<ui::ZOrder>(p.named("ResearchOverlay"))->global, 60);
  const ui::Rect stats = p.rect(p.only(sci_text(T::FinalStats)));
  EXPECT_EQ((std::array{stats.x, stats.y, stats.w}), (std::array{381.0f + 40, 301.0f + 132, 600.0f}));
}

// Where tree_layout puts the headings and rows for the content's tiers and for tiers moved about.
TEST(ResearchTree, TreeLayoutFollowsTheTiers) {
  struct Case {
    std::array<u8, kTechCount> tiers;
    std::array<float, kEraCount> headings;
    std::array<float, kTechCount> rows;
  };
  // The last heading stays at 478 in these cases, as three headings and six rows come before it:
  // 82 + 3 × 24 + 6 × 54. In the third case the empty era has its heading at 454, and the next one
  // follows 20 + 4 later.
  const Case cases[] = {
      // The content's tiers: two rows in each of the first three eras, one in the last.
      {{0, 0, 1, 1, 2, 2, 3}, {82, 214, 346, 478}, {102, 156, 234, 288, 366, 420, 498}},
      // Telemetry moved up an era: every later heading and row shifts by one row.
      {{0, 0, 1, 1, 2, 1, 3}, {82, 214, 400, 478}, {102, 156, 234, 288, 420, 342, 498}},
      // An empty era keeps its heading and adds only the heading step and the gap.
      {{0, 0, 1, 1, 1, 1, 3}, {82, 214, 454, 478}, {102, 156, 234, 288, 342, 396, 498}},
      // The last row first: rows follow the tiers, not the table.
      {{3, 0, 0, 0, 0, 0, 0}, {82, 430, 454, 478}, {498, 102, 156, 210, 264, 318, 372}},
  };
  for (const Case& c : cases) {
    // A copy, because the tiers are overwritten for each case and the shared content table must
    // keep its own.
    std::vector<TechDef> techs(tech_table().begin(), tech_table().end());
    for (std::size_t i = 0; i < kTechCount; ++i) techs[i].tier = c.tiers[i];
    const TreeLayout at = tree_layout(techs);
    EXPECT_EQ(at.heading_tops, c.headings) << int(c.tiers[5]);
    EXPECT_EQ(at.row_tops, c.rows) << int(c.tiers[5]);
  }
}

// With the tiers reordered, the rows move and their number boxes still read 1 to 7 by technology.
TEST(ResearchTree, NumberBoxesFollowTheTechnologyNotTheRow) {
  std::vector<TechDef> techs(tech_table().begin(), tech_table().end());
  techs[0].tier = 3;  // the first technology now stands in the last era, before the last one
  ecs::App app;
  ui::add_ui_resources(app.world());
  app.add_startup(
      ecs::system<ui::setup_font>(), ecs::system("tree", [&](ecs::Commands c, ecs::Res<ui::UiFont> f) {
        // techs is captured by reference and read while start-up runs, so it must live until
        // run_startup returns.
        c.spawn(ui::Style{}).with_children([&](ecs::ChildSpawner& r) { spawn_tree_overlay(r, f->handle, techs); });
      }));
  app.run_startup();
  for (auto [e, m, style] : app.world().query<ecs::Entity, const SciVis, ui::Style>())
    style.display = ui::Display::Flex;
  ui::UiLayer& layer = *app.world().resource<ui::UiLayer>();
  // The row rectangles are read after this sync, which has to follow the change of display above
  // to take it into account.
  layer.sync(app.world());
  // The map sorts by top, so reading it out gives the order on screen. Two rows at the same top
  // would overwrite each other and leave fewer than seven numbers.
  std::map<float, std::string> by_top;  // row top → its number
  // The number's parent is its box and the box's parent is the row, hence two steps up before the
  // top is read.
  for (auto [e, m, t] : app.world().query<ecs::Entity, const SciText, const ui::Text>())
    if (m.kind == T::TechMarker)
      by_top[layer.rect(app.world().parent_of(app.world().parent_of(e))).y] = t.sections[0].value;
  std::vector<std::string> in_order;
  for (const auto& [top, number] : by_top) in_order.push_back(number);
  // Within an era the table order holds, so number 1, moved into the last era, stands before 7 and
  // after 2 to 6.
  EXPECT_EQ(in_order, (std::vector<std::string>{"2", "3", "4", "5", "6", "1", "7"}));
}

// A font that does not parse leaves the built-in one; the panel is built all the same.
TEST(ResearchTree, BuiltWithTheFallbackFont) {
  ecs::App app;
  ui::add_ui_resources(app.world());
  // 1024 zero bytes do not form a font, so the parse fails. The empty callback below drops the
  // message instead of printing it.
  const std::vector<uint8_t> zeros(1024, 0);
  app.add_startup(ecs::system("bad_font",
                              [&](ecs::Commands c, ecs::ResMut<ui::UiLayer> ui) {
                                ui::setup_font_from(c, *ui, zeros, [](ui::LogLevel, const std::string&) {});
                              }),
                  ecs::system<setup_research_hud>());
  app.run_startup();
  EXPECT_EQ(app.world().resource<ui::UiFont>()->handle, ui::FontStore::builtin());
  // The totals match the regular build, 45 marked texts and 128 nodes, so the choice of font adds
  // or removes no node.
  EXPECT_EQ(testing::count_of<SciText>(app.world()), 45u);
  EXPECT_EQ(testing::count_of<ui::Style>(app.world()), 128u);
}

}  // namespace
}  // namespace korvan::app
