/*
 * Builds the research, goal and building cards as trees of UI nodes, filled with the texts and
 * empty bars they show at first. Nodes that change later carry a marker from research_markers.h,
 * and the per-frame update finds them by it, so nothing here keeps an entity. The cards share the
 * header row, the bar and the key box; children are laid out in the order they are spawned, so
 * moving a spawn call moves the line on screen.
 */
#include "research_ui/research_cards.h"

#include "hud/cards.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using ui::pct;
using ui::px;

// The two buildings research brings, lab first: their key, name and the lines the tile starts with.
struct BuildingTile {
  // Goes into the markers of the tile and its texts, which is how the update tells the
  // laboratory's nodes from the cosmodrome's.
  BuildingType kind;
  std::string_view key, name, cost, power;
};
// The costs and power lines are typed out here, not computed from the building's data, and serve
// as starting text; a change to the data does not reach them.
constexpr BuildingTile kTiles[] = {
    {BuildingType::lab, "9", "ЛАБОРАТОРИЯ «ЭВРИКА»", "2 Пластина · 2 Провод · 1 Схема", "1.0 кВт · 1.0 очк/с"},
    {BuildingType::cosmodrome, "0", "КОСМОДРОМ «ЗАРЯ»", "5 Пластина · 2 Шестерня · 2 Схема · 2 Провод · 4 Камень",
     "3.0 кВт · 40 с"},
};

constexpr ui::Color kKeyBox = ui::rgba(0.08f, 0.14f, 0.22f, 0.96f);

// The caller supplies the right-hand side as a callable, so that one row serves both a plain text
// and a text with a marker. It is called once, after the left group, which makes its node the
// second child.
template <class SpawnRight>
void header_row(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, ui::Color colour,
                SpawnRight&& spawn_right) {
  spawn_node(parent, node().width(pct(100)).row(8).centred().spread()).with_children([&](ecs::ChildSpawner& row) {
    // The bar and the title sit in a node of their own so that the spread row has two children,
    // one for each end; as direct children they would be pushed apart from each other.
    spawn_node(row, node().row(7).centred()).with_children([&](ecs::ChildSpawner& left) {
      spawn_node(left, node().size(3, 11).radius(2).background(colour));
      spawn_text(left, text_bundle(font, title, 12, colour));
    });
    spawn_right(row);
  });
}

// The track keeps its full width and the fill inside it starts at 0. The fill carries two markers,
// one for its width and one for its colour, so the two can be rewritten independently.
void spawn_bar(ecs::ChildSpawner& card, ui::Color colour, SciBarKind bar, SciColorKind fill) {
  spawn_node(card, track_node(pct(100), 6)).with_children([&](ecs::ChildSpawner& track) {
    spawn_node(track, fill_node(0, colour), SciBar{bar, 0}, sci_color(fill));
  });
}

void spawn_tile(ecs::ChildSpawner& row, ui::FontId font, const BuildingTile& t) {
  // The inner width is 146 less 2 × 8 of padding and 2 × 1 of border, which is 128: the fixed
  // width of the texts below. Change one and the other must follow, or long names and costs wrap
  // at the wrong place.
  const LayoutNode tile = node()
                              .width(px(146))
                              .col(3)
                              .pad(8, 8, 6, 6)
                              .border(1)
                              .radius(8)
                              .background(kCardBackground)
                              .border_color(with_alpha(PANEL_BORDER, 0.14f));
  spawn_node(row, tile, building_color(SciColorKind::BuildingTile, t.kind)).with_children([&](ecs::ChildSpawner& c) {
    spawn_key_box(c, font, t.key, 18);
    spawn_text(c, text_bundle(font, t.name, 10, TEXT).fixed_width(128),
               building_text(SciTextKind::BuildingName, t.kind));
    spawn_text(c, text_bundle(font, t.cost, 9.5f, TEXT_SOFT).fixed_width(128),
               building_text(SciTextKind::BuildingCost, t.kind));
    spawn_text(c, text_bundle(font, t.power, 9.5f, TEXT_MUTED).fixed_width(128),
               building_text(SciTextKind::BuildingStatus, t.kind));
  });
}

}  // namespace

// No height is set, so the content decides it. Cards placed this way do not push each other: the
// research card starts at 402 and the goal card at 520, so the former has 118 px before they
// overlap.
LayoutNode research_panel_node(float left, float top, float width) {
  return node()
      .absolute()
      .left(px(left))
      .top(px(top))
      .width(px(width))
      .col(5)
      .pad(15, 15, 11, 11)
      .border(1)
      .radius(11)
      .background(PANEL_BG)
      .border_color(PANEL_BORDER)
      .margin(0, 0, 0, 0);
}

void spawn_research_header(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, ui::Color colour,
                           TextNode right) {
  // The text is moved out of this function's own parameter, which is sound because header_row
  // calls the lambda exactly once.
  header_row(parent, font, title, colour, [&](ecs::ChildSpawner& row) { spawn_text(row, std::move(right)); });
}

void spawn_research_header_sci(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, ui::Color colour,
                               TextNode right, SciText marker) {
  header_row(parent, font, title, colour, [&](ecs::ChildSpawner& row) { spawn_text(row, std::move(right), marker); });
}

// The glyph is sized from the box, at 0.62 of its side: a box of 18 gets a font size of 11.16.
void spawn_key_box(ecs::ChildSpawner& parent, ui::FontId font, std::string_view glyph, float side) {
  spawn_node(parent, node().size(side, side).radius(4).centred_both().background(kKeyBox))
      .with_children([&](ecs::ChildSpawner& box) { spawn_text(box, text_bundle(font, glyph, 0.62f * side, SCIENCE)); });
}

void spawn_research_card(ecs::ChildSpawner& root, ui::FontId font) {
  spawn_node(root, research_panel_node(26, 402, 372)).with_children([&](ecs::ChildSpawner& card) {
    spawn_research_header_sci(card, font, "НАУКА", SCIENCE, text_bundle(font, "ЭПОХА I · МАСТЕРСКИЕ", 10, TEXT_DIM),
                              sci_text(SciTextKind::Era));
    spawn_node(card, node().width(pct(100)).row().centred().spread()).with_children([&](ecs::ChildSpawner& status) {
      spawn_text(status, text_bundle(font, "Исследование не выбрано", 13, TEXT_SOFT),
                 sci_text(SciTextKind::ActiveTech));
      spawn_text(status, text_bundle(font, "—", 13, SCIENCE), sci_text(SciTextKind::ActiveProgress));
    });
    spawn_bar(card, SCIENCE, SciBarKind::ResearchBar, SciColorKind::ResearchFill);
    spawn_text(card, text_bundle(font, "T — дерево наук · 7 технологий", 11, TEXT_SOFT),
               sci_text(SciTextKind::ResearchHint));
    spawn_text(card, text_bundle(font, "Лаборатории: 0/0 · готово 0/7 · 9 — построить", 11, TEXT_SOFT),
               sci_text(SciTextKind::LabsSummary));
  });
}

void spawn_goal_card(ecs::ChildSpawner& root, ui::FontId font) {
  spawn_node(root, research_panel_node(26, 520, 372)).with_children([&](ecs::ChildSpawner& card) {
    spawn_research_header(card, font, "ЦЕЛЬ M4", WARN, text_bundle(font, "ПЕРВЫЙ СПУТНИК НА ОРБИТЕ", 9.5f, WARN));
    spawn_bar(card, WARN, SciBarKind::GoalBar, SciColorKind::GoalFill);
    spawn_text(card, text_bundle(font, "1 Космонавтика — · 2 Космодром —", 10.5f, TEXT_SOFT),
               sci_text(SciTextKind::M4Steps12));
    spawn_text(card, text_bundle(font, "3 Запуск — · 4 Спутник на орбите —", 10.5f, TEXT_SOFT),
               sci_text(SciTextKind::M4Steps34));
    TextNode done = text_bundle(font, "M4 ЗАВЕРШЁН · спутник «Заря-1» на орбите", 10.5f, SUCCESS);
    // With no display the line takes no room in the column until the GoalDoneLine marker's update
    // shows it. Its text and its visibility have separate markers.
    done.style.display = ui::Display::None;
    spawn_text(card, std::move(done), sci_text(SciTextKind::M4Complete), SciVis{SciVisKind::GoalDoneLine, 0});
  });
}

void spawn_research_buildings_card(ecs::ChildSpawner& root, ui::FontId font) {
  // Anchored to the right edge, unlike research_panel_node, which sets a left offset; hence the
  // style is written out again here.
  const LayoutNode card = node()
                              .absolute()
                              .right(px(26))
                              .top(px(524))
                              .width(px(330))
                              .col(5)
                              .pad(14, 14, 10, 10)
                              .border(1)
                              .radius(11)
                              .background(PANEL_BG)
                              .border_color(PANEL_BORDER);
  spawn_node(root, card).with_children([&](ecs::ChildSpawner& c) {
    spawn_research_header(c, font, "ПОСТРОЙКИ M4", SCIENCE, text_bundle(font, "НАУКА", 10, TEXT_DIM));
    // Two tiles of 146 and the gap of 8 make 300, exactly what the card's 330 leaves after 2 × 14
    // of padding and 2 × 1 of border. A third tile would not fit in this row.
    spawn_node(c, node().row(8).centred()).with_children([&](ecs::ChildSpawner& row) {
      for (const BuildingTile& t : kTiles) spawn_tile(row, font, t);
    });
  });
}

}  // namespace korvan::app
