// The embedded font: how it is set up, how it fails, and that measuring follows its own metrics
// (checked against FreeType reading the same file).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/embedded_font.h"
#include "ui/font_setup.h"
#include "ui/text.h"
#include "ui/tree.h"

using namespace korvan::ui;
using ::testing::HasSubstr;

namespace {

struct Captured {
  std::vector<std::pair<LogLevel, std::string>> lines;
  LogSink sink() {
    return [this](LogLevel l, const std::string& s) { lines.emplace_back(l, s); };
  }
};

TEST(SetupFont, EmbeddedBytesParseAndLogOnce) {
  ASSERT_FALSE(embedded_font().empty()) << "the build did not embed the font";
  FontStore store;
  Captured log;
  const UiFont font = load_ui_font(store, embedded_font(), log.sink());
  EXPECT_TRUE(store.is_truetype(font.handle));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, LogLevel::Info);
  EXPECT_EQ(log.lines[0].second, "[font] Exo 2 (OFL) загружен из встроенных байтов");
}

std::vector<uint8_t> corrupted(const std::string& how) {
  auto span = embedded_font();
  std::vector<uint8_t> b(span.begin(), span.end());
  if (how == "zeroed header") std::fill(b.begin(), b.begin() + 12, 0);
  if (how == "truncated") b.resize(b.size() / 3);
  if (how == "empty") b.clear();
  if (how == "table offset past the end")
    for (size_t i = 0; i < 4; ++i) b[12 + 8 + i] = 0xFF;
  if (how == "random") {
    uint32_t x = 12345;
    for (auto& v : b) v = uint8_t((x = x * 1103515245u + 12345u) >> 16);
  }
  return b;
}

class CorruptFont : public ::testing::TestWithParam<const char*> {};

TEST_P(CorruptFont, WarnsInvalidFontAndFallsBack) {
  ASSERT_FALSE(embedded_font().empty());
  FontStore store;
  Captured log;
  const UiFont font = load_ui_font(store, corrupted(GetParam()), log.sink());
  EXPECT_EQ(font.handle, FontStore::builtin());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
  EXPECT_THAT(log.lines[0].second, HasSubstr("[font] не удалось разобрать Exo 2 (InvalidFont);"));
  EXPECT_THAT(log.lines[0].second, ::testing::EndsWith("(кириллица может не отображаться)"));

  // The UI still builds and lays out with the fallback font.
  UiTree tree(store);
  NodeId root = tree.spawn({});
  NodeId text = tree.spawn_text(root, {{{"Энергосеть: 12 кВт", font.handle, 13.0f, rgba(1, 1, 1)}}});
  tree.update_layout(800, 600);
  EXPECT_GT(tree.rect(text).w, 0.0f);
  EXPECT_FLOAT_EQ(tree.rect(text).h, 13.0f);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CorruptFont,
                         ::testing::Values("zeroed header", "truncated", "empty", "table offset past the end",
                                           "random"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

// FreeType's view of the same file: unscaled advances and the hhea ascent and descent.
struct FreeTypeFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FreeTypeFace() {
    auto bytes = embedded_font();
    FT_Init_FreeType(&lib);
    FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face);
  }
  ~FreeTypeFace() {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  double advance(char32_t cp, double size) const {
    FT_Load_Char(face, cp, FT_LOAD_NO_SCALE);
    return double(face->glyph->metrics.horiAdvance) * size / double(face->ascender - face->descender);
  }
};

TEST(Measure, FollowsTheFontsOwnAdvances) {
  ASSERT_FALSE(embedded_font().empty());
  FontStore store;
  const UiFont font = load_ui_font(store, embedded_font(), [](LogLevel, const std::string&) {});
  FreeTypeFace ft;
  ASSERT_NE(ft.face, nullptr);
  EXPECT_EQ(ft.face->units_per_EM, 1000);
  const std::u32string line = U"Энергосеть: 12 / 24 кВт — Тувелин «№»";
  const std::string utf8 = "Энергосеть: 12 / 24 кВт — Тувелин «№»";
  for (float size : {9.5f, 13.0f, 42.0f}) {
    double want = 0;
    for (char32_t cp : line) want += ft.advance(cp, size);
    const TextShape shape(store, {{{utf8, font.handle, size, rgba(1, 1, 1)}}});
    EXPECT_NEAR(shape.max_content().w, want, 1e-3 * size) << size;
    const double line_h = double(ft.face->height) * size / double(ft.face->ascender - ft.face->descender);
    EXPECT_NEAR(shape.max_content().h, line_h, 1e-3) << size;
  }
  // Every character the HUD needs is in the font, so none measures as the fallback glyph.
  for (char32_t cp : std::u32string(U"ЁёАяЖ·×«»–—…−≤№")) {
    EXPECT_TRUE(glyph_covered(cp));
    EXPECT_NE(FT_Get_Char_Index(ft.face, cp), 0u) << uint32_t(cp);
  }
}

TEST(Measure, WrapsAtWordsWithinWidth) {
  ASSERT_FALSE(embedded_font().empty());
  FontStore store;
  const UiFont font = load_ui_font(store, embedded_font(), [](LogLevel, const std::string&) {});
  const Text t{{{"Энергосеть: 12 / 24 ", font.handle, 13.0f, rgba(1, 1, 1)},
                {"кВт — Тувелин", font.handle, 20.0f, rgba(1, 0, 0)}}};
  const TextShape shape(store, t);
  const float one_line = shape.max_content().h;
  const LineMetrics big = store.line(font.handle, 20.0f), small = store.line(font.handle, 13.0f);
  EXPECT_FLOAT_EQ(one_line, big.line_height);
  // One pixel narrower than the whole line: the last word moves to a second line.
  const TextLines lines = shape.lines(shape.max_content().w - 1.0f);
  EXPECT_GT(lines.size.h, one_line);
  EXPECT_LE(lines.size.w, shape.max_content().w - 1.0f);
  // Pieces on one line share a baseline: a small piece sits lower by the ascent difference.
  const TextLines one = shape.lines(std::nullopt);
  ASSERT_GE(one.pieces.size(), 2u);
  EXPECT_NEAR(one.pieces[0].y, big.ascent - small.ascent, 1e-4);
  EXPECT_FLOAT_EQ(one.pieces.back().y, 0.0f);
}

TEST(Measure, MalformedUtf8IsReplacedNotOverrun) {
  FontStore store;
  const std::string bad = std::string("ab\xD0", 3);  // a lead byte with its continuation missing
  const TextShape shape(store, {{{bad, FontStore::builtin(), 13.0f, rgba(1, 1, 1)}}});
  EXPECT_FLOAT_EQ(shape.max_content().w, 21.0f);  // three cells: a, b, replacement
}

}  // namespace
