/*
 * Turns chained calls into plain style and look values, and puts the recurring bars, headers and
 * rows together from them. Each LayoutNode setter writes its fields at once and returns the same
 * node, so when two setters share a field the later call wins. Nothing reaches the ECS until a
 * spawner copies the value into a new entity. Text passes through font_safe_text on its way into a
 * section, except in text_sections_raw. Both panel header spawners share header_row and differ
 * only in whether the right-hand text carries a marker.
 */
#include "hud/node_builders.h"

#include <algorithm>

#include "theme/theme.h"

namespace korvan::app {

using ui::px;

// Children in a row are kept apart by the column gap; col uses the row gap. Each sets only its
// own, so switching from one to the other leaves the earlier gap in the style.
LayoutNode& LayoutNode::row(float gap) {
  style.direction = ui::Direction::Row;
  style.column_gap = px(gap);
  return *this;
}
LayoutNode& LayoutNode::col(float gap) {
  style.direction = ui::Direction::Column;
  style.row_gap = px(gap);
  return *this;
}
LayoutNode& LayoutNode::width(ui::Length w) {
  style.width = w;
  return *this;
}
LayoutNode& LayoutNode::height(ui::Length h) {
  style.height = h;
  return *this;
}
// Writes the same two fields as width and height, so it replaces either of them.
LayoutNode& LayoutNode::size(float w, float h) {
  style.width = px(w);
  style.height = px(h);
  return *this;
}
LayoutNode& LayoutNode::min_height(float h) {
  style.min_height = px(h);
  return *this;
}
LayoutNode& LayoutNode::max_width(float w) {
  style.max_width = px(w);
  return *this;
}
LayoutNode& LayoutNode::pad(float l, float r, float t, float b) {
  style.padding = ui::Edges::lrtb(l, r, t, b);
  return *this;
}
LayoutNode& LayoutNode::margin(float l, float r, float t, float b) {
  style.margin = ui::Edges::lrtb(l, r, t, b);
  return *this;
}
LayoutNode& LayoutNode::border(float w) {
  style.border = ui::Edges::all(px(w));
  return *this;
}
// Clears the other three sides first, so it undoes an earlier border(w), just as a later border(w)
// undoes this.
LayoutNode& LayoutNode::border_left(float w) {
  style.border = {};
  style.border.left = px(w);
  return *this;
}
LayoutNode& LayoutNode::radius(float r) {
  look.radius = ui::Corners::all(r);
  return *this;
}
LayoutNode& LayoutNode::background(ui::Color c) {
  look.background = c;
  return *this;
}
LayoutNode& LayoutNode::border_color(ui::Color c) {
  look.set_border_color(c);
  return *this;
}
// Shares align_items with centred_both and align_end; the last of the three called decides.
LayoutNode& LayoutNode::centred() {
  style.align_items = ui::Align::Center;
  return *this;
}
LayoutNode& LayoutNode::centred_both() {
  style.align_items = ui::Align::Center;
  style.justify = ui::Justify::Center;
  return *this;
}
// Shares justify with justify_centre and centred_both, so combining it with centred is fine but
// with centred_both one of them is lost.
LayoutNode& LayoutNode::spread() {
  style.justify = ui::Justify::SpaceBetween;
  return *this;
}
LayoutNode& LayoutNode::justify_centre() {
  style.justify = ui::Justify::Center;
  return *this;
}
LayoutNode& LayoutNode::align_end() {
  style.align_items = ui::Align::End;
  return *this;
}
LayoutNode& LayoutNode::self_start() {
  style.align_self = ui::AlignSelf::Start;
  return *this;
}
LayoutNode& LayoutNode::grow(float g) {
  style.grow = g;
  return *this;
}
LayoutNode& LayoutNode::basis(ui::Length b) {
  style.basis = b;
  return *this;
}
LayoutNode& LayoutNode::no_shrink() {
  style.shrink = 0;
  return *this;
}
LayoutNode& LayoutNode::absolute() {
  style.position = ui::Position::Absolute;
  return *this;
}
LayoutNode& LayoutNode::left(ui::Length v) {
  style.inset.left = v;
  return *this;
}
LayoutNode& LayoutNode::right(ui::Length v) {
  style.inset.right = v;
  return *this;
}
LayoutNode& LayoutNode::top(ui::Length v) {
  style.inset.top = v;
  return *this;
}
LayoutNode& LayoutNode::bottom(ui::Length v) {
  style.inset.bottom = v;
  return *this;
}
LayoutNode& LayoutNode::hidden() {
  style.display = ui::Display::None;
  return *this;
}
// Fills the optional that spawn_node turns into a ZOrder component; a node without this call gets
// no such component. The local z stays 0.
LayoutNode& LayoutNode::global_z(int v) {
  z = ui::ZOrder{0, v};
  return *this;
}

// Drops every style setting made before, so any other change to the style has to come after this
// call.
TextNode& TextNode::fixed_width(float w) {
  style = {};
  style.width = px(w);
  return *this;
}

// The conversion covers only this first text; code that rewrites the section later must convert
// its own, as show_info_row does.
TextNode text_bundle(ui::FontId font, std::string_view text, float size, ui::Color color) {
  return {{}, {{{font_safe_text(text), font, size, color}}}};
}

TextNode text_bundle_owned(ui::FontId font, std::string text, float size, ui::Color color) {
  return {{}, {{{font_safe_text(std::move(text)), font, size, color}}}};
}

std::vector<ui::TextSection> text_sections(const std::vector<SectionEntry>& entries, ui::FontId font) {
  std::vector<ui::TextSection> out;
  out.reserve(entries.size());
  for (const SectionEntry& e : entries) out.push_back({font_safe_text(e.value), font, e.size, e.color});
  return out;
}

std::vector<ui::TextSection> text_sections_raw(const std::vector<SectionEntry>& entries, ui::FontId font) {
  std::vector<ui::TextSection> out;
  out.reserve(entries.size());
  for (const SectionEntry& e : entries) out.push_back({e.value, font, e.size, e.color});
  return out;
}

LayoutNode panel_frame() {
  return node().col(7).pad(15, 15, 13, 13).border(1).radius(11).background(PANEL_BG).border_color(PANEL_BORDER);
}

// Half the height as radius makes the ends semicircles: a height of 8 gives 4.
LayoutNode track_node(ui::Length width, float height) {
  return node().width(width).height(px(height)).radius(height / 2).background(TRACK);
}

// The size is relative to the parent, so one fill fits a track of any size. A percent of 130 is
// cut to 100 and -5 is raised to 0, which keeps the fill inside its track.
LayoutNode fill_node(float percent, ui::Color color) {
  return node().width(ui::pct(std::clamp(percent, 0.0f, 100.0f))).height(ui::pct(100)).radius(3).background(color);
}

LayoutNode swatch_node(ui::Color color, float side) {
  return node().size(side, side).radius(0.3f * side).background(color);
}

namespace {

// The header row with its left group; `right` is spawned by the caller's function.
template <class SpawnRight>
void header_row(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, SpawnRight&& spawn_right) {
  // The row needs the full width for spread to have room to push the two groups to opposite edges.
  // spawn_right should add a single child, as space-between would also spread out several.
  spawn_node(parent, node().width(ui::pct(100)).row(8).centred().spread()).with_children([&](ecs::ChildSpawner& row) {
    spawn_node(row, node().row(7).centred()).with_children([&](ecs::ChildSpawner& left) {
      spawn_node(left, node().size(3, 11).radius(2).background(WARN));
      spawn_text(left, text_bundle(font, title, 12, ACCENT));
    });
    spawn_right(row);
  });
}

}  // namespace

void spawn_panel_header(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, TextNode right) {
  // `right` is moved out of the parameter, which works because header_row calls spawn_right just
  // once.
  header_row(parent, font, title, [&](ecs::ChildSpawner& row) { spawn_text(row, std::move(right)); });
}

void spawn_panel_header_hud(ecs::ChildSpawner& parent, ui::FontId font, std::string_view title, TextNode right,
                            HudText marker) {
  header_row(parent, font, title, [&](ecs::ChildSpawner& row) { spawn_text(row, std::move(right), marker); });
}

void spawn_stat_row(ecs::ChildSpawner& parent, ui::FontId font, std::string_view label, std::string_view value,
                    HudText marker) {
  // `value` is what the row shows until an update rewrites the text behind `marker`.
  spawn_node(parent, node().width(ui::pct(100)).row(10).centred().spread()).with_children([&](ecs::ChildSpawner& row) {
    spawn_text(row, text_bundle(font, label, 10.5f, TEXT_DIM));
    spawn_text(row, text_bundle(font, value, 12.5f, TEXT), marker);
  });
}

}  // namespace korvan::app
