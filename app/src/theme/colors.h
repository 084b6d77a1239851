// The colour texts of the content tables read as colours, and the accent that stands in for a text that
// does not parse. Both the scene and the HUD read them; every colour here is sRGB with straight alpha,
// as the UI layer takes it.
#pragma once

#include <string_view>

#include "ui/style.h"

namespace korvan::app {

// Panel titles, accent dots and the stand-in for a colour text that does not parse.
inline constexpr ui::Color ACCENT = ui::rgba(0.47f, 0.90f, 0.96f);

// "#rrggbb" (any number of leading hashes, white space around it ignored) as sRGB with alpha 1;
// anything else gives ACCENT. Never fails.
ui::Color parse_hex_color(std::string_view text);

}  // namespace korvan::app
