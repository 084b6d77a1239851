/*
 * Takes one snapshot with research_view, then walks the text, colour, bar and visibility queries,
 * asking the rules for each node's value. The setters compare before they store and report whether
 * they wrote; only then is the component marked changed, so a node that already matches is left
 * unmarked.
 */
#include "research_ui/research_update.h"

#include <string>

#include "research_ui/research_rules.h"
#include "research_ui/research_view.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

bool set_background_color(ui::Look& look, ui::Color c) {
  if (look.background == c) return false;
  look.background = c;
  return true;
}

bool set_width_pct(ui::Style& style, float percent) {
  const ui::Length want = ui::pct(percent);
  if (style.width == want) return false;
  style.width = want;
  return true;
}

// Showing a node sets Flex whatever its display was before, so a node marked with SciVis has to be
// one laid out as Flex.
bool set_display(ui::Style& style, bool shown) {
  const ui::Display want = shown ? ui::Display::Flex : ui::Display::None;
  if (style.display == want) return false;
  style.display = want;
  return true;
}

}  // namespace

void update_research_hud(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::Res<ResearchUi> research_ui,
                         ecs::Res<M4Overlay> m4, ecs::Query<ecs::Entity, ui::Text, const SciText> texts,
                         ecs::Query<ecs::Entity, ui::Look, const SciColor> colors,
                         ecs::Query<ecs::Entity, ui::Style, const SciBar> bars,
                         ecs::Query<ecs::Entity, ui::Style, const SciVis> shown) {
  const ResearchView view = research_view(game->state, *selection, *research_ui, *m4);

  // One buffer for every text of the frame; it keeps its capacity, so steady frames do not allocate.
  std::string value;
  for (auto [e, text, marker] : texts) {
    if (text.sections.empty()) continue;
    bool wrote = false;
    if (sci_text_value(marker, view, value)) wrote |= set_first_text(text, value);
    // The |= runs the colour setter even when the text was already written; a short-circuiting ||
    // would skip it and leave the old colour. One mark then covers both changes.
    if (const std::optional<ui::Color> c = sci_text_color(marker, view)) wrote |= set_text_color(text, *c);
    if (wrote) texts.mark_changed<ui::Text>(e);
  }
  for (auto [e, look, marker] : colors)
    if (set_background_color(look, sci_background(marker, view))) colors.mark_changed<ui::Look>(e);
  for (auto [e, style, marker] : bars)
    if (set_width_pct(style, sci_bar_percent(marker, view))) bars.mark_changed<ui::Style>(e);
  for (auto [e, style, marker] : shown)
    if (set_display(style, sci_shown(marker, view))) shown.mark_changed<ui::Style>(e);
}

}  // namespace korvan::app
