// What each marked node of the research panel shows, by its marker, for one frame's ResearchView: the
// text and text colour, the background, the bar width and whether it is shown at all.
#pragma once

#include <optional>
#include <string>

#include "research_ui/research_markers.h"
#include "research_ui/research_view.h"
#include "ui/style.h"

namespace korvan::app {

// Writes the node's text into `out` (cleared first, its capacity kept). False for the kinds whose
// text stays as the tree built it; `out` is then empty.
bool sci_text_value(const SciText& marker, const ResearchView& v, std::string& out);
// The text's colour; none for the kinds that keep the colour they were built with.
std::optional<ui::Color> sci_text_color(const SciText& marker, const ResearchView& v);
ui::Color sci_background(const SciColor& marker, const ResearchView& v);
// The bar's width in percent of its track, 0..100.
float sci_bar_percent(const SciBar& marker, const ResearchView& v);
bool sci_shown(const SciVis& marker, const ResearchView& v);

}  // namespace korvan::app
