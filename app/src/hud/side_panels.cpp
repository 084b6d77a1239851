/*
 * Spawns the fixed skeleton of each side panel as nested nodes, from the outer frame inwards.
 * Texts and bars that change during play get a hud_text or hud_style marker as they are spawned,
 * and those markers are their only link to the game state. The builder lambdas capture their
 * surroundings by reference, including the child spawner of the enclosing level, so a node must be
 * spawned through the innermost spawner to land in the right parent.
 */
#include "hud/side_panels.h"

#include "hud/markers.h"
#include "hud/node_builders.h"
#include "theme/theme.h"

namespace korvan::app {

using ui::pct;
using ui::px;

// The title block carries no markers: its texts stay as spawned here.
void spawn_title_block(ecs::ChildSpawner& column, ui::FontId font) {
  const LayoutNode frame = node()
                               .row(12)
                               .centred()
                               .pad(10, 12, 8, 8)
                               .margin(0, 0, 0, 1)
                               .border(1)
                               .radius(12)
                               .background(with_alpha(PANEL_BG, 0.62f))
                               .border_color(with_alpha(PANEL_BORDER, 0.14f));
  spawn_node(column, frame).with_children([&](ecs::ChildSpawner& block) {
    // A radius of half the side makes a circle: 20 for the 40 px emblem, and 7 for the 13 px dot
    // inside it.
    spawn_node(block, node().size(40, 40).radius(20).border(2).no_shrink().centred_both().background(WARN).border_color(
                          ACCENT))
        .with_children(
            [&](ecs::ChildSpawner& emblem) { spawn_node(emblem, node().size(13, 13).radius(7).background(INK)); });
    spawn_node(block, node().col(1)).with_children([&](ecs::ChildSpawner& names) {
      spawn_text(names, text_bundle(font, "PROJECT KORVAN", 27, TEXT));
      // self_start keeps the chip as wide as its content; otherwise the column could stretch its
      // background to the width of the title.
      const LayoutNode chip = node()
                                  .row(6)
                                  .centred()
                                  .self_start()
                                  .margin(0, 0, 2, 0)
                                  .pad(8, 8, 2, 2)
                                  .radius(6)
                                  .background(ui::rgba(0.02f, 0.04f, 0.08f, 0.62f));
      spawn_node(names, chip).with_children([&](ecs::ChildSpawner& c) {
        spawn_node(c, swatch_node(ACCENT, 5));
        spawn_text(c, text_bundle(font, "АВРОРА-7 · СЕКТОР 01", 11.5f, ACCENT));
      });
    });
  });
}

// From top to bottom: the grid's state in the header, two large figures side by side, the buffer
// with its bar, then three plain rows. The zeros are starting values that show until the marked
// texts are first written.
void spawn_power_panel(ecs::ChildSpawner& column, ui::FontId font) {
  spawn_node(column, panel_frame()).with_children([&](ecs::ChildSpawner& panel) {
    spawn_panel_header_hud(panel, font, "ЭНЕРГОСЕТЬ", text_bundle(font, "НЕ ПОДКЛЮЧЕНА", 10.5f, TEXT_DIM),
                           hud_text(HudTextKind::GridState));
    spawn_node(panel, node().width(pct(100)).row(12).margin(0, 0, 1, 0)).with_children([&](ecs::ChildSpawner& figures) {
      // Builds one label above one value. Only the value is marked, so the label stays fixed. With
      // the same grow factor on both, the free width is shared evenly between the two figures.
      const auto figure = [&](std::string_view label, HudTextKind kind) {
        spawn_node(figures, node().col().grow(1)).with_children([&](ecs::ChildSpawner& c) {
          spawn_text(c, text_bundle(font, label, 10, TEXT_DIM));
          spawn_text(c, text_bundle(font, "0.0 кВт", 22, TEXT), hud_text(kind));
        });
      };
      figure("ВЫРАБОТКА", HudTextKind::GridOutput);
      figure("НАГРУЗКА", HudTextKind::GridLoad);
    });
    spawn_node(panel, node().width(pct(100)).col(4)).with_children([&](ecs::ChildSpawner& buffer) {
      // spread() sets the label and the value apart on one line, above the bar.
      spawn_node(buffer, node().width(pct(100)).row().centred().spread()).with_children([&](ecs::ChildSpawner& line) {
        spawn_text(line, text_bundle(font, "БУФЕР", 10.5f, TEXT_DIM));
        spawn_text(line, text_bundle(font, "0.0 / 0 кДж", 12.5f, TEXT), hud_text(HudTextKind::GridBuffer));
      });
      spawn_node(buffer, track_node(pct(100), 5)).with_children([&](ecs::ChildSpawner& track) {
        spawn_node(track, fill_node(0, ACCENT), hud_style(HudStyleKind::BufferFill));
      });
    });
    spawn_stat_row(panel, font, "ТОПЛИВО", "0 / 0 ед.", hud_text(HudTextKind::GridFuel));
    spawn_stat_row(panel, font, "ПОТРЕБИТЕЛИ", "0 подкл. · 0 активны", hud_text(HudTextKind::GridConsumers));
    spawn_stat_row(panel, font, "ЛАБОРАТОРИИ", "0/0", hud_text(HudTextKind::GridLabs));
  });
}

void spawn_automation_panel(ecs::ChildSpawner& column, ui::FontId font) {
  spawn_node(column, panel_frame()).with_children([&](ecs::ChildSpawner& panel) {
    // The badge in this header has no marker, hence the plain header builder where the other
    // panels use the one that takes a hud_text.
    spawn_panel_header(panel, font, "АВТОМАТИЗАЦИЯ", text_bundle(font, "M3", 10, TEXT_DIM));
    spawn_stat_row(panel, font, "БУРЫ", "0 подкл. · 0 активны", hud_text(HudTextKind::AutoDrills));
    spawn_stat_row(panel, font, "СТАНКИ", "0 подкл. · 0 активны", hud_text(HudTextKind::AutoMachines));
    spawn_stat_row(panel, font, "КОНВЕЙЕРЫ", "0 · предметов: 0", hud_text(HudTextKind::AutoConveyors));
    spawn_stat_row(panel, font, "СКЛАД", "не построен", hud_text(HudTextKind::AutoStorage));
    // Spawned empty and without a label, unlike the rows above it, so a writer has to supply the
    // whole line.
    spawn_text(panel, text_bundle(font, "", 10.5f, GOLD), hud_text(HudTextKind::StorageContents));
  });
}

// The object panel shows up to five label/value lines.
constexpr u32 kObjectInfoRows = 5;

// The panel, its progress block and each information row have style markers of their own, so each
// can be styled as a unit without touching its neighbours. The texts inside are marked separately.
void spawn_object_panel(ecs::ChildSpawner& column, ui::FontId font) {
  spawn_node(column, panel_frame(), hud_style(HudStyleKind::ObjectPanel)).with_children([&](ecs::ChildSpawner& panel) {
    spawn_panel_header_hud(panel, font, "ОБЪЕКТ", text_bundle(font, "—", 10.5f, TEXT_DIM),
                           hud_text(HudTextKind::ObjectName));
    spawn_text(panel, text_bundle(font, "ПЕЧЬ НЕ ПОСТРОЕНА", 14, TEXT_DIM), hud_text(HudTextKind::ObjectState));
    spawn_node(panel, node().row(9).centred(), hud_style(HudStyleKind::ObjectProgressBlock))
        .with_children([&](ecs::ChildSpawner& progress) {
          // The bar grows into whatever width the percentage text leaves, so it gets a little
          // shorter when the text goes from 0% to 100%.
          spawn_node(progress, node().height(px(6)).grow(1).radius(3).background(TRACK))
              .with_children([&](ecs::ChildSpawner& track) {
                spawn_node(track, fill_node(0, WARN), hud_style(HudStyleKind::ObjectProgressFill));
              });
          spawn_text(progress, text_bundle(font, "0%", 11.5f, TEXT_DIM), hud_text(HudTextKind::ObjectProgress));
        });
    // Every row exists from the start, so a change of building needs no spawning. The block and
    // its text share the index i and must keep doing so, or a row's style and its content would
    // belong to different lines.
    for (u32 i = 0; i < kObjectInfoRows; ++i) {
      spawn_node(panel, node().width(pct(100)), hud_style(HudStyleKind::ObjectInfoBlock, i))
          .with_children([&](ecs::ChildSpawner& row) {
            // One text node with three sections: the label at 0, a fixed gap of two spaces at 1
            // and the value at 2. Code that fills a row has to keep this order, since size and
            // colour are set per section.
            const TextNode info{{},
                                {text_sections({{"", 10, TEXT_DIM}, {"  ", 10, TEXT_DIM}, {"", 11.5f, TEXT}}, font)}};
            spawn_text(row, info, hud_text(HudTextKind::ObjectInfo, i));
          });
    }
    spawn_text(panel, text_bundle(font, "", 10.5f, TEXT_MUTED), hud_text(HudTextKind::ObjectHint));
  });
}

namespace {

// The two columns of the backpack, in the order they list the items.
constexpr ResourceId kLeftItems[] = {ResourceId::iron_ore, ResourceId::copper_ore, ResourceId::coal,
                                     ResourceId::stone,    ResourceId::soil,       ResourceId::iron_plate};
// Six items on the left and five here. An item in neither list gets no line in the backpack, so a
// new resource has to be added to one of them.
constexpr ResourceId kRightItems[] = {ResourceId::iron_ingot, ResourceId::copper_ingot, ResourceId::copper_wire,
                                      ResourceId::gear, ResourceId::circuit};

}  // namespace

// The count is tagged with the item's id and not with a row number, so the lists above can be
// reordered without breaking the link.
void spawn_backpack_row(ecs::ChildSpawner& column, ui::FontId font, const ItemDef& item) {
  spawn_node(column, node().row(7).centred()).with_children([&](ecs::ChildSpawner& row) {
    spawn_node(row, swatch_node(parse_hex_color(item.color), 9));
    spawn_text(row, text_bundle(font, item.name, 12, TEXT_SOFT));
    // An empty node that takes up the free width and so pushes the count to the right edge.
    spawn_node(row, node().grow(1));
    spawn_text(row, text_bundle(font, "0", 13.5f, TEXT_DIM), backpack_count_text(item.id));
  });
}

void spawn_backpack_panel(ecs::ChildSpawner& column, ui::FontId font) {
  spawn_node(column, panel_frame()).with_children([&](ecs::ChildSpawner& panel) {
    spawn_panel_header_hud(panel, font, "РЮКЗАК", text_bundle(font, "0 ед.", 11.5f, TEXT_SOFT),
                           hud_text(HudTextKind::BackpackTotal));
    spawn_node(panel, node().width(pct(100)).row(16)).with_children([&](ecs::ChildSpawner& columns) {
      // The span lets one lambda take both arrays, whose lengths differ. A basis of 0 with equal
      // grow makes the columns equally wide whatever the length of the item names; without it the
      // wider content would claim more room.
      const auto item_column = [&](std::span<const ResourceId> items) {
        spawn_node(columns, node().col(4).grow(1).basis(px(0))).with_children([&](ecs::ChildSpawner& c) {
          for (ResourceId r : items) spawn_backpack_row(c, font, item_def(r));
        });
      };
      item_column(kLeftItems);
      item_column(kRightItems);
    });
    spawn_text(panel, text_bundle(font, "Автосохранение каждые 5 с", 10.5f, TEXT_DIM),
               hud_text(HudTextKind::SaveState));
  });
}

}  // namespace korvan::app
