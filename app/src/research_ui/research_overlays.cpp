/*
 * Builds two layers over the whole window, the technology tree and the final message, both spawned
 * hidden and marked with SciVis so that the update can show them. Their contents sit at fixed
 * pixel offsets inside a panel instead of flowing. For the tree, tree_layout first works out the
 * tops of headings and rows, and spawn_tree then places nodes at them. Texts spawned empty are
 * filled later through their markers.
 */
#include "research_ui/research_overlays.h"

#include <string>

#include "hud/cards.h"
#include "hud/node_builders.h"
#include "research_ui/research_markers.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using ui::pct;
using ui::px;

// Vertical measures inside the tree panel. A heading is 16 high in a step of 20 and a row 50 high
// in a step of 54, so 4 px stay free under both; a taller row needs a larger step.
constexpr float kFirstHeading = 82;
constexpr float kHeadingStep = 20;
constexpr float kRowStep = 54;
constexpr float kEraGap = 4;

constexpr ui::Color kTreePanel = ui::rgba(0.022f, 0.04f, 0.075f, 0.985f);
constexpr ui::Color kFinalCard = ui::rgba(0.024f, 0.044f, 0.082f, 0.985f);

// A node over the whole window.
LayoutNode backdrop(float alpha, int z) {
  return node().absolute().left(px(0)).top(px(0)).width(pct(100)).height(pct(100)).hidden().global_z(z).background(
      ui::rgba(0, 0, 0, alpha));
}

LayoutNode placed(float left, float top, float w, float h) {
  return node().absolute().left(px(left)).top(px(top)).size(w, h);
}

// The counterpart for texts: it takes the bundle by value, overwrites its position and size, and
// hands it back for spawning.
TextNode placed(TextNode t, float left, float top, float w, float h) {
  t.style.position = ui::Position::Absolute;
  t.style.inset.left = px(left);
  t.style.inset.top = px(top);
  t.style.width = px(w);
  t.style.height = px(h);
  return t;
}

// Only the right edge is pinned and no width is set, so a text whose length changes, such as a
// technology's state, grows to the left and keeps its margin.
TextNode at_right(TextNode t, float right, float top) {
  t.style.position = ui::Position::Absolute;
  t.style.inset.right = px(right);
  t.style.inset.top = px(top);
  return t;
}

void spawn_tech_row(ecs::ChildSpawner& panel, ui::FontId font, const TechDef& def, float top) {
  // The technology's id doubles as the index in the row's markers. It counts from 0 while the
  // number shown counts from 1, so id 0 is displayed as 1, matching the keys 1–7 in the hint line.
  const auto i = static_cast<u8>(def.id);
  spawn_node(panel, placed(20, top, 1020, 50), tech_color(SciColorKind::TechRow, i))
      .with_children([&](ecs::ChildSpawner& row) {
        spawn_node(row, placed(0, 0, 2, 50), tech_color(SciColorKind::TechStripe, i));
        spawn_node(row, placed(16, 14, 22, 22).radius(5).centred_both().background(kCardBackground),
                   tech_color(SciColorKind::TechMarkerBox, i))
            .with_children([&](ecs::ChildSpawner& box) {
              spawn_text(box, text_bundle_owned(font, std::to_string(i + 1), 11.5f, TEXT_SOFT),
                         tech_text(SciTextKind::TechMarker, i));
            });
        spawn_text(row, placed(text_bundle(font, def.name, 13, TEXT), 50, 4, 560, 18),
                   tech_text(SciTextKind::TechName, i));
        spawn_text(row, placed(text_bundle(font, def.effect, 10.5f, TEXT_SOFT), 50, 24, 720, 16),
                   tech_text(SciTextKind::TechDescription, i));
        spawn_text(row, at_right(text_bundle(font, "", 11, TEXT_DIM), 16, 7), tech_text(SciTextKind::TechState, i));
        // The description ends at 24 + 16 = 40 and this track covers 44 to 47, inside the row's
        // 50. It starts hidden and has its own visibility marker, apart from the fill's width and
        // colour.
        spawn_node(row, placed(50, 44, 600, 3).radius(1.5f).hidden().background(TRACK),
                   SciVis{SciVisKind::TechTrack, i})
            .with_children([&](ecs::ChildSpawner& track) {
              spawn_node(track, fill_node(0, SCIENCE), SciBar{SciBarKind::TechBar, i},
                         tech_color(SciColorKind::TechFill, i));
            });
      });
}

// The era headings and the rows under them, at the places tree_layout gives.
void spawn_tree(ecs::ChildSpawner& panel, ui::FontId font, std::span<const TechDef> techs) {
  const TreeLayout at = tree_layout(techs);
  for (std::size_t era = 0; era < kEraCount; ++era) {
    const std::string heading = std::string(kEraNumerals[era]) + " · " + std::string(kEraNames[era]);
    spawn_text(panel, placed(text_bundle_owned(font, heading, 10.5f, SCIENCE), 28, at.heading_tops[era], 500, 16));
    // Rows are looked up by technology id, not by position in the list, so this loop need not
    // visit them in the order tree_layout did.
    for (const TechDef& def : techs)
      if (def.tier == era) spawn_tech_row(panel, font, def, at.row_tops[static_cast<std::size_t>(def.id)]);
  }
}

}  // namespace

// Walks down the panel with one running y. With two technologies in the first era, its heading is
// at 82, the rows at 102 and 156, y then reaches 210, and the gap puts the next heading at 214.
// Within an era, rows keep the order of the list.
TreeLayout tree_layout(std::span<const TechDef> techs) {
  TreeLayout out;
  float y = kFirstHeading;
  for (std::size_t era = 0; era < kEraCount; ++era) {
    // An era without technologies still gets its heading and uses up 24 px.
    out.heading_tops[era] = y;
    y += kHeadingStep;
    for (const TechDef& def : techs) {
      if (def.tier != era) continue;
      // The id is used as an array index, so it must be within row_tops. A technology whose tier
      // matches no era gets no place here and no row in spawn_tree.
      out.row_tops[static_cast<std::size_t>(def.id)] = y;
      y += kRowStep;
    }
    y += kEraGap;
  }
  return out;
}

void spawn_tree_overlay(ecs::ChildSpawner& root, ui::FontId font, std::span<const TechDef> techs) {
  spawn_node(root, backdrop(0.55f, 60), SciVis{SciVisKind::TreeOverlay, 0}, ecs::Name{"ResearchOverlay"})
      .with_children([&](ecs::ChildSpawner& b) {
        // Centred in a 1440 × 900 window: 190 + 1060 + 190 across and 110 + 680 + 110 down.
        const LayoutNode panel =
            placed(190, 110, 1060, 680).border(1).radius(14).background(kTreePanel).border_color(SCIENCE);
        spawn_node(b, panel).with_children([&](ecs::ChildSpawner& p) {
          spawn_node(p, placed(28, 20, 4, 20).radius(2).background(SCIENCE));
          spawn_text(p, placed(text_bundle(font, "НАУКА · ТЕХНОЛОГИЧЕСКОЕ ДРЕВО", 20, TEXT), 40, 12, 760, 28));
          spawn_text(p, at_right(text_bundle(font, "T / Esc — закрыть", 11, TEXT_DIM), 28, 22));
          spawn_text(p, placed(text_bundle(font, "", 11, TEXT_SOFT), 28, 56, 1010, 18),
                     sci_text(SciTextKind::TreeSummary));
          spawn_tree(p, font, techs);
          // The rows above must end before 574. Seven rows take 378 and each era 24 more, so with
          // three eras they would end at 82 + 378 + 72 = 532. The box itself ends at 618, above
          // the hint line at 640.
          spawn_text(p, placed(text_bundle(font, "", 11, TEXT), 28, 574, 1004, 44), sci_text(SciTextKind::TechDetails));
          spawn_text(p, placed(text_bundle(font,
                                           "W/S — выбор · Enter — исследовать / приостановить · 1–7 — выбрать и "
                                           "запустить · T/Esc — закрыть",
                                           10.5f, TEXT_SOFT),
                               28, 640, 1004, 16));
        });
      });
}

void spawn_final_overlay(ecs::ChildSpawner& root, ui::FontId font) {
  // The backdrop's 70 places this layer above the tree's 60, should both be shown.
  spawn_node(root, backdrop(0.42f, 70), SciVis{SciVisKind::FinalOverlay, 0}, ecs::Name{"M4FinalOverlay"})
      .with_children([&](ecs::ChildSpawner& b) {
        // Its own 71 keeps the card above the backdrop it is a child of.
        const LayoutNode card =
            placed(380, 300, 680, 280).border(1).radius(16).global_z(71).background(kFinalCard).border_color(WARN);
        spawn_node(b, card).with_children([&](ecs::ChildSpawner& c) {
          spawn_text(c,
                     placed(text_bundle(font, "ЦЕЛЬ M4 · ПЕРВЫЙ СПУТНИК НА ОРБИТЕ", 10.5f, SCIENCE), 40, 24, 600, 16));
          spawn_text(c, placed(text_bundle(font, "СПУТНИК НА ОРБИТЕ", 34, GOLD), 40, 46, 600, 44));
          spawn_text(
              c, placed(text_bundle(font, "«Заря-1» выведена на орбиту. Наука и космос — следующий рубеж.", 13, TEXT),
                        40, 100, 600, 20));
          spawn_text(c, placed(text_bundle(font, "", 11, TEXT_SOFT), 40, 132, 600, 16),
                     sci_text(SciTextKind::FinalStats));
          // The chip has padding but no size, so it fits itself to its label and can take a longer
          // one.
          const LayoutNode chip = node()
                                      .absolute()
                                      .left(px(40))
                                      .top(px(170))
                                      .pad(16, 16, 8, 8)
                                      .border(1)
                                      .radius(9)
                                      .background(with_alpha(SCIENCE, 0.14f))
                                      .border_color(SCIENCE);
          spawn_node(c, chip).with_children([&](ecs::ChildSpawner& ch) {
            spawn_text(ch, text_bundle(font, "Продолжить · Enter / клик", 12.5f, SCIENCE));
          });
          // This text has no marker and its 12 is typed in, so it must be kept in step by hand
          // with the delay that closes the layer.
          spawn_text(c, placed(text_bundle(font, "Окно закроется само через 12 с", 10, TEXT_DIM), 40, 236, 600, 14));
        });
      });
}

}  // namespace korvan::app
