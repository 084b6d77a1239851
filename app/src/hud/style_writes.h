// Compare-first writers of the layout and paint values the HUD updates change. Each returns whether it
// wrote, so that the caller marks the component changed only then.
#pragma once

#include "ui/style.h"

namespace korvan::app {

inline bool set_shown(ui::Style& style, bool shown) {
  const ui::Display want = shown ? ui::Display::Flex : ui::Display::None;
  if (style.display == want) return false;
  style.display = want;
  return true;
}

// The width as a percentage of the parent.
inline bool set_width_percent(ui::Style& style, float percent) {
  const ui::Length want = ui::pct(percent);
  if (style.width == want) return false;
  style.width = want;
  return true;
}

inline bool set_background(ui::Look& look, ui::Color c) {
  if (look.background == c) return false;
  look.background = c;
  return true;
}

// All four sides.
inline bool set_border_color(ui::Look& look, ui::Color c) {
  if (look.border_left == c && look.border_right == c && look.border_top == c && look.border_bottom == c) return false;
  look.set_border_color(c);
  return true;
}

}  // namespace korvan::app
