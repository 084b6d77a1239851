/*
 * Builds the node tree of the panel in one pass: a header with a counter, then one framed row per
 * entry of the objective table. No game state is read, so counts, hints, notes and bars start as
 * placeholders. What may change later carries a marker with the row's index, which is the entry's
 * position in the table.
 */
#include "hud/objectives_panel.h"

#include "content/content.h"
#include "hud/markers.h"
#include "hud/node_builders.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

// The first row shows three requirement counts, whatever its objective's list holds.
constexpr u32 kRequirementTexts = 3;

// The lines under an objective's title are indented past its marker.
LayoutNode indented() { return node().pad(17, 0, 0, 0); }

// The marker square is 9 wide and the title line's gap is 8; together they give the 17 that
// indented() pads, so the lines below start flush with the title.
void spawn_objective_row(ecs::ChildSpawner& list, ui::FontId font, u32 i, const ObjectiveDef& def) {
  const LayoutNode frame = node().col(4).width(ui::pct(100)).pad(9, 4, 5, 5).border_left(2).radius(4);
  spawn_node(list, frame, ObjRow{i}).with_children([&](ecs::ChildSpawner& row) {
    spawn_node(row, node().row(8).centred()).with_children([&](ecs::ChildSpawner& title) {
      spawn_node(title, node().size(9, 9).no_shrink().radius(3).background(TEXT_DIM), ObjMarker{i});
      spawn_text(title, text_bundle(font, def.title, 13.5f, TEXT_SOFT).fixed_width(300),
                 hud_text(HudTextKind::ObjectiveTitle, i));
    });
    // Row 0 alone gets the counts, tagged (0, 0) to (0, 2).
    if (i == 0) {
      spawn_node(row, indented().row(14)).with_children([&](ecs::ChildSpawner& reqs) {
        for (u32 j = 0; j < kRequirementTexts; ++j)
          spawn_text(reqs, text_bundle(font, "—", 11.5f, TEXT_SOFT), requirement_text(0, j));
      });
    }
    spawn_node(row, indented()).with_children([&](ecs::ChildSpawner& line) {
      spawn_text(line, text_bundle(font, "", 11.5f, TEXT_SOFT).fixed_width(302),
                 hud_text(HudTextKind::ObjectiveHint, i));
    });
    spawn_node(row, indented()).with_children([&](ecs::ChildSpawner& line) {
      spawn_text(line, text_bundle(font, "", 11, WARN).fixed_width(302), hud_text(HudTextKind::ObjectiveNote, i));
    });
    spawn_node(row, indented()).with_children([&](ecs::ChildSpawner& line) {
      // The fill is a child of the track, so a width in percent is measured against the track.
      spawn_node(line, track_node(ui::pct(100), 3)).with_children([&](ecs::ChildSpawner& track) {
        spawn_node(track, fill_node(0, WARN), hud_style(HudStyleKind::ObjectiveFill, i));
      });
    });
  });
}

}  // namespace

void spawn_objectives_panel(ecs::ChildSpawner& parent, ui::FontId font) {
  spawn_node(parent, panel_frame()).with_children([&](ecs::ChildSpawner& panel) {
    spawn_panel_header_hud(panel, font, "ПРОТОКОЛ ВЫЖИВАНИЯ", text_bundle(font, "0 / 5", 12.5f, WARN),
                           hud_text(HudTextKind::ObjectiveCount));
    spawn_node(panel, node().col(4)).with_children([&](ecs::ChildSpawner& list) {
      u32 i = 0;
      // The post-increment gives the first objective index 0, the one with the counts.
      for (const ObjectiveDef& def : objective_table()) spawn_objective_row(list, font, i++, def);
    });
  });
}

}  // namespace korvan::app
