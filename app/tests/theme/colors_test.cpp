// Colour texts of the content tables read as sRGB colours.
#include <gtest/gtest.h>

#include "theme/colors.h"

namespace korvan::app {
namespace {

TEST(ParseHexColor, SixHexDigitsOrTheAccent) {
  const ui::Color ff8f6b = ui::rgba(1.0f, 143 / 255.0f, 107 / 255.0f);
  struct Case {
    const char* text;
    ui::Color want;
  };
  const Case cases[] = {
      {"#ff8f6b", ff8f6b},
      {"##ff8f6b", ff8f6b},
      {"ff8f6b", ff8f6b},
      {"  #ff8f6b\t\n", ff8f6b},
      {"\u00a0\u3000#ff8f6b\u2003", ff8f6b},  // no-break, ideographic and em spaces
      {"#FF8F6B", ff8f6b},
      {"#Ff8F6b", ff8f6b},
      {"#000000", ui::rgba(0, 0, 0)},
      {"#3ddccb", ui::rgba(0x3d / 255.0f, 0xdc / 255.0f, 0xcb / 255.0f)},
      {"#ff8f6", ACCENT},
      {"#ff8f6b0", ACCENT},
      {"#ff8g6b", ACCENT},
      {"#ff 8f6b", ACCENT},
      // Six bytes, but not six ASCII digits: a Cyrillic letter, Arabic-Indic digits.
      {"#ff8f\u0431", ACCENT},
      {"#ff\u0661\u0662", ACCENT},
      {"#ff8f6b#", ACCENT},
      {"\xff\xfe#ff8f6b", ACCENT},  // broken UTF-8 is not white space
      {"", ACCENT},
      {"#", ACCENT},
      {"   ", ACCENT},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_hex_color(c.text), c.want) << '"' << c.text << '"';
  EXPECT_EQ(ACCENT, ui::rgba(0.47f, 0.90f, 0.96f, 1.0f));
}

}  // namespace
}  // namespace korvan::app
