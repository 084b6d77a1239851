// The pieces every HUD tree is made of: layout and text nodes as values, the recurring bars, fills,
// swatches, panel headers and label/value rows, and the spawners that put them under a parent.
// A node keeps the UI layer's defaults for everything not set (relative, row, automatic size, no
// margin, padding or border, transparent, local z 0).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ecs/ecs.h"
#include "hud/markers.h"
#include "ui/font.h"
#include "ui/style.h"
#include "ui/text.h"

namespace korvan::app {

// A layout node, written the way the trees are described: node().col(7).pad(15, 15, 13, 13)...
// Paddings and margins are left, right, top, bottom.
struct LayoutNode {
  ui::Style style;
  ui::Look look;
  std::optional<ui::ZOrder> z;

  LayoutNode& row(float gap = 0);  // row direction, `gap` between children
  LayoutNode& col(float gap = 0);  // column direction, `gap` between children
  LayoutNode& width(ui::Length w);
  LayoutNode& height(ui::Length h);
  LayoutNode& size(float w, float h);  // px
  LayoutNode& min_height(float h);
  LayoutNode& max_width(float w);
  LayoutNode& pad(float l, float r, float t, float b);
  LayoutNode& margin(float l, float r, float t, float b);
  LayoutNode& border(float w);       // all four sides
  LayoutNode& border_left(float w);  // the left side only
  LayoutNode& radius(float r);
  LayoutNode& background(ui::Color c);
  LayoutNode& border_color(ui::Color c);
  LayoutNode& centred();       // children centred across the direction
  LayoutNode& centred_both();  // and along it
  LayoutNode& spread();        // children spread apart (space between)
  LayoutNode& justify_centre();
  LayoutNode& align_end();   // children at the cross-axis end
  LayoutNode& self_start();  // this node at the start of its parent's cross axis, not stretched
  LayoutNode& grow(float g = 1);
  LayoutNode& basis(ui::Length b);
  LayoutNode& no_shrink();
  LayoutNode& absolute();
  LayoutNode& left(ui::Length v);
  LayoutNode& right(ui::Length v);
  LayoutNode& top(ui::Length v);
  LayoutNode& bottom(ui::Length v);
  LayoutNode& hidden();  // display none
  LayoutNode& global_z(int z);
};

inline LayoutNode node() { return {}; }

// A text node: its layout style and its sections.
struct TextNode {
  ui::Style style;
  ui::Text text;
  // The text's style replaced by the default one with a fixed width.
  TextNode& fixed_width(float w);
};

// One section with the font-safe text, the font, a size in px and a colour; left-aligned, wrapping
// at spaces, default style.
TextNode text_bundle(ui::FontId font, std::string_view text, float size, ui::Color color);
TextNode text_bundle_owned(ui::FontId font, std::string text, float size, ui::Color color);

// A multi-section text: (value, size in px, colour) per section, in order.
struct SectionEntry {
  std::string value;
  float size;
  ui::Color color;
};
std::vector<ui::TextSection> text_sections(const std::vector<SectionEntry>& entries, ui::FontId font);
// The same with the values as given, for texts that are font-safe already.
std::vector<ui::TextSection> text_sections_raw(const std::vector<SectionEntry>& entries, ui::FontId font);

// The frame of the HUD's panels: a column with a thin border on the panel background.
LayoutNode panel_frame();

// A bar track `height` px high with round ends, in TRACK.
LayoutNode track_node(ui::Length width, float height);
// A fill of a track: `percent` (held to 0..100) wide, full height, corner radius 3.
LayoutNode fill_node(float percent, ui::Color color);
// A square of `side` px with corners of 0.3 × side.
LayoutNode swatch_node(ui::Color color, float side);

template <class... Cs>
ecs::EntityCommands spawn_node(ecs::ChildSpawner& parent, const LayoutNode& n, Cs&&... markers) {
  ecs::EntityCommands e = parent.spawn(n.style, n.look, std::forward<Cs>(markers)...);
  if (n.z) e.insert(*n.z);
  return e;
}

template <class... Cs>
ecs::EntityCommands spawn_text(ecs::ChildSpawner& parent, TextNode t, Cs&&... markers) {
  return parent.spawn(std::move(t.style), std::move(t.text), std::forward<Cs>(markers)...);
}

// A panel's header row: the warning-coloured bar and the title on the left, `right` on the right.
void spawn_panel_header(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, TextNode right);
// The same, with the right-hand text carrying its HUD marker.
void spawn_panel_header_hud(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, TextNode right,
                            HudText marker);
// A label/value row across the panel; the value carries `marker`.
void spawn_stat_row(ecs::ChildSpawner& parent, ui::FontId font, std::string_view label, std::string_view value,
                    HudText marker);

}  // namespace korvan::app
