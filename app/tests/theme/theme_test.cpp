// The text rules and the small builders every HUD tree is made of.
#include "theme/theme.h"

#include <gtest/gtest.h>

#include "hud/node_builders.h"
#include "ui/font.h"
#include "ui/text.h"

namespace korvan::app {
namespace {

// Splits UTF-8 text into code points so that a test can check each character of a replacement on
// its own. The loop has no step: next_utf8 takes i by reference and has to move it forward on each
// call, or the loop would never end.
std::vector<char32_t> code_points(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(ui::next_utf8(s, i));
  return out;
}

TEST(FontSafeText, ReplacesWhatTheFontLacksAndKeepsTheRest) {
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      // Every character of the table, alone.
      {"\u2190", "<-"},
      {"\u2191", "вверх"},
      {"\u2192", "->"},
      {"\u2193", "вниз"},
      {"\u2022", "\u00b7"},
      {"\u25cf", "\u00b7"},
      {"\u25a0", "#"},
      {"\u25a1", "#"},
      {"\u25b2", "^"},
      {"\u25ba", ">"},
      {"\u25bc", "v"},
      {"\u25c4", "<"},
      {"\u2713", "+"},
      {"\u2714", "+"},
      // Among other characters, Cyrillic and several in a row.
      {"Поднять \u2191 и готово \u2713!", "Поднять вверх и готово +!"},
      {"\u2022 руда \u25cf уголь", "\u00b7 руда \u00b7 уголь"},
      {"\u2190\u2192\u25b2\u25bc", "<-->^v"},
      // The dashes, the separator dot and the other punctuation the font has pass unchanged.
      {"1\u20132 \u2014 энергия \u00b7 5\u20136 \u2014 автоматизация",
       "1\u20132 \u2014 энергия \u00b7 5\u20136 \u2014 автоматизация"},
      {"СКЛАД «КОВЧЕГ» №1 \u2026 \u00d7 4 \u2264 5", "СКЛАД «КОВЧЕГ» №1 \u2026 \u00d7 4 \u2264 5"},
      // Characters outside the font that are not in the table are left for the fallback glyph.
      {"\u2605 \u2194 \u25cb", "\u2605 \u2194 \u25cb"},
      // Broken or cut sequences are copied byte for byte.
      {"a\xe2\x86", "a\xe2\x86"},
      {"\xe2\x86\x91\xe2", "вверх\xe2"},
      {"\xe2\x41\x91", "\xe2\x41\x91"},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const Case& c : cases) {
    // The view and the owned string are passed with explicit types so that both ways of calling
    // are held to the same expected text.
    EXPECT_EQ(font_safe_text(std::string_view(c.in)), c.want) << c.in;
    EXPECT_EQ(font_safe_text(std::string(c.in)), c.want) << c.in << " (owned)";
  }
}

TEST(FontSafeText, EveryReplacementIsDrawableWhereTheOriginalIsNot) {
  // The same fourteen characters, in the same order, as the single-character cases above; the two
  // lists have to be kept in step by hand.
  const char32_t table[] = {0x2190, 0x2191, 0x2192, 0x2193, 0x2022, 0x25CF, 0x25A0,
                            0x25A1, 0x25B2, 0x25BA, 0x25BC, 0x25C4, 0x2713, 0x2714};
  for (char32_t c : table) {
    // Encodes the code point by hand as three UTF-8 bytes, which is right only for 0x0800 to
    // 0xFFFF, where the whole table lies. For example, 0x2191 gives E2 86 91.
    std::string in;
    in += char(0xE0 | (c >> 12));
    in += char(0x80 | ((c >> 6) & 0x3F));
    in += char(0x80 | (c & 0x3F));
    const std::string out = font_safe_text(in);
    EXPECT_NE(out, in) << std::hex << uint32_t(c);
    // One original can yield several code points, and each must have a glyph. The failure message
    // prints the original's code, not that of the replacement character that failed.
    for (char32_t o : code_points(out)) EXPECT_TRUE(ui::glyph_covered(o)) << std::hex << uint32_t(c);
  }
}

ui::Text one_section(std::string value, ui::Color color = TEXT) { return {{{std::move(value), {}, 12, color}}}; }

// The calls on t build on each other, so their order matters: each one is compared with the text
// the previous one left behind.
TEST(SetFirstText, WritesOnlyARealChange) {
  ui::Text t = one_section("0 ед.");
  EXPECT_FALSE(set_first_text(t, "0 ед."));
  EXPECT_TRUE(set_first_text(t, "4 ед. \u2191"));
  EXPECT_EQ(t.sections[0].value, "4 ед. вверх");
  // The stored value is already "4 ед. вверх". Comparing the raw input with it would report a
  // change on every call, though nothing new is shown.
  EXPECT_FALSE(set_first_text(t, "4 ед. \u2191")) << "compared after the replacements";
  EXPECT_FALSE(set_first_text(t, "4 ед. вверх"));

  ui::Text two{{{"a", {}, 12, TEXT}, {"b", {}, 12, TEXT}}};
  EXPECT_TRUE(set_first_text(two, "c"));
  EXPECT_EQ(two.sections[1].value, "b") << "only the first section";

  // A text without sections is left empty and reported as unchanged; no section is created to hold
  // the value.
  ui::Text none;
  EXPECT_FALSE(set_first_text(none, "x"));
  EXPECT_TRUE(none.sections.empty());
}

TEST(SetTextColor, ComparesTheAlphaToo) {
  ui::Text t = one_section("x", WARN);
  EXPECT_FALSE(set_text_color(t, WARN));
  // Only the alpha differs from the stored colour here, so a comparison of red, green and blue
  // alone would miss the change.
  EXPECT_TRUE(set_text_color(t, with_alpha(WARN, 0.5f)));
  EXPECT_EQ(t.sections[0].color, with_alpha(WARN, 0.5f));
  ui::Text none;
  EXPECT_FALSE(set_text_color(none, WARN));
}

TEST(NodeBuilders, TextBundleIsOneFontSafeSection) {
  const ui::FontId font{3};
  // Both builders go through the same checks, so they must agree on the replaced text, font, size,
  // colour and an untouched default style.
  for (const TextNode& t :
       {text_bundle(font, "\u2713 готово", 11.5f, GOLD), text_bundle_owned(font, "\u2713 готово", 11.5f, GOLD)}) {
    ASSERT_EQ(t.text.sections.size(), 1u);
    EXPECT_EQ(t.text.sections[0], (ui::TextSection{"+ готово", font, 11.5f, GOLD}));
    EXPECT_EQ(t.style, ui::Style{});
  }
}

TEST(NodeBuilders, SectionsSafeOrRaw) {
  // The first entry has a character to replace; the second has only a dot the font can draw, with
  // spaces on both sides that must survive. The sizes differ to show that each entry keeps its
  // own, while the font is given once for all.
  const std::vector<SectionEntry> entries = {{"\u2192 a", 10, TEXT}, {" \u00b7 ", 10.5f, TEXT_DIM}};
  const auto safe = text_sections(entries, ui::FontId{1});
  const auto raw = text_sections_raw(entries, ui::FontId{1});
  ASSERT_EQ(safe.size(), 2u);
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(safe[0], (ui::TextSection{"-> a", ui::FontId{1}, 10, TEXT}));
  // The raw variant skips the replacements, so the arrow stays where the safe one gives "-> a".
  EXPECT_EQ(raw[0].value, "\u2192 a");
  EXPECT_EQ(safe[1], (ui::TextSection{" \u00b7 ", ui::FontId{1}, 10.5f, TEXT_DIM}));
}

TEST(NodeBuilders, FillsAreHeldToTheTrack) {
  struct Case {
    float percent, want;
  };
  // Values beyond either end are clamped, 150 to 100 and -5 to 0, while both limits and the
  // fractional 37.5 pass unchanged.
  for (Case c : {Case{150, 100}, Case{-5, 0}, Case{37.5f, 37.5f}, Case{0, 0}, Case{100, 100}}) {
    const LayoutNode f = fill_node(c.percent, SUCCESS);
    EXPECT_EQ(f.style.width, ui::pct(c.want)) << c.percent;
    EXPECT_EQ(f.style.height, ui::pct(100));
    EXPECT_EQ(f.look.radius, ui::Corners::all(3));
    EXPECT_EQ(f.look.background, SUCCESS);
  }
}

TEST(NodeBuilders, SwatchAndTrackCorners) {
  const LayoutNode swatch = swatch_node(GOLD, 9);
  EXPECT_EQ(swatch.style.width, ui::px(9));
  EXPECT_EQ(swatch.style.height, ui::px(9));
  // 2.7 is 0.3 of the 9 px side. The comparison allows for rounding, as a computed float need not
  // equal the literal exactly.
  EXPECT_FLOAT_EQ(swatch.look.radius.top_left, 2.7f);
  EXPECT_EQ(swatch.look.background, GOLD);

  const LayoutNode track = track_node(ui::pct(100), 5);
  EXPECT_EQ(track.style.width, ui::pct(100));
  EXPECT_EQ(track.style.height, ui::px(5));
  // Half of the 5 px height, which makes the ends of the track fully round.
  EXPECT_EQ(track.look.radius, ui::Corners::all(2.5f));
  EXPECT_EQ(track.look.background, ui::rgba(0.2f, 0.3f, 0.42f, 0.55f));
  EXPECT_EQ(track.style.border, ui::Edges{});
}

}  // namespace
}  // namespace korvan::app
