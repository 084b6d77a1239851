// The debug form the bot's log and reports print values in.
#include "bot/debug_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvan::app {
namespace {

// Compares debug_form's output with exact strings, first across value shapes, then for
// floating-point numbers, then for text escapes. The forms nest: an optional wraps its content's
// own form in Some(...), so an optional pair shows two sets of brackets, and text keeps its quotes
// inside a list, tuple or optional.
TEST(DebugForm, ValuesOfEachShape) {
  const std::pair<std::string, std::string> cases[] = {
      {debug_form(std::optional<float>()), "None"},
      {debug_form(std::optional<float>(2.0f)), "Some(2.0)"},
      {debug_form(std::pair<int, int>{1, 2}), "(1, 2)"},
      {debug_form(std::vector<std::string>{"a", "b"}), "[\"a\", \"b\"]"},
      {debug_form(std::vector<int>{}), "[]"},
      {debug_form("text"), "\"text\""},
      {debug_form(std::optional<ResourceId>(ResourceId::copper_wire)), "Some(CopperWire)"},
      {debug_form(std::optional<std::pair<float, float>>({0.6f, -2.2f})), "Some((0.6, -2.2))"},
      {debug_form(std::optional<VoxelCell>(VoxelCell{31, 26, 27})), "Some((31, 26, 27))"},
      {debug_form(BlockKind::stone), "Stone"},
      {debug_form(std::optional<RecipeId>(RecipeId::iron)), "Some(Iron)"},
      {debug_form(std::optional<std::string_view>("Клетка уже занята")), "Some(\"Клетка уже занята\")"},
      {debug_form(std::tuple<int, int, int, std::string>{1, 2, 3, "air"}), "(1, 2, 3, \"air\")"},
      {debug_form(true), "true"},
      {debug_form(std::int64_t{-7}), "-7"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(DebugForm, FloatsInTheShortestFormThatReadsBack) {
  // Whole numbers keep a .0, and a third needs eight digits to read back as the same float. 0.0001
  // and 100000.0 stay plain, while 1e-7 and 1.5e16 take an exponent. Negative zero keeps its sign.
  const std::pair<float, const char*> cases[] = {
      {2.0f, "2.0"},
      {0.6f, "0.6"},
      {-2.2f, "-2.2"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {100000.0f, "100000.0"},
      {4.3125f, "4.3125"},
      {0.0001f, "0.0001"},
      {1e-7f, "1e-7"},
      {1.5e16f, "1.5e16"},
      {-0.0f, "-0.0"},
      {0.0f, "0.0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(debug_form(value), want) << value;
  // Narrowed to float and widened again, this value would print as 0.10000000149011612.
  EXPECT_EQ(debug_form(0.1), "0.1") << "doubles print their own shortest digits";
}

TEST(DebugForm, TextsEscapeQuotesAndControlCharactersOnly) {
  EXPECT_EQ(debug_form("a\"b\\c\nd\te"), "\"a\\\"b\\\\c\\nd\\te\"");
  // A control character without a short escape is written as its hexadecimal code, without leading
  // zeros.
  EXPECT_EQ(debug_form(std::string("\x01")), "\"\\u{1}\"");
  // Cyrillic, guillemets and the dash pass through unescaped.
  EXPECT_EQ(debug_form("Камень «X» — ок"), "\"Камень «X» — ок\"");
}

}  // namespace
}  // namespace korvan::app
