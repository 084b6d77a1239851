// The interface's palette and the text rules every HUD string goes through: the replacements that
// keep characters the UI font lacks off the screen, and the compare-first writers the per-frame
// updates use so that an unchanged value never touches a node.
#pragma once

#include <string>
#include <string_view>

#include "theme/colors.h"
#include "ui/style.h"
#include "ui/text.h"

namespace korvan::app {

// sRGB with straight alpha. A colour used with another alpha says so where it is used (with_alpha);
// the alphas here are the ones most uses take.
inline constexpr ui::Color TEXT = ui::rgba(0.93f, 0.965f, 1.0f);
inline constexpr ui::Color TEXT_SOFT = ui::rgba(0.68f, 0.77f, 0.86f);
inline constexpr ui::Color TEXT_DIM = ui::rgba(0.47f, 0.58f, 0.70f);
inline constexpr ui::Color TEXT_MUTED = ui::rgba(0.42f, 0.63f, 0.76f);
inline constexpr ui::Color WARN = ui::rgba(1.0f, 0.69f, 0.36f);
inline constexpr ui::Color SUCCESS = ui::rgba(0.45f, 0.93f, 0.65f);
inline constexpr ui::Color ERROR = ui::rgba(1.0f, 0.44f, 0.44f);
inline constexpr ui::Color GOLD = ui::rgba(1.0f, 0.85f, 0.55f);
inline constexpr ui::Color SCIENCE = ui::rgba(0.49f, 0.83f, 0.99f);
inline constexpr ui::Color INK = ui::rgba(0.035f, 0.065f, 0.10f);
inline constexpr ui::Color PANEL_BG = ui::rgba(0.016f, 0.032f, 0.064f, 0.95f);
inline constexpr ui::Color PANEL_BORDER = ui::rgba(0.35f, 0.78f, 0.92f, 0.26f);
inline constexpr ui::Color TRACK = ui::rgba(0.2f, 0.3f, 0.42f, 0.55f);
inline constexpr ui::Color CROSSHAIR = ui::rgba(0.85f, 0.95f, 1.0f, 0.7f);

constexpr ui::Color with_alpha(ui::Color c, float a) { return ui::rgba(c.r, c.g, c.b, a); }

// The text with every arrow, bullet, geometric shape and check mark replaced by characters the font
// has ("->", "вверх", "·", "#", "^", "+", ...); everything else is copied as it is, invalid UTF-8
// included. A text without any of them comes back as a plain copy.
std::string font_safe_text(std::string_view text);
std::string font_safe_text(std::string&& text);

// Writes the font-safe form of `value` into the first section when it differs from it; a text
// without sections is left alone. Returns whether it wrote.
bool set_first_text(ui::Text& text, std::string_view value);
// Recolours the first section when its colour (alpha included) differs. Returns whether it wrote.
bool set_text_color(ui::Text& text, ui::Color color);

}  // namespace korvan::app
